#!/usr/bin/env python3
"""Draws the program's hand pointer and writes it as a Windows cursor file.

    python3 tools/make_cursor.py [output.cur] [--preview preview.png]

The output defaults to data/Main.cur. The cursor is one 32x32 image in 32 bits (blue, green,
red, alpha) with its 1-bit AND mask, the hot spot at the tip of the pointing finger.
--preview also writes the image enlarged eight times on a grey background, to look at.
"""
import os
import struct
import sys
import zlib

SIZE = 32

# X: outline (black), o: inside (white), s: shade (light grey), .: transparent.
HAND = [
    "......XX..........",
    ".....XooX.........",
    ".....XooX.........",
    ".....XooX.........",
    ".....XooX.........",
    ".....XooXXX.......",
    ".....XooXooXXX....",
    ".....XooXooXooXX..",
    ".....XooXooXooXoX.",
    ".XX..XooXooXooXosX",
    "XooX.XoooooooooosX",
    "XoooXXoooooooooosX",
    ".XoooooooooooooosX",
    "..XooooooooooooosX",
    "...XoooooooooooosX",
    "...XooooooooooosX.",
    "....XoooooooooosX.",
    "....XooooooooosX..",
    ".....XoooooooosX..",
    ".....XoooooooosX..",
    ".....XoooooooosX..",
    ".....XXXXXXXXXXX..",
]
ORIGIN = (3, 1)          # where the drawing's top-left corner goes in the image
TIP = (6, 0)             # the finger tip in the drawing
HOT_SPOT = (ORIGIN[0] + TIP[0], ORIGIN[1] + TIP[1])

COLOURS = {"X": (0, 0, 0), "o": (255, 255, 255), "s": (192, 192, 192)}


def pixels():
    """Rows top-down of (r, g, b, a)."""
    image = [[None] * SIZE for _ in range(SIZE)]
    for y, row in enumerate(HAND):
        for x, c in enumerate(row):
            if c in COLOURS:
                image[ORIGIN[1] + y][ORIGIN[0] + x] = COLOURS[c] + (255,)
    return [[p if p else (0, 0, 0, 0) for p in row] for row in image]


def cursor_bytes(image):
    xor = bytearray()
    mask = bytearray()
    mask_stride = (SIZE + 31) // 32 * 4
    for row in reversed(image):  # bottom-up
        for r, g, b, a in row:
            xor += bytes((b, g, r, a))
        bits = bytearray(mask_stride)
        for x, (_, _, _, a) in enumerate(row):
            if a == 0:
                bits[x // 8] |= 0x80 >> (x % 8)
        mask += bits
    header = struct.pack("<IiiHHIIiiII", 40, SIZE, SIZE * 2, 1, 32, 0, len(xor) + len(mask), 0, 0, 0, 0)
    dib = header + xor + mask
    directory = struct.pack("<HHH", 0, 2, 1)
    entry = struct.pack("<BBBBHHII", SIZE, SIZE, 0, 0, HOT_SPOT[0], HOT_SPOT[1], len(dib), 6 + 16)
    return directory + entry + dib


def preview_png(image, scale=8):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    raw = bytearray()
    for y in range(SIZE * scale):
        raw.append(0)
        for x in range(SIZE * scale):
            r, g, b, a = image[y // scale][x // scale]
            grey = (96, 128, 160)
            px = (r, g, b) if a else grey
            if (x // scale, y // scale) == HOT_SPOT and (x % scale, y % scale) == (scale // 2, scale // 2):
                px = (255, 0, 0)
            raw += bytes(px)
    ihdr = struct.pack(">IIBBBBB", SIZE * scale, SIZE * scale, 8, 2, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", ihdr) + chunk(b"IDAT", zlib.compress(bytes(raw))) + chunk(b"IEND", b"")


def main(argv):
    here = os.path.dirname(os.path.abspath(__file__))
    output = os.path.join(here, "..", "data", "Main.cur")
    preview = None
    args = list(argv)
    while args:
        arg = args.pop(0)
        if arg == "--preview" and args:
            preview = args.pop(0)
        else:
            output = arg
    image = pixels()
    with open(output, "wb") as f:
        f.write(cursor_bytes(image))
    if preview:
        with open(preview, "wb") as f:
            f.write(preview_png(image))


if __name__ == "__main__":
    main(sys.argv[1:])
