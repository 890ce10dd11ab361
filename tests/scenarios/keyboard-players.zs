# The players dialog by keyboard: the player link reached by the focus, Down
# walks the list into the name field, Enter chooses that player. F11 turns
# full screen on and off on any screen and keeps it in the profile; Esc is
# Back on the pack screen; Tab and Shift+Tab go round the main menu.
#@ put Players.dat ANNA\r\nBOB\r\n
wait 300
key 40
key 40
key 40
key 40
key 40              # Best, under Exit
key 40              # past Best: the player link
key 13
wait 1200
#@ expect timer PlayersTim on
key 40              # Down: BOB into the name field
key 13              # Enter: BOB plays
wait 1500
state
#@ expect Timers MainMenuTim
#@ expect PlayerName BOB
key 122             # F11: the window (a new profile took full screen over)
key 13              # Start Game, where the focus opened
wait 100
key 27              # Esc: Back
wait 100
state
#@ expect Timers MainMenuTim
key 514             # Shift+Tab from Start Game: round to the player link
key 9               # Tab: round again to Start Game
key 13
#@ expect timer PacksTim on
key 27
close
#@ file Players.dat BOB\r\nANNA\r\n
#@ file BOBProfile.dat \x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x03\x0f\x00\x00\x00\x00\x4b
#@ absent ^error
