# Adding a name that is already in the register (in any case) makes that
# player current and moves it to the front without a second entry.
#@ put Players.dat ANN\r\nBOB\r\n
wait 50
move 100 370
click 100 370
wait 1100
type bob
key 13
wait 1100
state
#@ expect PlayerName BOB
close
#@ file Players.dat BOB\r\nANN\r\n
