#!/usr/bin/env python3
"""Writes timesmetrics.py: the advance widths of the characters the volume sets
in its tables, in the Times metrics that Liberation Serif shares.

    make_metrics.py [FONTDIR]      (default /usr/share/fonts/truetype/liberation2)

Run once when the character ranges change; the writer reads the committed table
and needs no font. Standard library only: the TrueType tables are read directly.
"""

import os
import struct
import sys

FONT_DIR = "/usr/share/fonts/truetype/liberation2"
FACES = (("REGULAR", "LiberationSerif-Regular.ttf"), ("BOLD", "LiberationSerif-Bold.ttf"))
# What table cells hold: ASCII, Latin-1 and Latin Extended (Czech and Slovak
# words), Cyrillic, and the general punctuation (dashes, quotes) of the headers.
RANGES = ((0x20, 0x7E), (0xA0, 0x24F), (0x400, 0x4FF), (0x2010, 0x203A), (0x2116, 0x2116))
OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "timesmetrics.py")


def _tables(data):
    count = struct.unpack_from(">H", data, 4)[0]
    tables = {}
    for i in range(count):
        tag, _, offset, length = struct.unpack_from(">4sIII", data, 12 + 16 * i)
        tables[tag.decode("ascii")] = (offset, length)
    return tables


def _cmap(data, offset):
    # The Windows Unicode BMP subtable (format 4) maps every character we need.
    count = struct.unpack_from(">H", data, offset + 2)[0]
    for i in range(count):
        platform, encoding, sub = struct.unpack_from(">HHI", data, offset + 4 + 8 * i)
        start = offset + sub
        if platform == 3 and encoding == 1 and struct.unpack_from(">H", data, start)[0] == 4:
            break
    else:
        raise ValueError("no Unicode BMP cmap subtable")
    segments = struct.unpack_from(">H", data, start + 6)[0] // 2
    ends = struct.unpack_from(">%dH" % segments, data, start + 14)
    starts = struct.unpack_from(">%dH" % segments, data, start + 16 + 2 * segments)
    deltas = struct.unpack_from(">%dh" % segments, data, start + 16 + 4 * segments)
    rangeBase = start + 16 + 6 * segments
    offsets = struct.unpack_from(">%dH" % segments, data, rangeBase)
    mapping = {}
    for seg in range(segments):
        for code in range(starts[seg], ends[seg] + 1):
            if code == 0xFFFF:
                continue
            if offsets[seg] == 0:
                glyph = (code + deltas[seg]) & 0xFFFF
            else:
                at = rangeBase + 2 * seg + offsets[seg] + 2 * (code - starts[seg])
                glyph = struct.unpack_from(">H", data, at)[0]
                if glyph:
                    glyph = (glyph + deltas[seg]) & 0xFFFF
            if glyph:
                mapping[code] = glyph
    return mapping


def advances(path):
    with open(path, "rb") as f:
        data = f.read()
    tables = _tables(data)
    unitsPerEm = struct.unpack_from(">H", data, tables["head"][0] + 18)[0]
    metricCount = struct.unpack_from(">H", data, tables["hhea"][0] + 34)[0]
    hmtx = tables["hmtx"][0]
    mapping = _cmap(data, tables["cmap"][0])

    def advance(glyph):
        return struct.unpack_from(">H", data, hmtx + 4 * min(glyph, metricCount - 1))[0]

    widths = {}
    for first, last in RANGES:
        for code in range(first, last + 1):
            if code in mapping:
                widths[code] = advance(mapping[code])
    return unitsPerEm, widths, max(advance(g) for g in mapping.values())


def _runs(widths):
    # Consecutive code points as (first, widths...) keep the table short.
    runs = []
    for code in sorted(widths):
        if runs and runs[-1][0] + len(runs[-1][1]) == code:
            runs[-1][1].append(widths[code])
        else:
            runs.append((code, [widths[code]]))
    return runs


def main(argv):
    folder = argv[0] if argv else FONT_DIR
    lines = ['"""Advance widths of Liberation Serif (the Times metrics), written by make_metrics.py."""',
             "", "# fmt: off"]
    units = None
    for name, fileName in FACES:
        unitsPerEm, widths, widest = advances(os.path.join(folder, fileName))
        if units not in (None, unitsPerEm):
            raise ValueError("faces differ in units per em")
        units = unitsPerEm
        lines.append("%s_WIDEST = %d" % (name, widest))
        lines.append("%s = (" % name)
        for first, run in _runs(widths):
            for i in range(0, len(run), 16):
                lines.append("    (0x%04X, (%s))," % (first + i, ", ".join(str(w) for w in run[i:i + 16]) + ","))
        lines.append(")")
    lines.insert(2, "UNITS_PER_EM = %d" % units)
    with open(OUT, "w", encoding="ascii") as out:
        out.write("\n".join(lines) + "\n")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
