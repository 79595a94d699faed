#!/usr/bin/env python3
"""Writes the hostile chapters of the reader's benchmark, and the plain chapter
of the same size that each is measured against, straight to a file in pieces,
so that a gigabyte case never needs a gigabyte of memory here.

    python3 bench/rtf/hostile.py CASE OUT [--scale N]     one hostile chapter
    python3 bench/rtf/hostile.py --plain BYTES OUT         plain paragraphs of that size
    python3 bench/rtf/hostile.py --list                    the cases, one a line

--scale N divides every size by N (the smoke run takes 100); the letter-by-letter
cases and the symbol fields keep their 65,000, which is what makes them hostile.
"""

import os
import struct
import subprocess
import sys
import zlib

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
WRITER = os.path.join(ROOT, "tools", "volume", "makevolume.py")

HEADER = (b"{\\rtf1\\ansi\\ansicpg1251\\deff0{\\fonttbl{\\f0\\froman\\fcharset204 Times New Roman;}}"
          b"{\\colortbl;\\red0\\green0\\blue0;}\\pard\\plain\\fs24 ")
PLAIN_LINE = b"plain text of a plain paragraph, much as chapters have it\\par\n"
CHUNK = 1 << 20
LETTERS = 65000


class Out:
    """A file written in large pieces, with the bytes so far counted."""

    def __init__(self, path):
        self.file = open(path, "wb")
        self.size = 0

    def write(self, data):
        self.file.write(data)
        self.size += len(data)

    def repeat(self, piece, total):
        """piece over and over until total more bytes are written, whole pieces only."""
        times = max(1, total // len(piece))
        block = piece * max(1, CHUNK // len(piece))
        per = len(block) // len(piece)
        while times >= per:
            self.write(block)
            times -= per
        self.write(piece * times)

    def close(self):
        self.file.close()


def plain(out, size):
    out.write(HEADER)
    out.repeat(PLAIN_LINE, size - out.size - 1)
    out.write(b"}")


def repeated(piece, total, head=b""):
    """A case that is the header (and head), piece over and over to total bytes, and the end."""
    def write(out, scale):
        out.write(HEADER + head)
        out.repeat(piece, total // scale)
        out.write(b"}")
    return write


def letter_sizes(out, _):
    # Sizes from 1 to 1,638 points, small and large mixed on every line.
    out.write(HEADER)
    out.write(b"".join(b"\\fs%d %c" % (2 + (i * 1009) % 3275, b"abcdefghij klmnopqrstuvwxyz"[i % 27])
                       for i in range(LETTERS)))
    out.write(b"}")


def letter_families(out, _):
    out.write(b"{\\rtf1\\ansi\\deff0{\\fonttbl")
    out.write(b"".join(b"{\\f%d\\froman\\fcharset0 Face %d;}" % (i, i) for i in range(LETTERS)))
    out.write(b"}\\pard\\plain ")
    out.write(b"".join(b"\\f%d %c" % (i, b"abcdefghij klmnopqrstuvwxyz"[i % 27]) for i in range(LETTERS)))
    out.write(b"}")


def letter_colours(out, _):
    out.write(b"{\\rtf1\\ansi\\deff0{\\colortbl;")
    out.write(b"".join(b"\\red%d\\green%d\\blue%d;" % (i & 255, (i >> 8) & 255, (i * 7) & 255) for i in range(LETTERS)))
    out.write(b"}\\pard\\plain ")
    out.write(b"".join(b"\\cf%d %c" % (i + 1, b"abcdefghij klmnopqrstuvwxyz"[i % 27]) for i in range(LETTERS)))
    out.write(b"}")


def cells_in_a_row(out, scale):
    cells = 100000 // scale
    out.write(HEADER + b"\\trowd")
    out.write(b"".join(b"\\cellx%d" % (900 * (c + 1)) for c in range(cells)))
    out.write(b"".join(b"\\intbl %d\\cell" % c for c in range(cells)))
    out.write(b"\\row}")


def one_cell_rows(out, scale):
    out.write(HEADER)
    rows = 1000000 // scale
    for start in range(0, rows, 10000):
        out.write(b"".join(b"\\trowd\\cellx3000\\intbl %d\\cell\\row\n" % r for r in range(start, min(rows, start + 10000))))
    out.write(b"}")


def one_paragraph(out, scale):
    out.write(HEADER)
    words = b"".join(b"w%d " % (i % 1000) for i in range(100000))
    out.repeat(words, 500000000 // scale)
    out.write(b"}")


def open_braces(out, scale):
    out.write(b"{\\rtf1 ")
    out.repeat(b"{", 1000000000 // scale)


def bin_huge(out, scale):
    # A picture whose \bin count is past the file's end: the rest of the file is
    # its bytes (braces and backslashes among them).
    out.write(HEADER + b"a{\\pict\\pngblip\\bin4294967296 ")
    out.repeat(bytes(range(256)) * 16, 200000000 // scale)


def truncated_picture(out, scale):
    # Cut inside a picture's hex: every byte after it is picture data.
    out.write(HEADER + b"a{\\pict\\pngblip ")
    out.repeat(b"0123456789abcdef" * 8 + b"\n", 200000000 // scale)


def truncated_font_name(out, scale):
    # Cut inside a font table entry's name: the rest is one endless name.
    out.write(b"{\\rtf1\\ansi{\\fonttbl{\\f0\\froman Times")
    out.repeat(b"abcdefghijklmnopqrstuvwxyz ", 200000000 // scale)


def truncated_row(out, scale):
    # Cut inside a table row that never ends: a million cells and no \row.
    out.write(HEADER + b"\\trowd\\cellx1000\\cellx2000")
    out.repeat(b"\\intbl cell\\cell ", 200000000 // scale)


def symbol_fields(out, _):
    # Each field names a font of its own, which the reader looks up and adds.
    out.write(HEADER)
    out.write(b"".join(b"{\\field{\\*\\fldinst SYMBOL 65 \\\\f \"Face %d\"}{\\fldrslt}}" % i for i in range(LETTERS)))
    out.write(b"}")


def list_paragraphs(out, scale):
    # 4,096 lists, and paragraphs of the last one.
    out.write(HEADER + b"{\\*\\listtable")
    out.write(b"".join(b"{\\list{\\listlevel\\levelnfc0\\levelstartat1{\\leveltext\\'02\\'00.;}{\\levelnumbers\\'01;}}"
                       b"\\listid%d}" % i for i in range(4096)))
    out.write(b"}{\\*\\listoverridetable")
    out.write(b"".join(b"{\\listoverride\\listid%d\\listoverridecount0\\ls%d}" % (i, i) for i in range(4096)))
    out.write(b"}")
    out.repeat(b"\\pard\\ls4095 x\\par\n", 100000000 // scale)
    out.write(b"}")


def marks_before_a_far_note(out, scale):
    # A run of marks, then their note: its \ftnalt (an endnote) after 200 MB of spaces.
    out.write(HEADER + b"\\chftn" * 80 + b"{\\footnote")
    out.repeat(b" " * 4096, 200000000 // scale)
    out.write(b"\\ftnalt x}}")


def long_list_labels(out, scale):
    # Empty paragraphs at the ninth level of a list whose labels are nine ten-digit numbers.
    text = b"{\\leveltext\\'11\\'00.\\'01.\\'02.\\'03.\\'04.\\'05.\\'06.\\'07.\\'08.;}"
    numbers = b"{\\levelnumbers\\'01\\'03\\'05\\'07\\'09\\'0b\\'0d\\'0f\\'11;}"
    level = b"{\\listlevel\\levelnfc0\\levelstartat999999999" + text + numbers + b"}"
    out.write(HEADER + b"{\\*\\listtable{\\list" + level * 9)
    out.write(b"\\listid1}}{\\*\\listoverridetable{\\listoverride\\listid1\\listoverridecount0\\ls1}}")
    out.repeat(b"\\pard\\ls1\\ilvl8 \\par\n", 100000000 // scale)
    out.write(b"}")


def png(side):
    """An RGB PNG of side x side pixels in bands of every shade, so that it decodes as a
    photograph does (whole rows of work) yet is written in a moment."""
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
    width = side * 3
    base = bytes(i & 0xFF for i in range(width + 256))
    packer = zlib.compressobj(6)
    body = [packer.compress(b"\0" + base[y % 256:y % 256 + width]) for y in range(side)]
    body.append(packer.flush())
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", side, side, 8, 2, 0, 0, 0)) +
            chunk(b"IDAT", b"".join(body)) + chunk(b"IEND", b""))


def pictures(count, twips):
    """count PNGs of 6300 x 6300 pixels, each shown twips wide and high, a line after each."""
    def write(out, scale):
        data = png(max(63, 6300 // scale)).hex().encode()
        lines = b"\n".join(data[i:i + 128] for i in range(0, len(data), 128))
        out.write(HEADER)
        for i in range(count):
            out.write(b"{\\pict\\pngblip\\picwgoal%d\\pichgoal%d\n" % (twips, twips) + lines + b"}\\par\n")
            out.write(b"picture %d\\par\n" % i)
        out.write(b"}")
    return write


def chapter_rows(scale):
    return max(1000, 20000 // scale)


def sample_chapter(path, scale):
    """The benchmark's sample chapter, undamaged: the baseline of the damaged one."""
    subprocess.run([sys.executable, WRITER, "--quiet", "--chapter", "XXV", "--rows", str(chapter_rows(scale)),
                    "--out", path], check=True)


def deep_in_chapter(out, scale):
    # A real chapter with one damaged stretch of 5,000 '{' halfway, never closed.
    sample = out.file.name + ".sample"
    sample_chapter(sample, scale)
    with open(sample, "rb") as f:
        data = f.read()
    os.remove(sample)
    middle = data.index(b"\\row", len(data) // 2) + 4
    out.write(data[:middle] + b"{" * 5000 + data[middle:])


# Name: (writer, what it is). Each is measured against a plain chapter of its size,
# save deep_in_chapter, measured against the same chapter undamaged.
CASES = {
    "letter_sizes": (letter_sizes, "65,000 letters, each in another size"),
    "letter_families": (letter_families, "65,000 letters, each in another font of a 65,000-entry table"),
    "letter_colours": (letter_colours, "65,000 letters, each in another colour"),
    "symbol_fields": (symbol_fields, "65,000 symbol fields, each naming another font"),
    "list_paragraphs": (list_paragraphs, "100 MB of paragraphs of the last of 4,096 lists"),
    # Each footnote mark looks ahead for the note it stands before.
    "note_marks": (repeated(b"\\chftn", 200000000), "200 MB of footnote marks"),
    "marks_before_a_far_note": (marks_before_a_far_note, "80 footnote marks, their note's \\ftnalt 200 MB on"),
    # Numbered in letters from 99,999 on, every mark is 100 letters long.
    "lettered_notes": (repeated(b"\\chftn{\\footnote x}", 100000000, b"\\ftnnalc\\ftnstart99999 "),
                       "100 MB of footnote marks 100 letters long"),
    "long_list_labels": (long_list_labels, "100 MB of empty list paragraphs, labels of 90 digits"),
    "cells_in_a_row": (cells_in_a_row, "100,000 cells in one row"),
    "one_cell_rows": (one_cell_rows, "1,000,000 one-cell rows"),
    "paragraphs": (repeated(b"p\\par\n", 6 * 25000000), "25,000,000 paragraphs"),
    "one_paragraph": (one_paragraph, "a 500 MB paragraph"),
    "open_braces": (open_braces, "1 GB of '{'"),
    "deep_in_chapter": (deep_in_chapter, "5,000 unclosed '{' halfway through a 20,000-row chapter"),
    "bin_huge": (bin_huge, "\\bin4294967296 in a picture, 200 MB of bytes after it"),
    "bin_negative": (repeated(b"\\bin-2147483648 x", 200000000), "200 MB of \\bin-2147483648"),
    "endless_u": (repeated(b"\\u1071?", 200000000), "200 MB of \\u1071?"),
    "truncated_picture": (truncated_picture, "cut in a picture: 200 MB of hex"),
    "truncated_font_name": (truncated_font_name, "cut in a font name: 200 MB of it"),
    "truncated_row": (truncated_row, "cut in a row: 200 MB of cells, no \\row"),
    # The view's own figures for these (first paint, Page Down, zoom step) are in
    # bench/view/PictureBench.cpp.
    "pictures_half_inch": (pictures(120, 720), "120 PNGs of 6300 x 6300 pixels shown at half an inch"),
    "pictures_two_inches": (pictures(60, 2880), "60 PNGs of 6300 x 6300 pixels shown at 2 inches"),
}


def write_case(name, path, scale=1):
    out = Out(path)
    try:
        CASES[name][0](out, scale)
    finally:
        out.close()
    return out.size


def write_plain(size, path):
    out = Out(path)
    try:
        plain(out, size)
    finally:
        out.close()
    return out.size


def main(argv):
    if argv[:1] == ["--list"]:
        for name, (_, what) in CASES.items():
            print("%s\t%s" % (name, what))
        return 0
    if len(argv) == 3 and argv[0] == "--plain":
        write_plain(int(argv[1]), argv[2])
        return 0
    scale = 1
    if "--scale" in argv:
        i = argv.index("--scale")
        scale = max(1, int(argv[i + 1]))
        del argv[i:i + 2]
    if len(argv) != 2 or argv[0] not in CASES:
        print(__doc__, file=sys.stderr)
        return 2
    write_case(argv[0], argv[1], scale)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
