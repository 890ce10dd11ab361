# The level editor from the main menu: a level painted by the mouse (a drag
# paints every cell it crosses) and by the keys, its settings and title in
# the level panel, tried with the real rules and won (one kind of object:
# the first lines break every dark layer at once), checked by the simulated player
# (the verdict shown), saved into "My levels" and its code copied; another
# player of the folder enters the code and wins the level among his friends'.
#@ put Players.dat ANN\r\nBO\r\n
wait 1500
click 548 228             # Make levels
#@ expect timer EditTim on
wait 100
click 121 446             # the brush of one dark layer
down 113 200 left         # a drag along row 4, columns 2 to 6
move 150 200
move 190 200
move 237 200
up 237 200 left
key 40                    # the keys: the cursor shows where the pointer was, (6, 4)
wait 20
key 39                    # (7, 4)
key 13                    # painted
key 87                    # W: up to (7, 3)
key 83                    # S paints too
state
#@ expect EditorLevel 1 4 90 0 0 111111111111111111111111111111111111111111111111111121111111112222221111111111111111111111111111111111111111111111111111111111111111111111111111111111
#@ expect Editor brush 2 undo 3 redo 0 changed 1 panel 0
click 578 157             # Level: the panel
click 318 97              # kinds 4 -> 1
click 318 97
click 318 97
click 350 55              # the title
type Honey Road
click 120 371             # Done
state
#@ match ^EditorLevel 1 1 90 0 0
#@ expect EditorTitle Honey Road
shot editor-painted.png
click 578 21              # Try it
#@ expect timer StartGameTim on
wait 8000
state
#@ expect CaptionLine1 Good Job!

click 200 200             # the click that ends the level
wait 3000
state
#@ expect Timers EditTim
#@ expect CaptionLine1 You won it
#@ expect Lives 3
click 578 55              # Check it
wait 200
shot editor-checking.png
wait 3000
state
#@ match ^EditorVerdict won 10 of 10 median [0-9.]+ limit 90 proven 1 Easy$
#@ match ^EditorProof 10 of 10 median [0-9]+$
shot editor-verdict.png
click 578 89              # Save
state
#@ expect EditorFile honey-road.zlevel
#@ expect Editor brush 2 undo 6 redo 0 changed 0 panel 0
click 578 123             # Copy code
#@ match ^clipboard [0-9A-Z]{20,300}$
click 578 259             # Back
#@ expect timer MainMenuTim on
wait 100

# BO, in the same folder, gets the level by its code and wins it there.
move 100 370
click 100 370             # the player link
wait 1100
click 300 73              # BO
wait 1100
click 104 60              # Start Game
wait 500
click 416 443             # Levels from friends
wait 100
click 108 211             # Enter a code
wait 100
key 517                   # Ctrl+V: the code ANN copied
key 13
wait 100
ownlevels
#@ expect OwnLevel honey-road.zlevel | Honey Road | proven | -
click 108 157             # Play
wait 8000
click 300 200             # the click after "Good Job!"
wait 3000
state
#@ expect Timers OwnTim
#@ expect CaptionLine1 Level won in
#@ expect PlayerName BO
ownlevels
#@ match ^OwnLevel honey-road.zlevel \| Honey Road \| proven \| [0-9]+:[0-9.]+
