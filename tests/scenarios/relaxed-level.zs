# A level played relaxed (the player's settings say so): a level of one
# second, open but for one dark cell in its corner, plays on for minutes
# with no clock running down, no warning, no alarm and no "Time out!". The
# extra-time tool, charged in the profile, is refused and keeps its charge;
# the trash tool then clears the dark cell, and the winning click adds no
# bonus for the second on the clock. The time played stops at the win.
#@ put Players.dat ANN\r\n
#@ put ANNProfile.dat \x64\x00\x00\x00\x64\x00\x00\x00\x00\x00\x00\x00\x03\x0f\x00\x00\x00\x00\x4b
#@ put ANNSettings.dat relaxed=1\n
#@ put 001-0 \x01\x05\x01\x00\x00\x00\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x02\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01
wait 50
click 104 60        # Start Game
wait 50
click 105 105       # pack 1
wait 1100
#@ expect timer GameTim on
state
#@ match ^Timers GameTim
#@ expect TimeLeft 1
#@ expect TimeLimit 1
#@ expect Relaxed 1
#@ expect Untimed 1
wait 180000         # three minutes on a clock of one second
state
#@ match ^Timers GameTim
#@ expect Lives 3
#@ expect TimeLeft 1
#@ expect TimeCharge 100
#@ expect Untimed 1
#@ match ^LevelPlayMs 18[0-9]{4}$
shot relaxed-level.png
# Extra time, by its key and by its slot: refused, and the bee says why.
key 51
state
#@ expect sound NoMatchSound
#@ expect CaptionLine1 No clock
#@ expect CaptionLine2 to add time to
#@ expect TimeCharge 100
wait 2000           # the refusal and its words are over
click 164 450
state
#@ expect sound NoMatchSound
#@ expect CaptionLine2 to add time to
#@ expect CaptionTime 1500
#@ expect TimeCharge 100
wait 500
shot relaxed-no-extra-time.png
# The trash on the dark cell (0, 9): the level is won.
click 32 450
click 51 372
wait 1000           # the last falls and their lines
state
#@ expect CaptionLine1 Good Job!
#@ expect Score 1415
#@ expect TrashCharge 0
#@ expect LevelPlayMs 182600
click 300 200       # the ending click
state
#@ expect Score 1415
#@ expect TimeLeft 1
#@ expect LevelPlayMs 182600
#@ expect BestTime relaxed 1 1 182600 ANN
wait 1200
#@ absent Time out!
#@ absent Watch out
#@ absent ^sound AlarmSound
#@ absent ^sound TimeSound
#@ absent ^error
