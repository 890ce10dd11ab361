# The whole road with a gamepad alone (D-pad, left stick, A, B, X, Start,
# the shoulders): the main menu, the pack screen and the continue dialog by
# the focus, a level won by a swap made with the board's cursor (the stick
# moves it, A picks up and puts down), the bomb armed by a shoulder and
# used, pause by Start, "Save && Exit", Continue, the options (volume, full
# screen), how to play, and Exit. A pad cannot type, so the player is known.
# Pack 1's first level: all light but one cell of two dark layers in the top
# row, at column 5 (as in the keyboard road).
#@ put 001-0 \x01\x05\x2c\x01\x00\x00\x01\x01\x01\x01\x01\x03\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01
#@ put Players.dat KIM\r\n
#@ put KIMProfile.dat \x00\x00\x64\x00\x00\x00\x00\x00\x00\x00\x00\x00\x03\x0f\x00\x00\x00\x00\x4b
wait 1500
pad down            # the focus shows on Start Game
pad a
#@ expect timer PacksTim on
pad a               # the focus opened on pack 1, the first with a level left
#@ expect timer StartGameTim on
wait 16000          # the board has come to rest
stick 0 -1          # the stick held up: the cursor shows in the middle (7, 4) ...
wait 800            # ... and moves up four cells, as a held key repeats
stick 0 0
pad left
pad left            # (5, 0), the dark cell
pad a               # picked up
pad down            # the cursor on the object below it
pad a               # put down there: the two swap
wait 3000
state
#@ expect CaptionLine1 Good Job!
pad a               # the click that ends the level
wait 1200
#@ expect timer HideTim on
wait 16000          # the next level, its board at rest
pad rb              # the next charged tool that is aimed: the bomb
state
#@ expect ToolMode 2
pad down
pad down
pad down
pad down
pad down
pad down            # below the objects still dropping in
pad a               # the bomb goes off there (its blast charges tools anew)
#@ expect sound BombSound
wait 500
state
#@ expect LevelIndex 1
#@ expect ToolMode 0
pad start           # pause
wait 1200           # open, its focus on Resume
pad down            # Save && Exit
pad a
wait 3000
#@ expect timer MainMenuTim on
pad a               # Start Game
pad a               # pack 1: the continue dialog
wait 1200
pad a               # Continue
wait 3000
#@ expect timer StartGameTim on
pad start           # pause again and leave by Exit
wait 1200
pad down
pad down
pad a
wait 3000
pad down            # Options
pad a
wait 1200           # open, its focus on Close
pad up
pad up
pad up
pad up              # the effects' volume
pad right           # 5 % more
pad down
pad down            # the full-screen box
pad a               # toggled
pad b               # B: Close
wait 1200
pad down
pad down            # How to play
pad a
wait 1000
state
#@ expect Timers HelpTim
pad b               # B: Back
wait 200
pad down
pad down
pad down            # Exit
pad a
#@ nofile KIM001.dat
# The tools as the play left them, the score, three lives, the four first
# packs, full screen now on, the volume turned up to 80.
#@ file KIMProfile.dat \x00\x00\x40\x00\x00\x00\x64\x00\x9a\x14\x00\x00\x03\x0f\x00\x00\x00\x01\x50
#@ absent ^error
