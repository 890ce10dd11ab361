# The music on the road of a game, and the low-time alarm. The menu music
# plays from the start with the game music started and held; choosing a
# pack swaps them, each held where it was, and leaving the game swaps them
# back. In a level of 32 seconds the alarm sounds once less than 30 are
# left; pausing with Esc stops it. The next game resumes the game music;
# neither music is ever stopped or started again.
#@ put Players.dat ANN\r\n
#@ put 001-0 \x01\x05\x20\x00\x00\x00\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x03
#@ expect sound InGameMusic
#@ expect pause InGameMusic
#@ expect sound MainMenuMusic
wait 50
click 104 60           # "Start Game"
wait 100
click 105 105          # the first pack
#@ expect pause MainMenuMusic
#@ expect resume InGameMusic
wait 1100
#@ expect timer GameTim on
wait 1500
state
#@ match ^TimeLeft 30\.
wait 1000
#@ expect sound AlarmSound
key 27                 # Esc pauses
#@ expect stop AlarmSound
#@ expect timer GameMenuTim on
wait 1200
click 320 246          # "Exit": the menu slides out, then the level ends
wait 2500
#@ expect timer MainMenuTim on
#@ expect pause InGameMusic
#@ expect resume MainMenuMusic
click 104 60
wait 100
click 105 105
#@ expect pause MainMenuMusic
#@ expect resume InGameMusic
wait 100
#@ absent ^stop (InGameMusic|MainMenuMusic)$
#@ absent ^error
