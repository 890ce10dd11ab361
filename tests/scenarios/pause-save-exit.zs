# "Save && Exit" writes the game; Esc while the menu slides out takes the
# player back into the game, and the save stays. Leaving with "Exit" later,
# the pack then offers to continue the saved game.
#@ put Players.dat ANN\r\n
wait 50
click 104 60
wait 100
click 105 105
wait 1500
#@ expect timer GameTim on
key 27                # Esc pauses
#@ expect timer GameMenuTim on
wait 1200
click 320 174         # Save && Exit
wait 300
state
#@ expect DialogMove -1
key 27                # Esc while it slides out: resume instead
wait 1200
#@ expect timer GameMenuTim off
#@ expect timer GameTim on
#@ expect timer ScoreTim on
state
#@ match ^Timers GameTim( HintTim)? ScoreTim$
key 80                # P pauses again
wait 1200
click 320 246         # Exit
wait 2500
#@ expect timer HideTim on
#@ expect timer MainMenuTim on
click 104 60
wait 100
click 105 105
#@ expect timer ContinueTim on
state
#@ expect Timers ContinueTim
#@ absent ^error
