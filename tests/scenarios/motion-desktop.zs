# The desktop asks for reduced motion: a player who has not chosen takes
# it, so the options stand open at the first tick and close at once. The
# player's own choice then overrides the desktop: the dialog slides again.
#@ option --reduced-motion
#@ put Players.dat ANN\r\n
wait 50
state
#@ expect ReducedMotion 1
click 104 124          # "Options"
wait 20
state
#@ expect Timers OpsTim
#@ expect DialogPos 5000
#@ expect DialogMove 0
click 248 212          # "Reduced motion" off
click 320 260          # "Close": the dialog slides out
wait 20
state
#@ expect Timers OpsTim
#@ expect DialogMove -1
#@ expect ReducedMotion 0
wait 1200
click 104 124
wait 20
state
#@ expect DialogMove 1
#@ absent ^error
