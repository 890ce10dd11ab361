# The two knobs: the music knob at (240, 72) turns the music alone; after
# that the effects knob at (240, 121) turns the effects alone. Each volume
# at 0 silences only its own sounds. The profile keeps the effects' volume.
#@ put Players.dat ANN\r\n
wait 50
click 104 124          # "Options"
wait 1100
# Both knobs of volume 75 stand at left 108: grabbed 2 pixels inside.
down 350 80            # the music knob
#@ expect sound ClickSound
move 100 80            # past the left end: 0
up 100 80
state
#@ expect MusicVolume 0
#@ expect EffectsVolume 75
wait 100
down 350 129           # the effects knob
move 314 129           # left 72: 50
up 314 129
state
#@ expect MusicVolume 0
#@ expect EffectsVolume 50
wait 100
click 320 260          # "Close"
wait 1100
click 104 60           # "Start Game"
wait 100
click 105 105          # the first pack: the game music goes on, silent
#@ expect resume InGameMusic
#@ expect silent InGameMusic
wait 200
#@ absent ^silent (ClickSound|StarSound|MatchSound)
close
#@ file ANNProfile.dat \x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x03\x0f\x00\x00\x00\x01\x32
#@ absent ^error
