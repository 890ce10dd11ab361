# The Menu button pauses and stops the low-time alarm; "Exit" leaves through
# the level end transition to the main menu, with its music, saving nothing.
#@ put Players.dat ANN\r\n
# A level of plain cells, one with two dark layers, 30 seconds on the clock.
#@ put 001-0 \x01\x05\x1e\x00\x00\x00\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x03
wait 50
click 104 60
wait 100
click 105 105
wait 1500
#@ expect timer GameTim on
wait 2000             # under 30 seconds: the alarm sounds
#@ expect sound AlarmSound
click 572 36          # Menu
#@ expect timer GameTim off
#@ expect timer ScoreTim off
#@ expect stop AlarmSound
#@ expect timer GameMenuTim on
wait 1200
shot paused.png
state
#@ expect Timers GameMenuTim
#@ expect DialogPos 5000
#@ expect CaptionLine1 Game
click 320 246         # Exit
wait 1100
#@ expect timer GameMenuTim off
#@ expect timer HideTim on
wait 1200
#@ expect timer HideTim off
#@ expect timer MainMenuTim on
#@ expect pause InGameMusic
#@ expect resume MainMenuMusic
state
#@ expect Timers MainMenuTim
#@ expect DialogPos 0
#@ nofile ANN001.dat
#@ absent ^error
