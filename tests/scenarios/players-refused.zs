# A name that may not stand in a file name is refused out loud: the bee
# says so, the refusal sound plays and the dialog stays open.
wait 1100
type ../x
key 13
#@ expect sound NoMatchSound
state
#@ expect DialogMove 0
#@ expect CaptionLine1 Not a
#@ expect CaptionLine2 good name
#@ expect PlayerName 
wait 200
key 8
key 8
key 8
key 8
type ZOE
click 320 270
#@ expect sound ClickSound
wait 1100
state
#@ expect Timers MainMenuTim
#@ expect PlayerName ZOE
close
#@ file Players.dat ZOE\r\n
#@ nofile ..Profile.dat
#@ absent ^error
