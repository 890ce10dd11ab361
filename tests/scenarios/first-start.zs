# No register: the players dialog slides in and the bee asks who you are.
#@ match ^timer PlayersTim on$
#@ expect sound MainMenuMusic
wait 20
state
#@ expect Timers PlayersTim
#@ expect DialogPos 100
#@ expect DialogMove 1
#@ expect CaptionLine1 Who are
#@ expect CaptionLine2 you?
shot first-start.png
wait 1000
type ann
key 13
state
#@ expect DialogMove -1
#@ expect PlayerName ANN
wait 1100
#@ expect timer PlayersTim off
#@ expect timer MainMenuTim on
close
#@ file Players.dat ANN\r\n
#@ absent ^error
