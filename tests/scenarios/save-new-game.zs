# A saved game offered on the pack screen: "Cancel" leaves it in place and
# returns to the packs; choosing the pack again offers it again, and "New
# Game" throws it away and starts the pack's first level afresh.
# Its own first level (open board, two dark rows, 280 s), so the
# expected boards do not depend on the designed levels.
#@ put 001-0 \x01\x04\x18\x01\x00\x00\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x02\x02\x02\x02\x02\x02\x02\x02\x02\x02\x02\x02\x02\x02\x02\x02\x02\x02\x02\x02\x02\x02\x02\x02\x02\x02\x02\x02\x02\x02
#@ put Players.dat ANNA\r\n
wait 50
click 104 60        # Start Game
wait 50
click 105 105       # pack 1
wait 1700
click 572 36        # Menu
wait 1200
click 320 174       # Save && Exit
wait 2000
click 104 60
wait 50
click 105 105
wait 1200
click 320 246       # Cancel
wait 1100
state
#@ expect timer ContinueTim on
#@ expect timer ContinueTim off
#@ expect timer PacksTim on
#@ expect Timers PacksTim
click 105 105       # pack 1 again
wait 1200
click 320 174       # New Game
wait 1100
state
#@ expect timer ContinueTim on
#@ expect timer StartGameTim on
#@ expect pause MainMenuMusic
#@ expect resume InGameMusic
#@ expect Timers StartGameTim
#@ expect CaptionLine1 Level 1
#@ expect TimeLeft 280
#@ expect LevelIndex 0
#@ nofile ANNA001.dat
#@ absent ^error
# Leaving the level through the menu's "Exit": closing the window in a level
# would save it again.
wait 2000
click 572 36        # Menu
wait 1200
click 320 246       # Exit
wait 2000
#@ nofile ANNA001.dat
