# The options dialog from the main menu: the knob dragged past the left end
# stops at 0, then back to the middle sets 50; the full-screen check turns
# full screen off; "Close" slides the dialog out and the main menu follows.
# Both settings are the player's, written with the profile at the end.
#@ put Players.dat ANN\r\n
wait 50
click 104 124          # "Options"
#@ expect timer MainMenuTim off
#@ expect timer OpsTim on
#@ expect sound ClickSound
wait 1100
state
#@ expect Timers OpsTim
#@ expect DialogMove 0
# The knob of volume 75 stands at left 108 on the track at (240, 121):
# grabbed 2 pixels inside its left edge.
down 350 129
#@ expect sound ClickSound
move 100 129           # far past the left end
move 314 129           # left 72
up 314 129
wait 100
click 248 185          # full screen off
#@ expect sound ClickSound
wait 100
click 320 260          # "Close"
#@ expect sound ClickSound
wait 1100
#@ expect timer OpsTim off
#@ expect timer MainMenuTim on
state
#@ expect Timers MainMenuTim
#@ expect DialogPos 0
close
#@ file ANNProfile.dat \x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x03\x0f\x00\x00\x00\x00\x32
#@ absent ^error
