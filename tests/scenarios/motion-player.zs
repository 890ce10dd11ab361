# A player who chose reduced motion (on a desktop that does not ask): the
# players dialog, the options, the pause menu stand at their end at once,
# and a slide-out closes at once; the level start is a quarter as long.
#@ put Players.dat ANN\r\n
#@ put ANNSettings.dat reduced-motion=1\n
wait 50
state
#@ expect ReducedMotion 1
click 104 124          # "Options"
wait 20
state
#@ expect DialogPos 5000
click 320 260          # "Close"
wait 20
state
#@ expect Timers MainMenuTim
#@ expect DialogPos 0
click 104 60           # "Start Game"
wait 100
click 105 105          # the first pack
#@ expect timer StartGameTim on
wait 300
#@ expect timer GameTim on
key 27                 # Esc: the pause menu stands open
wait 20
state
#@ expect Timers GameMenuTim
#@ expect DialogPos 5000
#@ absent ^error
