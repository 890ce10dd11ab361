# The whole road by keyboard alone: a first start that types the name of a
# player who has a profile (the trash tool charged), the main menu, the pack
# screen and the continue dialog by the focus (arrows, Enter, Esc), a level
# won by a swap made with the board's cursor, the trash tool used by its key,
# pause, "Save && Exit", Continue, the options (volume, full screen), how to
# play, and Exit.
# Pack 1's first level: all light but one cell of two dark layers in the top
# row, at column 5; the falls of the first fill break one layer, and one
# swap of it with the object below it (seed 1) makes the line that wins.
#@ put 001-0 \x01\x05\x2c\x01\x00\x00\x01\x01\x01\x01\x01\x03\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01
#@ put KIMProfile.dat \x64\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x03\x0f\x00\x00\x00\x00\x4b
wait 1200
type KIM
key 13              # Enter in the name field: Add Player
wait 1500           # the menu opens after a key: its focus on Start Game
key 13              # Enter: Start Game
#@ expect timer PacksTim on
key 13              # the focus opened on pack 1, the first with a level left
#@ expect timer StartGameTim on
wait 16000          # the board has come to rest
state
#@ expect Timers GameTim ScoreTim
#@ expect TrashCharge 100
key 38              # the first key shows the cursor, in the middle (7, 4)
key 38
key 38
key 38
key 38              # (7, 0)
key 37
key 37              # Left along the row: (5, 0), the dark cell
key 13              # Enter selects its object
key 88              # X: swapped with the one below
wait 3000
state
#@ expect CaptionLine1 Good Job!
key 13              # Enter is the click that ends the level
wait 1200
#@ expect timer HideTim on
wait 16000          # the next level begins, and its board comes to rest
key 49              # 1 arms the trash tool; the cursor shows where it was
key 40
key 40
key 40
key 40
key 40
key 40              # down the column, below the objects still dropping in
key 13              # and Enter uses the tool on the cursor's cell
wait 500
state
#@ expect LevelIndex 1
#@ expect TrashCharge 0
key 80              # P pauses
wait 1200           # open, its focus on Resume
key 40              # Save && Exit
key 13
wait 3000
#@ expect timer MainMenuTim on
state
#@ expect Timers MainMenuTim
key 13              # Start Game
key 13              # pack 1: the continue dialog
wait 1200
key 13              # Continue
wait 3000           # the dialog slides out, the level starts again
#@ expect timer StartGameTim on
key 80              # pause again and leave by Exit
wait 1200
key 40
key 40
key 13
wait 3000           # the menu slides out, the level ends
key 40              # Options
key 13
wait 1200           # open, its focus on Close
key 38
key 38
key 38
key 38              # up to the effects' volume
key 37              # Left: 5 % less
key 40
key 40              # the full-screen box
key 13              # toggled
key 27              # Esc: Close
wait 1200
key 40
key 40              # How to play
key 13
wait 1000
state
#@ expect Timers HelpTim
key 27              # Esc: Back
wait 200
key 40
key 40
key 40              # Exit
key 13
#@ nofile KIM001.dat
# The trash tool spent, the fire tool charged by the play, the score, three
# lives, the four first packs, full screen now on, the volume turned to 70.
#@ file KIMProfile.dat \x00\x00\x00\x00\x00\x00\x64\x00\xe9\x0e\x00\x00\x03\x0f\x00\x00\x00\x01\x46
#@ absent ^error
