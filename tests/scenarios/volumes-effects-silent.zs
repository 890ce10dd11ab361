# A player whose effects stand at 0 and music at 60 (the profile's one
# volume byte is the effects'): the clicks are silent, the music is not.
# The effects knob then no longer takes the music with it.
#@ put Players.dat ANN\r\n
#@ put ANNProfile.dat \x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x03\x0f\x00\x00\x00\x01\x00
#@ put ANNSettings.dat music-volume=60\neffects-volume=0\n
#@ expect sound MainMenuMusic
wait 50
state
#@ expect MusicVolume 60
#@ expect EffectsVolume 0
click 104 124          # "Options"
#@ expect sound ClickSound
#@ expect silent ClickSound
wait 1100
down 242 129           # the effects knob at the left end
move 314 129           # 50
up 314 129
state
#@ expect MusicVolume 60
#@ expect EffectsVolume 50
#@ absent ^silent MainMenuMusic
