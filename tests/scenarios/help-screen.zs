# "How to play" hands the main menu over to the help screen, which "Back"
# hands back. While the options dialog slides in, the button does nothing;
# after the dialog has slid out again it acts.
#@ put Players.dat ANN\r\n
wait 50
click 104 188          # "How to play"
#@ expect timer MainMenuTim off
#@ expect timer HelpTim on
#@ expect sound ClickSound
wait 500
state
#@ expect Timers HelpTim
#@ expect CaptionTime 0
click 60 440           # "Back"
#@ expect timer HelpTim off
#@ expect timer MainMenuTim on
wait 100
click 104 124          # "Options"
#@ expect timer OpsTim on
wait 300
click 104 188          # under the sliding dialog: nothing
wait 900
click 320 260          # "Close"
wait 1100
#@ expect timer OpsTim off
#@ expect timer MainMenuTim on
click 104 188
#@ expect timer HelpTim on
wait 100
state
#@ expect Timers HelpTim
#@ absent ^error
