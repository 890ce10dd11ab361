#!/usr/bin/env python3
"""Writes the hand-built seeds of fuzz/corpus: BMPs of every depth the reader
takes, cursors with palette entries, level files and registers. The seeds the
project's writers make come from fuzz/MakeSeeds.cpp."""
import os
import shutil
import struct
import sys

out = sys.argv[1]
level_dir = sys.argv[2]


def put(rel, data):
    path = os.path.join(out, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)


def rows(w, h, bpp, pixel):
    """Packed rows, padded to 4 bytes, bottom row first; pixel(x, y) -> int."""
    data = b""
    for y in reversed(range(h)):
        bits = 0
        nbits = 0
        row = bytearray()
        for x in range(w):
            bits = (bits << bpp) | pixel(x, y)
            nbits += bpp
            while nbits >= 8:
                nbits -= 8
                row.append((bits >> nbits) & 0xFF)
        if nbits:
            row.append((bits << (8 - nbits)) & 0xFF)
        while len(row) % 4:
            row.append(0)
        data += bytes(row)
    return data


def bmp(w, h, bpp, pixel, palette=None, compression=0, masks=None, top_down=False):
    pal = b"".join(struct.pack("<BBBB", b, g, r, 0) for (r, g, b) in (palette or []))
    extra = b"".join(struct.pack("<I", m) for m in masks) if masks else b""
    pixels = rows(w, h, bpp, pixel)
    if top_down:  # rows() writes bottom-up; reverse the row order
        stride = len(pixels) // h
        pixels = b"".join(pixels[i * stride:(i + 1) * stride] for i in reversed(range(h)))
    info = struct.pack("<IiiHHIIiiII", 40, w, -h if top_down else h, 1, bpp, compression,
                       len(pixels), 2835, 2835, len(palette or []), 0)
    off = 14 + len(info) + len(extra) + len(pal)
    head = struct.pack("<2sIHHI", b"BM", off + len(pixels), 0, 0, off)
    return head + info + extra + pal + pixels


grey = [(i * 17, i * 17, i * 17) for i in range(16)]
put("bmp/mono1.bmp", bmp(9, 3, 1, lambda x, y: (x + y) & 1, [(0, 0, 0), (255, 255, 255)]))
put("bmp/pal4.bmp", bmp(5, 4, 4, lambda x, y: (x * 3 + y) & 15, grey))
put("bmp/pal8.bmp", bmp(6, 3, 8, lambda x, y: x * 40 + y, [(i, 255 - i, i // 2) for i in range(256)]))
put("bmp/rgb565.bmp", bmp(3, 3, 16, lambda x, y: (x << 11) | (y << 5) | 7, None, 3, [0xF800, 0x07E0, 0x001F]))
put("bmp/rgb555.bmp", bmp(4, 2, 16, lambda x, y: (x << 10) | (y << 5) | 9))
put("bmp/argb32.bmp", bmp(3, 2, 32, lambda x, y: 0x80000000 | (x << 20) | (y << 8) | 0x33, None, 3,
                          [0x00FF0000, 0x0000FF00, 0x000000FF]))
put("bmp/topdown32.bmp", bmp(2, 3, 32, lambda x, y: (x * 99) | (y << 16), top_down=True))
whole = bmp(7, 5, 24, lambda x, y: x * 0x030201 + y * 0x102030)
put("bmp/truncated.bmp", whole[:len(whole) - 20])
put("bmp/huge-header.bmp", whole[:18] + struct.pack("<ii", 100000, 100000) + whole[26:])


def cur(w, h, bpp, pixel, palette, hot=(0, 0)):
    """One-entry .cur file with an AND mask."""
    xor = rows(w, h, bpp, pixel)
    mask = rows(w, h, 1, lambda x, y: 1 if x == 0 else 0)
    pal = b"".join(struct.pack("<BBBB", b, g, r, 0) for (r, g, b) in palette)
    info = struct.pack("<IiiHHIIiiII", 40, w, 2 * h, 1, bpp, 0, len(xor) + len(mask), 0, 0, 0, 0)
    image = info + pal + xor + mask
    head = struct.pack("<HHH", 0, 2, 1)
    entry = struct.pack("<BBBBHHII", w, h, len(palette) if bpp < 8 else 0, 0, hot[0], hot[1], len(image), 22)
    return head + entry + image


put("cursor/mono1.cur", cur(8, 8, 1, lambda x, y: (x ^ y) & 1, [(0, 0, 0), (255, 255, 255)], (3, 3)))
put("cursor/pal4.cur", cur(4, 4, 4, lambda x, y: x + 4 * y, grey, (1, 1)))
put("cursor/pal8.cur", cur(4, 2, 8, lambda x, y: x * 60, [(i, i, 255 - i) for i in range(256)]))
put("cursor/rgb24.cur", cur(3, 3, 24, lambda x, y: (x * 80 << 16) | (y * 80), [], (2, 2)))
c = cur(8, 8, 1, lambda x, y: 1, [(0, 0, 0), (255, 255, 255)])
put("cursor/truncated.cur", c[:40])

for name in ("001-0", "016-9", "512-5"):
    src = os.path.join(level_dir, name)
    if os.path.exists(src):
        shutil.copy(src, os.path.join(out, "level", name))
put("level/short", b"\x01\x03\x3c\x00\x00\x00" + b"\x01" * 40)
put("level/bad-code", b"\x0f\x05\x10\x00\x01\x01" + bytes(range(150)))

put("register/three.txt", b"ANNA\r\nBEN\r\nZED\r\n")
put("register/mixed.txt", b"ZED\n..\r\nA/B\rCON\n\n   \nlast")
put("register/empty.txt", b"")
