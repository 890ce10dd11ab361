# The Best screen from the main menu by the mouse, the keys and the pad: the
# pack steps round the ten (previous from the first is the last), the two
# tables switch, and Back, Esc and the pad's B lead back to the main menu.
# It opens on the pack last played and the table of the player's mode.
#@ put Players.dat ANN\r\n
#@ put Records.dat time\ttimed\t2\t1\t42000\tANN\ntime\trelaxed\t2\t1\t30000\tBO\n
wait 1500
click 104 316         # Best
#@ expect timer BestTim on
wait 100
state
#@ expect Timers BestTim
#@ expect BestTime timed 2 1 42000 ANN
#@ expect BestScreen 1 timed
click 164 49          # >
state
#@ expect BestScreen 2 timed
click 44 49           # <
click 44 49           # < past the first pack: the last
state
#@ expect BestScreen 512 timed
click 104 220         # Relaxed
state
#@ expect BestScreen 512 relaxed
click 104 156         # Timed
state
#@ expect BestScreen 512 timed
wait 50
shot best-by-mouse.png
click 64 442          # Back
#@ expect timer BestTim off
#@ expect timer MainMenuTim on
wait 100

# The keys: the focus goes down the main menu to Best; there Left and Right
# step the pack wherever the focus is, Tab reaches the tables' buttons.
key 40                # the focus shows on Start Game
key 40
key 40
key 40
key 40                # Best, under Exit
key 13
#@ expect timer BestTim on
wait 100
key 39
key 39
key 39
key 37
state
#@ expect BestScreen 4 timed
key 9                 # Tab from Back, the screen's default: round to the first pack step
key 9
key 9
key 9                 # Relaxed
key 13
state
#@ expect BestScreen 4 relaxed
key 39                # the focus on Relaxed: Right still steps the pack
state
#@ expect BestScreen 8 relaxed
key 27                # Esc
#@ expect timer MainMenuTim on
wait 100

# The pad: the menu opened by a key shows its focus on Start Game; down to
# Best, A; the D-pad steps the pack, the shoulders switch the table, B goes
# back.
pad down
pad down
pad down
pad down
pad a
#@ expect timer BestTim on
wait 100
pad left
state
#@ expect BestScreen 512 timed
pad rb
state
#@ expect BestScreen 512 relaxed
pad lb
state
#@ expect BestScreen 512 timed
pad b
#@ expect timer MainMenuTim on
wait 100
state
#@ expect Timers MainMenuTim
close
#@ absent ^error
