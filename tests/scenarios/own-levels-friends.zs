# A level passed on by its code between two players of the same folder: ANN
# copies the code of her level (the game's copy shows as the clipboard's
# line), BO cannot see ANN's levels, pastes the code into "Enter a code"
# (Ctrl+V, the game's key 517) and gets the level among his "Levels from
# friends", chosen; he plays it from there and wins, and the list shows his
# time. A second paste of the same code adds nothing.
#@ put Players.dat ANN\r\nBO\r\n
wait 1500
savelevel 040G2F0071HP8G01HJM5R9M6G40G02AHENMP6TS0DXQ6A2GAVG2G00543WF9P
#@ expect saved quick-one.zlevel
click 104 60          # Start Game
wait 500
click 226 443         # My levels
wait 100
click 108 319         # Copy code
#@ expect clipboard 040G2F0071HP8G01HJM5R9M6G40G02AHENMP6TS0DXQ6A2GAVG2G00543WF9P
click 64 442          # Back, to the packs
#@ expect timer PacksTim on
wait 100
click 64 442          # Back, to the main menu
wait 100
move 100 370
click 100 370         # the player link
wait 1100
click 300 73          # BO, the second of the list
wait 1100
state
#@ expect PlayerName BO
click 104 60          # Start Game
wait 500
click 226 443         # My levels: BO has none
wait 100
ownlevels
#@ expect OwnLevels mine selected -1 of 0
click 108 87          # the friends' tab
wait 100
ownlevels
#@ expect OwnLevels friends selected -1 of 0
click 108 211         # Enter a code
wait 100
key 517               # Ctrl+V
key 13                # Enter tries it
wait 100
state
#@ expect CaptionLine1 A new level
ownlevels
#@ expect OwnLevels friends selected 0 of 1
#@ expect OwnLevel quick-one.zlevel | Quick one | proven | -
click 108 157         # Play
wait 3000
click 300 200
wait 3000
state
#@ expect Timers OwnTim
#@ expect CaptionLine1 Level won in
#@ expect CaptionLine2 0:01.0
#@ expect PlayerName BO
ownlevels
#@ expect OwnLevels friends selected 0 of 1
#@ expect OwnLevel quick-one.zlevel | Quick one | proven | 0:01.0 60
click 108 211         # Enter a code
wait 100
key 517
click 270 159         # OK
wait 100
state
#@ expect CaptionLine1 You have it
ownlevels
#@ expect OwnLevels friends selected 0 of 1
close
#@ absent ^error
#@ absent ^OwnLevelsCode
#@ file Records.dat # Zumbrel records: time mode pack level ms name / score mode pack points name\nown\ttimed\tc825952f\t1050\t60\tBO\n
