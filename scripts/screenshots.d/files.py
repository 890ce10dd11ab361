#!/usr/bin/env python3
"""The game files the screenshots need, written into a copy of the game folder.

  files.py setup DIR [--window]  the player's profile and settings, the records
                                 of the folder and the levels the tour plays
  files.py no-moves SAVEFILE     turns a saved game's board into one without a move

The levels use the notation of the level sources (tools/gen/levels):
  .  hole            o  plain cell
  1  one dark layer  2  two dark layers
  n  net             N  double net
  p  dark + net      P  dark + double net
  q  2 dark + net    Q  2 dark + double net
"""
import shutil
import struct
import zlib
import sys
from pathlib import Path

CODES = {'.': 0, 'o': 1, '1': 2, '2': 3, 'n': 4, 'N': 5, 'p': 6, 'P': 7, 'q': 8, 'Q': 9}
COLS, ROWS = 15, 10

# (file, themes as bits, time limit in seconds, map). No object slides in
# diagonally: the boards settle sooner, and as holes stand only at the bottom
# and nets only in the lowest cell of their column, every cell is filled.
# Cell (6, 9), at the bottom where nothing falls once it is filled, is plain
# in every level: the tour selects it.
LEVELS = [
    # Theme 1, pack 1: a cut gem of dark cells, nets along the bottom.
    ("001-0", 0b0001, 300, """
        ooooooooooooooo
        ooooooooooooooo
        oooooo111oooooo
        ooooo12221ooooo
        oooo1222221oooo
        oooo1222221oooo
        ooooo12221ooooo
        oooooo111oooooo
        ooooooooooooooo
        onoNonoooonoNon
    """),
    # Theme 2, pack 2: two wings with a gap down the middle.
    ("002-0", 0b0010, 300, """
        ooooooo.ooooooo
        ooooooo.ooooooo
        oo11ooo.ooo11oo
        oo22ooo.ooo22oo
        ooooooo.ooooooo
        ooooooo.ooooooo
        ooooooo.ooooooo
        ooooooo.ooooooo
        ooooooo.ooooooo
        opoPoPo.oPoPopo
    """),
    # Theme 3, pack 4: a flower of dark cells over a netted bottom.
    ("004-0", 0b0100, 300, """
        ooooooooooooooo
        ooooooooooooooo
        oooooo1o1oooooo
        ooooo11211ooooo
        oooo1222221oooo
        oooo1122211oooo
        ooooo11211ooooo
        .ooooo1o1ooooo.
        ..ooooooooooo..
        ....onoNono....
    """),
    # Theme 4, pack 8: stripes of dark cells, nets along the bottom.
    ("008-0", 0b1000, 300, """
        ooooooooooooooo
        ooooooooooooooo
        111111111111111
        ooooooooooooooo
        ooooooooooooooo
        222222222222222
        ooooooooooooooo
        ooooooooooooooo
        ooooooooooooooo
        NoqoNoooqoNoqoN
    """),
    # Pack 16: an open board with a few dark cells; its saved game is turned
    # into a board without a move, so the game has to shuffle.
    ("016-0", 0b0001, 300, """
        ooooooooooooooo
        ooooooooooooooo
        ooooooooooooooo
        ooo11ooooo11ooo
        ooo12ooooo21ooo
        ooo12ooooo21ooo
        ooo11ooooo11ooo
        ooooooooooooooo
        ooooooooooooooo
        ooooooooooooooo
    """),
    # Pack 32: nothing to break, so the level is won as soon as it starts.
    ("032-0", 0b0100, 300, """
        ooooooooooooooo
        ooooooooooooooo
        ooooooooooooooo
        ooooooooooooooo
        ooooooooooooooo
        ooooooooooooooo
        ooooooooooooooo
        ooooooooooooooo
        .ooooooooooooo.
        ..ooooooooooo..
    """),
]

# Five kinds where no line stands and no swap of neighbours makes one
# (found once by a seeded search, checked by the game's own move search:
# the screenshot shows the shuffle). Rows from the top, columns left to right.
NO_MOVES = """
    314525431454211
    252141315313532
    414324242452412
    232512135135354
    421431524543131
    154323431321415
    325212552153232
    134341413242541
    451454324154123
    432513134235315
"""


def rows(text):
    lines = [l.strip() for l in text.strip().splitlines()]
    if len(lines) != ROWS or any(len(l) != COLS for l in lines):
        sys.exit(f"files.py: a map must be {ROWS} rows of {COLS} cells")
    return lines


def level_bytes(themes, seconds, text):
    codes = bytes(CODES[ch] for line in rows(text) for ch in line)
    return struct.pack('<BBHBB', themes, 5, seconds, 0, 0) + codes


# ZED's progress beyond the profile (<NAME>Settings.dat), for the counts on
# the pack screen: packs 1, 4 and 8 won timed, pack 2 finished only relaxed,
# pack 16 half won (two of its levels only relaxed), pack 32 begun.
SETTINGS = """done-timed=13
done-relaxed=2
won-timed.1=1023
won-timed.2=3
won-relaxed.2=1020
won-timed.4=1023
won-timed.8=1023
won-timed.16=7
won-relaxed.16=24
won-timed.32=1
"""


