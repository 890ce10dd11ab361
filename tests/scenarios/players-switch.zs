# Choosing the second of three players: the register puts B first, the
# player who was current (A, no profile yet) is saved with the new-profile
# values, and B's own profile is read and written back unchanged.
#@ put Players.dat A\r\nB\r\nC\r\n
#@ put BProfile.dat \x0a\x00\x14\x00\x1e\x00\x64\x00\x39\x30\x00\x00\x02\x1f\x00\x01\x00\x00\x28
wait 50
move 100 370
click 100 370
#@ expect timer PlayersTim on
wait 1100
# The list stands open at the top 53; its rows are 13 pixels high.
click 300 73
wait 1100
state
#@ expect Timers MainMenuTim
#@ expect ShownScore 12345
#@ expect Lives 2
#@ expect PlayerName B
#@ expect TrashCharge 10
#@ expect BombCharge 20
#@ expect TimeCharge 30
#@ expect FireCharge 100
#@ expect UnlockedPacks 31
#@ expect CompletedPacks 1
close
#@ file Players.dat B\r\nA\r\nC\r\n
#@ file AProfile.dat \x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x03\x0f\x00\x00\x00\x01\x4b
#@ file BProfile.dat \x0a\x00\x14\x00\x1e\x00\x64\x00\x39\x30\x00\x00\x02\x1f\x00\x01\x00\x00\x28
#@ absent ^error
