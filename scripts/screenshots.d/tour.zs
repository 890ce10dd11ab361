# The tour of the screens for zumbrel-headless, run in a copy of the game
# folder prepared by files.py (no player register yet, ZED's profile with
# seven open packs, the records of three players, the levels 001-0 ...
# 032-0). Shots land in the current folder.
wait 1500
shot players-dialog.png
type ZED
key 13
move 400 240          # the pointer's, not the keyboard's: no focus shown
wait 1300
shot main-menu.png

click 104 316         # Best
wait 300
shot best.png
click 64 442          # Back
wait 300

# The level editor: a designed level of pack 64 as the start, painted on,
# checked by the game's own player, then left (Back asks once).
click 548 228         # Make levels
wait 300
click 578 157         # Level: the panel
click 462 265         # pack 2 ... 64 (the packs before are the tour's own)
click 462 265
click 462 265
click 462 265
click 462 265
click 462 265
wait 100
shot editor-panel.png
click 390 341         # Start from it
click 75 446          # the brush of a plain cell
click 113 120         # (2, 2) and (12, 2) join the board
click 423 120
move 600 330
wait 100
shot editor.png
click 578 55          # Check it
wait 400
shot editor-checking.png
wait 15000
shot editor-verdict.png
click 578 259         # Back: not saved, asks
click 578 259
wait 300

click 104 124         # Options
wait 1200
shot options.png
click 320 260         # Close
wait 1200

click 104 188         # How to play
wait 2000
shot how-to-play.png
click 64 442          # Back
wait 300

click 104 60          # Start Game
wait 600
move 175 140          # over pack 16, open thanks to the profile
shot pack-screen.png
click 416 443         # Levels from friends
wait 300
move 300 140          # over the first level
wait 100
shot friends-levels.png
click 108 35          # My levels
wait 100
shot my-levels.png
click 64 442          # Back to the packs
wait 300
move 175 140

# Pack 1, theme 1: the start transition, play with a selection and a hover,
# then the pause menu and "Save && Exit".
click 105 105
wait 450
shot level-start.png
wait 7500
click 237 372         # select cell (6, 9): a bottom cell, never falling
move 237 336          # hover over its neighbour (6, 8)
wait 100
shot play-theme-1.png
click 572 36          # Menu
wait 1200
shot pause.png
click 320 174         # Save && Exit
wait 2000

# Pack 1 again: the saved game is offered. Cancel leads back to the packs.
click 104 60
wait 300
shot pack-screen-counts.png
click 105 105
wait 1200
shot continue-dialog.png
click 320 246         # Cancel
wait 1200

# Pack 2, theme 2 (chosen on the pack screen the dialog returned to).
click 105 175
wait 7500
click 237 372
move 237 336
wait 100
shot play-theme-2.png
key 27                # Esc pauses
wait 1200
click 320 246         # Exit
wait 2000

# Pack 4, theme 3.
click 104 60
wait 300
click 105 245
wait 7500
click 237 372
move 237 336
wait 100
shot play-theme-3.png
click 572 36
wait 1200
click 320 246
wait 2000

# Pack 8, theme 4.
click 104 60
wait 300
click 105 315
wait 7500
click 237 372
move 237 336
wait 100
shot play-theme-4.png
click 572 36
wait 1200
click 320 246
wait 2000

# Pack 16: played to rest and saved; the script then takes every move off
# its board (files.py no-moves) before shuffle.zs continues it.
click 104 60
wait 300
click 175 140
wait 2500
click 572 36
wait 1200
click 320 174         # Save && Exit
wait 2000

# Pack 32: nothing to break, "Good Job!" once the objects are in.
click 104 60
wait 300
click 175 210
wait 6500
shot level-end.png
close
