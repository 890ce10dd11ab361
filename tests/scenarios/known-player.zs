# A register whose first line is ABC: the main menu says hello to ABC.
#@ put Players.dat ABC\r\nDEF\r\n
wait 50
state
#@ expect Timers MainMenuTim
#@ expect CaptionLine1 Hello
#@ expect Lives 3
#@ expect PlayerName ABC
#@ expect UnlockedPacks 15
shot main-menu.png
#@ absent ^error
