# A level of one second whose dark cell stands alone, beyond the reach of
# any line: the time runs out, and the click after "Time out!" costs a life
# and plays the same level again from its file, with a full clock. The music
# stays the game's.
#@ put Players.dat ANN\r\n
#@ put 001-0 \x01\x05\x01\x00\x00\x00\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x00\x00\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x00\x02
wait 50
click 104 60
wait 50
click 105 105
wait 1100
#@ expect timer GameTim on
wait 1300
state
#@ match ^Timers GameTim
#@ expect CaptionLine1 Time out!
#@ expect CaptionLine2 Click anywhere
#@ expect Lives 3
click 300 200
#@ expect timer HideTim on
#@ expect timer GameTim off
wait 1100
#@ expect timer HideTim off
#@ expect timer StartGameTim on
wait 200
state
#@ expect Timers StartGameTim
#@ expect CaptionLine1 Level 1
#@ expect Lives 2
#@ expect TimeLeft 1
#@ expect CurrentPack 1
#@ expect LevelIndex 0
#@ expect 0.1 0.1 0.1 0.1 0.1 0.1 0.1 0.1 0.1 0.1 0.1 0.1 0.1 0.0 0.2
wait 1000
#@ expect timer GameTim on
state
#@ expect Timers GameTim ScoreTim
#@ absent ^resume MainMenuMusic
#@ absent ^error
