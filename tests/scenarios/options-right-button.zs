# A right-button press on the knob clicks but does not drag: the left
# button then still finds the knob where it stood, and dragged past the
# right end it stops at 100. Full screen turned off and on again stays on.
#@ put Players.dat ANN\r\n
wait 50
click 104 124          # "Options"
wait 1100
down 350 129 right
#@ expect sound ClickSound
move 200 129
up 200 129 right
wait 100
down 350 129
#@ expect sound ClickSound
move 600 129           # far past the right end
up 600 129
wait 100
click 248 185
wait 100
click 248 185
#@ expect sound ClickSound
#@ expect sound ClickSound
wait 100
click 320 260          # "Close"
wait 1100
#@ expect timer MainMenuTim on
close
#@ file ANNProfile.dat \x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x03\x0f\x00\x00\x00\x01\x64
#@ absent ^error
