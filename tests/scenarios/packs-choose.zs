# "Start Game" leads to the pack screen, where the bee asks for a pack. A
# grey pack does not start; an open one starts its first level, with the
# game's music, "Level 1" / "Go" and then play.
#@ put Players.dat ANN\r\n
wait 50
click 104 60
#@ expect timer MainMenuTim off
#@ expect timer PacksTim on
wait 100
state
#@ expect Timers PacksTim
#@ expect CaptionLine1 Select a
#@ expect CaptionLine2 level pack
#@ expect CurrentPack 0
#@ expect UnlockedPacks 15
shot packs.png
# Pack 16 is still grey.
move 175 140
click 175 140
wait 50
state
#@ expect Timers PacksTim
#@ expect CurrentPack 0
# Pack 1.
move 105 105
click 105 105
#@ expect sound ClickSound
#@ expect timer PacksTim off
#@ expect timer StartGameTim on
#@ expect pause MainMenuMusic
#@ expect resume InGameMusic
wait 300
state
#@ expect Timers StartGameTim
#@ expect CaptionLine1 Level 1
#@ expect CaptionLine2 Go
#@ expect CurrentPack 1
#@ expect LevelIndex 0
wait 800
#@ expect timer StartGameTim off
#@ expect timer GameTim on
#@ absent ^error
