# Continues ZED's saved game of pack 16, whose board has no move: after the
# start transition the game shuffles.
wait 500
click 104 60          # Start Game
wait 300
click 175 140         # pack 16: the continue dialog
wait 1200
click 320 102         # Continue
wait 2200
shot shuffle.png
close
