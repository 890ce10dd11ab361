# A code that gives no level is refused with what is wrong with it, and
# nothing is added: a word typed, then a real code with one letter changed
# pasted over it (Ctrl+V, the game's key 517). The keys and the pad do it
# all: the shoulder switches to the friends' tab, Enter tries the code, Esc
# ends the entry and then leaves for the pack screen.
#@ put Players.dat ANN\r\n
wait 1500
click 104 60          # Start Game
wait 500
click 226 443         # My levels
#@ expect timer OwnTim on
wait 100
pad rb                # the other tab
ownlevels
#@ expect OwnLevels friends selected -1 of 0
click 108 211         # Enter a code
wait 100
type HELLO
key 13
#@ expect sound NoMatchSound
wait 100
ownlevels
#@ expect OwnLevels friends selected -1 of 0 entering
#@ expect OwnLevelsCode The level code is cut short.
state
#@ expect CaptionLine1 This code
#@ expect CaptionLine2 does not work
# The refused code stands selected: the paste takes its place.
clipboard 040G2F0071HP8G01HJM5R9M6G40G02AHENMP6TS0DXQ6A2GAVG2G00543WF9Q
key 517
key 13
wait 100
ownlevels
#@ expect OwnLevels friends selected -1 of 0 entering
#@ expect OwnLevelsCode The level code has a mistake: check each letter.
key 27                # Esc ends the entry
ownlevels
#@ expect OwnLevels friends selected -1 of 0
key 27                # and leaves
#@ expect timer PacksTim on
close
#@ absent ^error
#@ absent ^OwnLevel [a-z]
#@ nofile Levels from friends
