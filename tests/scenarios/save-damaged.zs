# A saved game too short to be one: "Continue" shows the error once, the
# file stays where it is, and the player is back on the pack screen with the
# menu music.
#@ put Players.dat ANNA\r\n
#@ put ANNA001.dat \x07\x01\x0b\x0c\x0d
wait 50
click 104 60        # Start Game
wait 50
click 105 105       # pack 1: its saved game is offered
#@ expect timer ContinueTim on
wait 1200
click 320 102       # Continue
wait 1500
state
#@ match ^error The saved game ".*/ANNA001\.dat" is damaged: it holds 5 bytes instead of 14415\.
#@ expect timer PacksTim on
#@ expect Timers PacksTim
#@ expect CaptionLine1 Select a
#@ expect CaptionLine2 level pack
#@ absent ^timer StartGameTim on
#@ absent ^resume InGameMusic
#@ file ANNA001.dat \x07\x01\x0b\x0c\x0d
