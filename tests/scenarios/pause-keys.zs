# Space pauses, Space again does nothing, Esc resumes; P pauses and resumes.
#@ put Players.dat ANN\r\n
wait 50
click 104 60          # Start Game
wait 100
click 105 105         # the first pack: its first level starts
#@ expect timer StartGameTim on
wait 1500
#@ expect timer GameTim on
key 32                # Space
#@ expect timer GameTim off
#@ expect timer ScoreTim off
#@ expect timer GameMenuTim on
wait 1200
state
#@ expect Timers GameMenuTim
#@ expect DialogPos 5000
#@ expect DialogMove 0
#@ expect CaptionLine1 Game
#@ expect CaptionLine2 Paused
key 32                # Space with the menu open: nothing
wait 100
state
#@ expect Timers GameMenuTim
#@ expect DialogPos 5000
#@ expect DialogMove 0
key 27                # Esc resumes
wait 1200
#@ expect timer GameMenuTim off
#@ expect timer GameTim on
#@ expect timer ScoreTim on
state
#@ match ^Timers GameTim( HintTim)? ScoreTim$
#@ expect DialogPos 0
#@ expect DialogMove 0
#@ expect CaptionTime 0
key 80                # P pauses ...
#@ expect timer GameMenuTim on
wait 300
state
#@ expect Timers GameMenuTim
#@ match ^DialogPos [0-9]+
#@ expect DialogMove 1
key 80                # ... and, still sliding in, resumes at once
wait 1200
#@ expect timer GameMenuTim off
#@ expect timer GameTim on
state
#@ expect DialogPos 0
#@ absent ^timer HideTim
#@ absent ^error