def profile_bytes(window):
    # Tool charges trash, bomb, time, fire; score; lives; packs unlocked
    # (the first seven) and completed (the first row); full screen; volume.
    return struct.pack('<HHHHiBHHBB', 100, 60, 35, 85, 12480, 3, 127, 15, 0 if window else 1, 75)


# The records of the folder, for the Best screen: ZED's times of pack 1
# beside those of two other players, and the pack's scores.
RECORDS = [
    ("time", "timed", 1, 1, 48300, "ZED"), ("time", "timed", 1, 1, 41700, "MIA"),
    ("time", "timed", 1, 2, 62900, "ZED"), ("time", "timed", 1, 3, 75400, "ZED"),
    ("time", "timed", 1, 3, 81200, "JOSÉPHINE"), ("time", "timed", 1, 4, 58100, "MIA"),
    ("time", "timed", 1, 5, 94600, "ZED"), ("time", "timed", 1, 6, 101300, "JOSÉPHINE"),
    ("time", "timed", 1, 7, 88800, "ZED"), ("time", "timed", 1, 7, 69500, "MIA"),
    ("score", "timed", 1, 14720, "MIA"), ("score", "timed", 1, 12480, "ZED"),
    ("time", "relaxed", 1, 1, 52000, "ZED"),
]


def records_text():
    return "".join("\t".join(str(field) for field in record) + "\n" for record in RECORDS)


# ZED's own levels and two from friends (shared level files: the 156 bytes,
# then the title and the proof of the game's own player), made from the
# maps above, with ZED's best time on one of the friends' levels.
OWN_LEVELS = [
    ("My levels/ZED", "cut-gem.zlevel", "Cut Gem", (10, 10, 31000), 0),
    ("My levels/ZED", "stripes.zlevel", "Stripes", None, 1),
    ("Levels from friends/ZED", "honey-road.zlevel", "Honey Road", (9, 10, 44000), 2),
    ("Levels from friends/ZED", "the-last-net.zlevel", "The last net", (10, 10, 62000), 3),
]


def own_level_bytes(title, proof, level):
    text = "\n# Zumbrel: the level's title and proof\ntitle=" + title + "\n"
    if proof:
        text += f"proof=won:{proof[0]} games:{proof[1]} median-ms:{proof[2]}\n"
    return level + text.encode()


def own_levels(folder):
    records = ""
    for sub, name, title, proof, index in OWN_LEVELS:
        _, themes, seconds, text = LEVELS[index]
        level = level_bytes(themes, seconds, text)
        (folder / sub).mkdir(parents=True, exist_ok=True)
        (folder / sub / name).write_bytes(own_level_bytes(title, proof, level))
        if name == "honey-road.zlevel":
            records += f"own\ttimed\t{zlib.crc32(level):08x}\t51300\t2210\tZED\n"
    return records


def setup(folder, window):
    folder = Path(folder)
    for old in list(folder.glob('*Profile.dat')) + list(folder.glob('Players.dat')) + list(folder.glob('Records.dat')):
        old.unlink()
    for save in folder.glob('*[0-9][0-9][0-9].dat'):
        save.unlink()
    for name, themes, seconds, text in LEVELS:
        path = folder / name
        path.unlink(missing_ok=True)  # never write through a link into the real game
        path.write_bytes(level_bytes(themes, seconds, text))
    (folder / 'ZEDProfile.dat').write_bytes(profile_bytes(window))
    (folder / 'ZEDSettings.dat').unlink(missing_ok=True)
    (folder / 'ZEDSettings.dat').write_text(SETTINGS)
    for sub in ("My levels", "Levels from friends"):
        shutil.rmtree(folder / sub, ignore_errors=True)
    own = own_levels(folder)
    (folder / 'Records.dat').write_text(records_text() + own, encoding='utf-8')


def no_moves(save):
    data = bytearray(Path(save).read_bytes())
    if len(data) != 14415:
        sys.exit(f"files.py: {save} is not a saved game ({len(data)} bytes)")
    kinds = rows(NO_MOVES)
    for c in range(COLS):
        for r in range(ROWS):
            record = 15 + 960 * c + 96 * r
            if data[record + 7] != 0:  # a real cell
                data[record + 6] = int(kinds[r][c])
                # At rest: whatever was still falling, fading or swapping
                # when the game was saved would change the board again.
                data[record + 8:record + 11] = bytes(3)   # Selected, Marked, Returning
                data[record + 32:record + 92] = bytes(60)  # Angle ... FadeLevel, SwapPartner
    Path(save).write_bytes(bytes(data))


if __name__ == '__main__':
    if len(sys.argv) >= 3 and sys.argv[1] == 'setup':
        setup(sys.argv[2], '--window' in sys.argv[3:])
    elif len(sys.argv) == 3 and sys.argv[1] == 'no-moves':
        no_moves(sys.argv[2])
    else:
        sys.exit(__doc__)
