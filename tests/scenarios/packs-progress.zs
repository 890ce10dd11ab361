# The pack screen with progress, by keys: levels 2 and 3 of pack 1 won
# before, pack 2 finished only relaxed, pack 4 finished timed. The first
# level of pack 1 is won (the third win of the pack) and the next one saved,
# so pack 1's plate reads 3/10 with its saved level 2 next, ahead of the
# first level not won (4). Each screen opened by a key shows its focus on
# its default item: the pack with a level left, then Continue.
# Pack 1's first level: the one of the keyboard road, won by the same swap.
#@ put 001-0 \x01\x05\x2c\x01\x00\x00\x01\x01\x01\x01\x01\x03\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01
#@ put Players.dat KIM\r\n
#@ put KIMProfile.dat \x00\x00\x64\x00\x00\x00\x00\x00\x00\x00\x00\x00\x03\x0f\x00\x06\x00\x00\x4b
#@ put KIMSettings.dat won-timed.1=6\nwon-relaxed.2=1023\ndone-relaxed=2\nwon-timed.4=1023\ndone-timed=4\n
wait 1500
key 13              # no focus shows: Enter uses Start Game
#@ expect timer PacksTim on
key 13              # the focus opened on pack 1, the first with a level left
#@ expect timer StartGameTim on
wait 16000
key 38              # the cursor in the middle (7, 4)
key 38
key 38
key 38
key 38              # (7, 0)
key 37
key 37              # (5, 0), the dark cell
key 13
key 88              # swapped with the one below: the level is won
wait 3000
state
#@ expect CaptionLine1 Good Job!
key 13
wait 17200          # the second level, at rest
key 80              # P pauses
wait 1200           # open, the focus on Resume
key 40              # Save && Exit
key 13
wait 3000
#@ expect timer MainMenuTim on
key 13              # Start Game, where the focus opened
shot packs-progress.png
key 13              # pack 1 again: its saved game
#@ expect timer ContinueTim on
wait 1200
key 13              # Continue, where the focus opened
wait 3000
state
#@ expect CurrentPack 1
#@ expect LevelIndex 1
#@ absent ^error
