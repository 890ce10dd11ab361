# A records file with damaged lines among good ones: said once at the start,
# naming the file; the player, the profile and the good records are there,
# and the game plays on. The next record written leaves the damaged lines
# out and keeps the good ones.
#@ put Players.dat ANN\r\n
#@ put ANNProfile.dat \x00\x00\x00\x00\x00\x00\x00\x00\x2a\x00\x00\x00\x03\x0f\x00\x00\x00\x00\x4b
#@ put Records.dat time\ttimed\t1\t2\t8000\tANN\nthis line is\x01 no record\ntime\ttimed\t99\t1\t5\tANN\nscore\ttimed\t1\t700\tANN\ntime\ttimed\t1\t1\t0:05\tANN\n
#@ put 001-0 \x01\x01\x3c\x00\x00\x00\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x02\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00
wait 1500
state
#@ match ^error Some records in ".*/Records\.dat" were damaged and are lost\.
#@ expect Timers MainMenuTim
#@ expect Score 42
#@ expect PlayerName ANN
#@ expect BestTime timed 1 2 8000 ANN
#@ expect BestScore timed 1 700 ANN
click 104 60
wait 50
click 105 105
wait 3000
click 300 200
wait 500
state
#@ expect BestTime timed 1 1 1050 ANN
#@ expect BestTime timed 1 2 8000 ANN
#@ expect BestScore timed 1 700 ANN
close
#@ file Records.dat # Zumbrel records: time mode pack level ms name / score mode pack points name\ntime\ttimed\t1\t2\t8000\tANN\ntime\ttimed\t1\t1\t1050\tANN\nscore\ttimed\t1\t700\tANN\n
