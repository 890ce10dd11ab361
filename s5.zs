wait 1500
type ZED
key 13
wait 2500
click 104 60
wait 1200
click 105 105
wait 4000
click 572 36
wait 1200
click 320 174
wait 600
state
wait 2000
state
click 104 60
wait 1000
state
