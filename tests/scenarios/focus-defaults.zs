# Enter or A where no focus shows uses the screen's default item; a screen
# opened by a key shows its focus there, one opened by the mouse shows none
# until a key asks, and a mouse move hides it.
#@ put Players.dat ANN\r\n
wait 1500
key 13              # the main menu, nothing pressed yet: Start Game
#@ expect timer PacksTim on
key 13              # opened by a key: pack 1, the first with a level left
#@ expect timer StartGameTim on
wait 3000
key 80              # P pauses
#@ expect timer GameMenuTim on
wait 1200
move 320 300        # the mouse hides the focus
key 13              # Enter: Resume all the same
#@ expect timer GameMenuTim off
wait 1500
click 572 36        # Menu, by the mouse
#@ expect timer GameMenuTim on
wait 1200
pad down            # the first move shows the focus on Resume ...
pad down            # ... the next one goes on to Save && Exit
pad a
wait 3000
#@ expect timer MainMenuTim on
move 600 20
click 104 124       # Options, by the mouse
wait 1200
key 13              # Close
#@ expect timer OpsTim off
wait 1200
click 104 188       # How to play
wait 500
pad a               # Back
#@ expect timer HelpTim off
#@ expect timer MainMenuTim on
click 104 60        # Start Game
click 105 105       # pack 1: its saved game
wait 1200
key 13              # Continue
wait 1500
#@ expect timer ContinueTim off
#@ expect timer StartGameTim on
state
#@ expect CurrentPack 1
#@ absent ^error
