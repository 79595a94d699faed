#!/usr/bin/env python3
"""Draws the program's 16 x 16, 16-colour icon: a green book with a white "3".

Writes tom3.png (for the window and the desktop) and tom3.ico (4 bits per pixel,
for the Windows resource) beside this script. Deterministic."""

import os
import struct
import zlib

# The 16-colour palette of the classic Windows icons.
PALETTE = [
    (0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0), (0, 0, 128), (128, 0, 128), (0, 128, 128), (192, 192, 192),
    (128, 128, 128), (255, 0, 0), (0, 255, 0), (255, 255, 0), (0, 0, 255), (255, 0, 255), (0, 255, 255),
    (255, 255, 255),
]

# '.' transparent, 'K' black outline, 'G' dark green cover, 'L' light green, 'W' white pages and digit.
ART = [
    "................",
    "..KKKKKKKKKKKK..",
    ".KGGGGGGGGGGGGK.",
    ".KGGWWWWWWWGGGK.",
    ".KGGGGGGGWWGGGK.",
    ".KGGGGGGGWWGGGK.",
    ".KGGGWWWWWWGGGK.",
    ".KGGGGGGGWWGGGK.",
    ".KGGGGGGGWWGGGK.",
    ".KGGWWWWWWWGGGK.",
    ".KGGGGGGGGGGGGK.",
    ".KLLLLLLLLLLLLK.",
    ".KWWWWWWWWWWWWK.",
    ".KLLLLLLLLLLLLK.",
    "..KKKKKKKKKKKK..",
    "................",
]
INDEX = {"K": 0, "G": 2, "L": 10, "W": 15}


def png(path):
    rows = b""
    for line in ART:
        rows += b"\0"
        for ch in line:
            if ch == ".":
                rows += bytes((0, 0, 0, 0))
            else:
                rows += bytes(PALETTE[INDEX[ch]]) + b"\xff"

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    data = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", 16, 16, 8, 6, 0, 0, 0))
    data += chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(data)


def ico(path):
    xor = b""
    andmask = b""
    for line in reversed(ART):  # bitmaps are stored bottom-up
        pixels = [INDEX.get(ch, 0) for ch in line]
        xor += bytes((pixels[i] << 4) | pixels[i + 1] for i in range(0, 16, 2))
        bits = 0
        for ch in line:
            bits = (bits << 1) | (1 if ch == "." else 0)
        andmask += struct.pack(">H", bits) + b"\0\0"  # rows padded to 32 bits
    header = struct.pack("<IiiHHIIiiII", 40, 16, 32, 1, 4, 0, len(xor) + len(andmask), 0, 0, 16, 0)
    palette = b"".join(bytes((b, g, r, 0)) for r, g, b in PALETTE)
    image = header + palette + xor + andmask
    directory = struct.pack("<HHH", 0, 1, 1) + struct.pack("<BBBBHHII", 16, 16, 16, 0, 1, 4, len(image), 22)
    with open(path, "wb") as f:
        f.write(directory + image)


if __name__ == "__main__":
    here = os.path.dirname(os.path.abspath(__file__))
    png(os.path.join(here, "tom3.png"))
    ico(os.path.join(here, "tom3.ico"))
