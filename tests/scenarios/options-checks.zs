# The relaxed and reduced-motion checks, by the mouse and by the keys. A
# press that slides off a check before its release changes nothing.
#@ put Players.dat ANN\r\n
wait 50
click 104 124          # "Options"
wait 1100
state
#@ expect Relaxed 0
#@ expect ReducedMotion 0
click 248 158          # "Relaxed (no clock)"
#@ expect sound ClickSound
wait 100
click 248 212          # "Reduced motion"
wait 100
down 248 212
up 300 212             # slid off: nothing
state
#@ expect Relaxed 1
#@ expect ReducedMotion 1
key 38                 # the focus shows on Close
key 38                 # up: reduced motion
key 13                 # off again
key 38
key 38                 # up past full screen: relaxed
key 13                 # off again
state
#@ expect Relaxed 0
#@ expect ReducedMotion 0
#@ absent ^error
