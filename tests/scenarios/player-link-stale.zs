# The pointer rests on the player link, then goes straight onto "How to
# play" (a button takes the moves, so the link stays hot), back, on to the
# pack screen; a release there, without a move before it, is a release on
# the pack screen, not on the player link of a menu that is gone.
#@ put Players.dat ZED\r\n
wait 50
move 100 370
click 104 188
#@ expect timer HelpTim on
wait 100
click 60 440
#@ expect timer MainMenuTim on
wait 100
click 104 60
#@ expect timer PacksTim on
wait 100
click 313 222
wait 100
state
#@ expect Timers PacksTim
#@ expect DialogPos 0
close
#@ absent ^timer PlayersTim on
#@ absent ^error
