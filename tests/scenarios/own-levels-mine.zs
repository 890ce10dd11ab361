# A level of the player's own: saved into "My levels" (as the editor saves
# it), chosen from the pack screen's "My levels", played and won. The win
# keeps the level's best time and points in the records, by the level's
# board, and gives nothing of the packs: ANN's score, lives, tool charges and
# packs are hers as before, and no level of a pack is won. ANN's record of
# a minute is beaten: the bee says so at the level's end and back on the
# list, which shows the new time as ANN's best.
#@ put Players.dat ANN\r\n
#@ put Records.dat own\ttimed\tc825952f\t60000\t5\tANN\n
#@ put ANNProfile.dat \x0a\x00\x14\x00\x1e\x00\x64\x00\x39\x30\x00\x00\x02\x1f\x00\x01\x00\x00\x28
wait 1500
# One object kind, a dark cell under a column of three: won by the first
# cascade, a second after the start. Its code carries a proof.
savelevel 040G2F0071HP8G01HJM5R9M6G40G02AHENMP6TS0DXQ6A2GAVG2G00543WF9P
#@ expect saved quick-one.zlevel
click 104 60          # Start Game
wait 500
click 226 443         # My levels
#@ expect timer OwnTim on
wait 100
ownlevels
#@ expect OwnLevels mine selected 0 of 1
#@ expect OwnLevel quick-one.zlevel | Quick one | proven | 1:00.0 5
click 108 157         # Play
wait 3000
state
#@ expect CaptionLine1 Good Job!
#@ expect Score 1
#@ expect FireCharge 9
#@ expect Won 1 timed 1023 relaxed 0
click 300 200
wait 100
state
#@ expect CaptionLine1 New best time!
#@ expect CaptionLine2 0:01.0
#@ expect timer OwnTim on
wait 3000
state
#@ expect Timers OwnTim
#@ expect CaptionLine1 New best time!
#@ expect CaptionLine2 0:01.0
#@ expect Score 12345
#@ expect Lives 2
#@ expect TrashCharge 10
#@ expect FireCharge 100
#@ expect UnlockedPacks 31
#@ expect CompletedPacks 1
#@ expect Won 1 timed 1023 relaxed 0
ownlevels
#@ expect OwnLevels mine selected 0 of 1
#@ expect OwnLevel quick-one.zlevel | Quick one | proven | 0:01.0 60
# Again, by the keys this time (Enter plays the list's level): a win no
# faster is no new best, and the record stays as it was.
key 13
wait 3000
click 300 200
wait 3000
state
#@ expect CaptionLine1 Level won in
ownlevels
#@ expect OwnLevel quick-one.zlevel | Quick one | proven | 0:01.0 60
close
#@ absent ^Won 1 timed 1023 relaxed [^0]
#@ absent ^Won [^1]
#@ absent ^error
#@ file Records.dat # Zumbrel records: time mode pack level ms name / score mode pack points name\nown\ttimed\tc825952f\t1050\t60\tANN\n
#@ file ANNProfile.dat \x0a\x00\x14\x00\x1e\x00\x64\x00\x39\x30\x00\x00\x02\x1f\x00\x01\x00\x00\x28
