# A relaxed level saved and continued stays relaxed, whatever the setting
# says by then: ANN plays a level of one second relaxed for five seconds,
# saves it, unticks "Relaxed" in the options and continues it. Its clock
# still does not run, and the time played goes on from where it was saved.
#@ put Players.dat ANN\r\n
#@ put ANNSettings.dat relaxed=1\n
#@ put 001-0 \x01\x05\x01\x00\x00\x00\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x02\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01
wait 50
click 104 60        # Start Game
wait 50
click 105 105       # pack 1
wait 6100           # the start transition, then five seconds of play
click 572 36        # Menu
wait 1200
state
#@ expect Timers GameMenuTim
#@ expect TimeLeft 1
#@ expect Relaxed 1
#@ expect Untimed 1
#@ expect LevelPlayMs 5100
click 320 174       # Save && Exit
wait 2000
click 104 124       # Options
wait 1500
click 248 158       # Relaxed (no clock): off
state
#@ expect Relaxed 0
click 320 259       # Close
wait 1500
click 104 60        # Start Game
wait 50
click 105 105       # pack 1: the continue dialog
wait 1200
click 320 102       # Continue
wait 1100
state
#@ expect Timers StartGameTim
#@ expect Relaxed 0
#@ expect Untimed 1
#@ expect LevelPlayMs 5100
wait 6000
state
#@ match ^Timers GameTim
#@ expect TimeLeft 1
#@ expect Untimed 1
#@ expect LevelPlayMs 10200
shot relaxed-continued.png
#@ absent Time out!
#@ absent ^sound AlarmSound
#@ absent ^error
