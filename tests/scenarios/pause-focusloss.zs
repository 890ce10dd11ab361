# Losing the focus during the level start pauses the game as soon as play
# has begun; a paused game stays paused, and the Resume button goes on.
#@ put Players.dat ANN\r\n
wait 50
click 104 60
wait 100
click 105 105
wait 300
#@ expect timer StartGameTim on
focusloss
#@ expect timer DeactiveTim on
wait 1200
#@ expect timer StartGameTim off
#@ expect timer GameTim on
#@ expect timer DeactiveTim off
#@ expect timer GameTim off
#@ expect timer ScoreTim off
#@ expect timer GameMenuTim on
wait 1200
focusloss
wait 300
state
#@ expect Timers GameMenuTim
#@ expect DialogPos 5000
#@ expect CaptionLine2 Paused
shot focus-paused.png
click 320 102         # Resume
wait 1200
#@ expect timer GameMenuTim off
#@ expect timer GameTim on
wait 500
state
#@ match ^Timers GameTim( HintTim)? ScoreTim$
#@ expect DialogPos 0
#@ absent ^error
