# "Save && Exit" in the middle of the first level of pack 1, then a level of
# pack 2 played in between, then "Continue" from the pack screen: the level
# comes back with its board and its clock as they were saved, the file is
# gone, and the game music takes over again.
# Its own first level (open board, two dark rows, 280 s), so the
# expected boards do not depend on the designed levels.
#@ put 001-0 \x01\x04\x18\x01\x00\x00\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x02\x02\x02\x02\x02\x02\x02\x02\x02\x02\x02\x02\x02\x02\x02\x02\x02\x02\x02\x02\x02\x02\x02\x02\x02\x02\x02\x02\x02\x02
#@ put Players.dat ANNA\r\n
wait 50
click 104 60        # Start Game
wait 50
click 105 105       # pack 1, no saved game yet: its first level starts
wait 1700           # the start transition, then objects dropping in
click 572 36        # Menu
wait 1200
state
#@ expect Timers GameMenuTim
#@ expect TimeLeft 279.3
#@ expect CurrentPack 1
#@ expect Board
#@ expect 2.1 3.1 3.1 1.1 2.1 4.1 1.1 1.1 3.1 3.1 4.1 2.1 2.1 3.1 2.1
#@ expect 2.1 4.1 1.1 1.1 1.1 2.1 1.1 2.1 2.1 3.1 2.1 4.1 3.1 4.1 2.1
#@ expect 0.1 0.1 0.1 0.1 0.1 0.1 0.1 0.1 0.1 0.1 0.1 0.1 0.1 0.1 0.1
click 320 174       # Save && Exit
wait 2000
#@ expect timer MainMenuTim on

# Another pack in between, left with "Exit": a different board in memory.
click 104 60
wait 50
click 105 175       # pack 2
wait 1700
click 572 36
wait 1200
click 320 246       # Exit
wait 2000
state
#@ expect CurrentPack 2

# Pack 1 again: the dialog offers the saved game.
click 104 60
wait 50
click 105 105
#@ expect timer ContinueTim on
wait 1200
shot save-dialog.png
click 320 102       # Continue
wait 1100
state
#@ expect timer ContinueTim off
#@ expect timer StartGameTim on
#@ expect pause MainMenuMusic
#@ expect resume InGameMusic
#@ expect Timers StartGameTim
#@ expect CaptionLine1 Level 1
#@ expect TimeLeft 279
#@ expect CurrentPack 1
#@ expect LevelIndex 0
#@ expect Board
#@ expect 2.1 3.1 3.1 1.1 2.1 4.1 1.1 1.1 3.1 3.1 4.1 2.1 2.1 3.1 2.1
#@ expect 2.1 4.1 1.1 1.1 1.1 2.1 1.1 2.1 2.1 3.1 2.1 4.1 3.1 4.1 2.1
#@ expect 0.1 0.1 0.1 0.1 0.1 0.1 0.1 0.1 0.1 0.1 0.1 0.1 0.1 0.1 0.1
#@ expect 0.1 0.1 0.1 0.1 0.1 0.1 0.1 0.1 0.1 0.1 0.1 0.1 0.1 0.1 0.1
#@ expect 0.1 0.1 0.1 0.1 0.1 0.1 0.1 0.1 0.1 0.1 0.1 0.1 0.1 0.1 0.1
#@ expect 0.1 0.1 0.1 0.1 0.1 0.1 0.1 0.1 0.1 0.1 0.1 0.1 0.1 0.1 0.1
#@ expect 0.1 0.1 0.1 0.1 0.1 0.1 0.1 0.1 0.1 0.1 0.1 0.1 0.1 0.1 0.1
#@ expect 0.1 0.1 0.1 0.1 0.1 0.1 0.1 0.1 0.1 0.1 0.1 0.1 0.1 0.1 0.1
#@ expect 0.2 0.2 0.2 0.2 0.2 0.2 0.2 0.2 0.2 0.2 0.2 0.2 0.2 0.2 0.2
#@ expect 0.2 0.2 0.2 0.2 0.2 0.2 0.2 0.2 0.2 0.2 0.2 0.2 0.2 0.2 0.2
#@ nofile ANNA001.dat
#@ absent ^error
wait 1500
shot save-continued.png
# Leaving the level through the menu's "Exit": closing the window in a level
# would save it again.
wait 2000
click 572 36        # Menu
wait 1200
click 320 246       # Exit
wait 2000
#@ nofile ANNA001.dat
