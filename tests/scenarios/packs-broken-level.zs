# The first level of pack 4 is damaged: choosing the pack shows the error
# and leaves the player on the pack screen with the menu music, from where
# another pack starts as usual.
#@ put Players.dat ANN\r\n
#@ put 004-0 short
wait 50
click 104 60
wait 50
click 105 245
#@ match ^error .*004-0
wait 50
state
#@ expect Timers PacksTim
#@ expect CaptionLine1 Select a
#@ expect CurrentPack 4
click 105 175
#@ expect timer StartGameTim on
#@ expect resume InGameMusic
wait 50
state
#@ expect CurrentPack 2
#@ expect LevelIndex 0
