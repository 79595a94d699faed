#!/usr/bin/env python3
"""Draws the program's icon, a green book with a white "3" and its pages below,
at each size it is shown at, in 32-bit colour.

Small sizes are not the large picture scaled down: 16 px is drawn pixel by pixel,
24, 32 and 48 px from edges chosen for each size so that outlines and strokes fall
on whole pixels, and the larger sizes from the design grid below.

Writes beside this script, or into the folder given as its argument:
  icons/tom3-N.png   for N in SIZES, the window icon and the desktop's theme icons
  icons/tom3.svg     the scalable theme icon, drawn from the same design
  tom3.ico           16, 24, 32, 48 and 256 px, for the Windows resources
Standard library only; the same bytes every run."""

import os
import struct
import sys
import zlib

SIZES = (16, 22, 24, 32, 48, 64, 128, 256)
ICO_SIZES = (16, 24, 32, 48, 256)

OUTLINE = (24, 58, 30)
COVER_TOP = (78, 160, 86)
COVER_BOTTOM = (40, 110, 50)
SPINE = (30, 86, 40)
SPINE_LIGHT = (104, 178, 110)
PAGES = (248, 246, 234)
PAGE_LINE = (192, 220, 192)  # the window's own pale green
DIGIT = (255, 255, 255)
SHADOW = (16, 48, 20)

# The design, on a grid of 256: the book's edges, the spine's right edge, the top of
# the pages, the digit's box and stroke.
DESIGN = dict(left=28, top=14, right=228, bottom=242, outline=8, radius=22, spine=68, pages=198,
              digit=(104, 42, 196, 174), stroke=26, page_lines=3, shadow=4, round_digit=1)

# Edges chosen for the small sizes, where rounding the design would blur them.
SMALL = {
    24: dict(left=2, top=1, right=22, bottom=23, outline=1, radius=2, spine=6, pages=18,
             digit=(9, 4, 18, 15), stroke=2, page_lines=1, shadow=0, round_digit=0),
    32: dict(left=3, top=1, right=29, bottom=31, outline=1, radius=3, spine=8, pages=24,
             digit=(12, 5, 24, 20), stroke=3, page_lines=1, shadow=1, round_digit=0),
    48: dict(left=5, top=2, right=43, bottom=46, outline=2, radius=4, spine=12, pages=36,
             digit=(19, 8, 36, 30), stroke=5, page_lines=2, shadow=1, round_digit=0),
}

# 16 px, pixel by pixel. '.' transparent, 'K' outline, 'S' spine, 'H' its light edge,
# 'G' and 'g' the cover, lighter above, 'W' the digit, 'P' pages, 'L' a page edge.
ART16 = [
    "................",
    ".KKKKKKKKKKKKK..",
    ".KSHGGGGGGGGGGK.",
    ".KSHGGWWWWWGGGK.",
    ".KSHGGGGGGWWGGK.",
    ".KSHGGGGGGWWGGK.",
    ".KSHGGGWWWWGGGK.",
    ".KSHggggggWWggK.",
    ".KSHggggggWWggK.",
    ".KSHggWWWWWgggK.",
    ".KSHggggggggggK.",
    ".KSKKKKKKKKKKKK.",
    ".KSKPPPPPPPPPPK.",
    ".KSKLLLLLLLLLLK.",
    ".KKKKKKKKKKKKK..",
    "................",
]
ART16_COLOURS = {"K": OUTLINE, "S": SPINE, "H": SPINE_LIGHT, "G": COVER_TOP, "g": COVER_BOTTOM,
                 "W": DIGIT, "P": PAGES, "L": PAGE_LINE}


def geometry(size):
    """The edges for one size, in its own pixels."""
    if size in SMALL:
        return SMALL[size]
    scale = size / 256
    g = {k: round(v * scale) for k, v in DESIGN.items() if isinstance(v, int)}
    g["digit"] = tuple(round(v * scale) for v in DESIGN["digit"])
    g["outline"] = max(1, g["outline"])
    g["stroke"] = max(2, g["stroke"])
    g["page_lines"] = DESIGN["page_lines"] if size >= 64 else 2
    g["round_digit"] = size >= 64
    return g


class Canvas:
    """Premultiplied RGBA in floats; shapes are painted over what is there, their
    edges covered by 4 x 4 samples a pixel."""

    SAMPLES = 4

    def __init__(self, size):
        self.size = size
        self.pixels = [[0.0, 0.0, 0.0, 0.0] for _ in range(size * size)]

    def paint(self, inside, box, colour, alpha=1.0):
        """Paints where inside(x, y) holds, within box (x0, y0, x1, y1); colour is an
        RGB tuple or a function of y giving one."""
        n = self.SAMPLES
        x0, y0, x1, y1 = (max(0, min(self.size, int(v))) for v in box)
        for py in range(y0, y1):
            rgb = colour(py + 0.5) if callable(colour) else colour
            for px in range(x0, x1):
                hits = sum(inside(px + (i + 0.5) / n, py + (j + 0.5) / n) for i in range(n) for j in range(n))
                if not hits:
                    continue
                a = alpha * hits / (n * n)
                p = self.pixels[py * self.size + px]
                for c in range(3):
                    p[c] = rgb[c] / 255 * a + p[c] * (1 - a)
                p[3] = a + p[3] * (1 - a)

    def rect(self, x0, y0, x1, y1, colour, alpha=1.0, radius=0, round_left=True):
        def inside(x, y):
            if not (x0 <= x < x1 and y0 <= y < y1):
                return False
            if radius <= 0:
                return True
            # The corners on the right are rounded, and on the left where asked.
            cx = x1 - radius if x > x1 - radius else (x0 + radius if round_left and x < x0 + radius else None)
            cy = y1 - radius if y > y1 - radius else (y0 + radius if y < y0 + radius else None)
            if cx is None or cy is None:
                return True
            return (x - cx) ** 2 + (y - cy) ** 2 <= radius * radius
        self.paint(inside, (x0, y0, x1, y1), colour, alpha)

    def rgba(self):
        out = bytearray()
        for r, g, b, a in self.pixels:
            if a <= 0:
                out += b"\0\0\0\0"
            else:
                out += bytes(min(255, round(v / a * 255)) for v in (r, g, b)) + bytes((round(a * 255),))
        return bytes(out)


def gradient(top, bottom, y0, y1):
    def colour(y):
        t = min(1.0, max(0.0, (y - y0) / max(1, y1 - y0)))
        return tuple(round(a + (b - a) * t) for a, b in zip(top, bottom))
    return colour


def digit_bars(g):
    """The "3" as bars: top, middle and bottom up to the stem, then the stem on the
    right, whose outer corners are rounded where there are pixels enough (the last
    value of each bar is its corner radius)."""
    x0, y0, x1, y1 = g["digit"]
    w = g["stroke"]
    middle = (y0 + y1 - w) // 2
    inset = round((x1 - x0) * 0.35)
    stem = x1 - w
    radius = w if g["round_digit"] else 0
    return [(x0, y0, stem, y0 + w, 0), (x0 + inset, middle, stem, middle + w, 0), (x0, y1 - w, stem, y1, 0),
            (stem, y0, x1, y1, radius)]


def draw(size):
    if size == 16:
        return bytes(b for row in ART16 for ch in row
                     for b in ((0, 0, 0, 0) if ch == "." else ART16_COLOURS[ch] + (255,)))
    g = geometry(size)
    c = Canvas(size)
    o, r = g["outline"], g["radius"]
    left, top, right, bottom = g["left"], g["top"], g["right"], g["bottom"]
    c.rect(left, top, right, bottom, OUTLINE, radius=r, round_left=False)
    # The cover, lighter towards the top, and the spine at its left.
    c.rect(left + o, top + o, right - o, g["pages"], gradient(COVER_TOP, COVER_BOTTOM, top, g["pages"]),
           radius=max(0, r - o), round_left=False)
    c.rect(left + o, top + o, g["spine"], bottom - o, SPINE)
    c.rect(g["spine"] - max(1, o // 2) - o, top + o, g["spine"] - o, g["pages"], SPINE_LIGHT)
    c.rect(g["spine"] - o, top + o, g["spine"], bottom - o, OUTLINE)
    # The pages below the cover, their edges drawn as lines.
    c.rect(g["spine"], g["pages"], right - o, g["pages"] + o, OUTLINE)
    c.rect(g["spine"], g["pages"] + o, right - o, bottom - o, PAGES, radius=max(0, r - o), round_left=False)
    rows = bottom - o - g["pages"] - o
    for i in range(1, g["page_lines"] + 1):
        y = g["pages"] + o + round(i * rows / (g["page_lines"] + 1))
        c.rect(g["spine"] + 1, y, right - o - 1, y + max(1, o // 2), PAGE_LINE)
    s = g["shadow"]
    if s:
        for x0, y0, x1, y1, radius in digit_bars(g):
            c.rect(x0 + s, y0 + s, x1 + s, y1 + s, SHADOW, alpha=0.3, radius=radius, round_left=False)
    for x0, y0, x1, y1, radius in digit_bars(g):
        c.rect(x0, y0, x1, y1, DIGIT, radius=radius, round_left=False)
    return c.rgba()


def png(size, rgba):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
    stride = size * 4
    raw = b"".join(b"\0" + rgba[y * stride:(y + 1) * stride] for y in range(size))
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def bmp(size, rgba):
    """An icon image as Windows stores it: 32-bit BGRA rows bottom-up, then the
    transparency mask that programs older than alpha read."""
    rows = [rgba[y * size * 4:(y + 1) * size * 4] for y in range(size)]
    xor = b"".join(bytes(b for i in range(0, len(row), 4) for b in (row[i + 2], row[i + 1], row[i], row[i + 3]))
                   for row in reversed(rows))
    mask_stride = (size + 31) // 32 * 4
    mask = b""
    for row in reversed(rows):
        bits = bytearray(mask_stride)
        for x in range(size):
            if row[x * 4 + 3] == 0:
                bits[x // 8] |= 0x80 >> (x % 8)
        mask += bytes(bits)
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0, len(xor) + len(mask), 0, 0, 0, 0)
    return header + xor + mask


def ico(images):
    """An icon file; the 256 px image is kept as PNG, as Windows Vista and later read it."""
    entries = [(size, png(size, rgba) if size >= 256 else bmp(size, rgba)) for size, rgba in images]
    out = struct.pack("<HHH", 0, 1, len(entries))
    offset = 6 + 16 * len(entries)
    for size, data in entries:
        out += struct.pack("<BBBBHHII", size % 256, size % 256, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
    return out + b"".join(data for _, data in entries)


def svg():
    g = DESIGN
    o, r = g["outline"], g["radius"]

    def path(x0, y0, x1, y1, radius):
        """A rectangle rounded on its right."""
        return (f"M{x0},{y0} H{x1 - radius} A{radius},{radius} 0 0 1 {x1},{y0 + radius} "
                f"V{y1 - radius} A{radius},{radius} 0 0 1 {x1 - radius},{y1} H{x0} Z")

    def hexcolour(rgb):
        return "#%02x%02x%02x" % rgb

    bars = digit_bars(g)
    rows = g["bottom"] - o - g["pages"] - o
    lines = [g["pages"] + o + round(i * rows / (g["page_lines"] + 1)) for i in range(1, g["page_lines"] + 1)]
    parts = [
        '<svg xmlns="http://www.w3.org/2000/svg" width="256" height="256" viewBox="0 0 256 256">',
        "  <title>Том 3</title>",
        "  <defs>",
        f'    <linearGradient id="cover" x1="0" y1="{g["top"]}" x2="0" y2="{g["pages"]}" gradientUnits="userSpaceOnUse">',
        f'      <stop offset="0" stop-color="{hexcolour(COVER_TOP)}"/>',
        f'      <stop offset="1" stop-color="{hexcolour(COVER_BOTTOM)}"/>',
        "    </linearGradient>",
        "  </defs>",
        f'  <path d="{path(g["left"], g["top"], g["right"], g["bottom"], r)}" fill="{hexcolour(OUTLINE)}"/>',
        f'  <path d="{path(g["left"] + o, g["top"] + o, g["right"] - o, g["pages"], r - o)}" fill="url(#cover)"/>',
        f'  <rect x="{g["left"] + o}" y="{g["top"] + o}" width="{g["spine"] - g["left"] - o}" '
        f'height="{g["bottom"] - g["top"] - 2 * o}" fill="{hexcolour(SPINE)}"/>',
        f'  <rect x="{g["spine"] - o - o // 2}" y="{g["top"] + o}" width="{o // 2}" '
        f'height="{g["pages"] - g["top"] - o}" fill="{hexcolour(SPINE_LIGHT)}"/>',
        f'  <rect x="{g["spine"] - o}" y="{g["top"] + o}" width="{o}" height="{g["bottom"] - g["top"] - 2 * o}" '
        f'fill="{hexcolour(OUTLINE)}"/>',
        f'  <rect x="{g["spine"]}" y="{g["pages"]}" width="{g["right"] - o - g["spine"]}" height="{o}" '
        f'fill="{hexcolour(OUTLINE)}"/>',
        f'  <path d="{path(g["spine"], g["pages"] + o, g["right"] - o, g["bottom"] - o, r - o)}" '
        f'fill="{hexcolour(PAGES)}"/>',
    ]
    for y in lines:
        parts.append(f'  <rect x="{g["spine"] + 1}" y="{y}" width="{g["right"] - o - g["spine"] - 2}" '
                     f'height="{o // 2}" fill="{hexcolour(PAGE_LINE)}"/>')
    s = g["shadow"]
    for colour, offset, extra in ((SHADOW, s, ' fill-opacity="0.3"'), (DIGIT, 0, "")):
        for x0, y0, x1, y1, radius in bars:
            parts.append(f'  <path d="{path(x0 + offset, y0 + offset, x1 + offset, y1 + offset, radius)}" '
                         f'fill="{hexcolour(colour)}"{extra}/>')
    parts.append("</svg>")
    return "\n".join(parts) + "\n"


def main():
    here = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.abspath(__file__))
    icons = os.path.join(here, "icons")
    os.makedirs(icons, exist_ok=True)
    drawn = {size: draw(size) for size in SIZES}
    for size, rgba in drawn.items():
        with open(os.path.join(icons, f"tom3-{size}.png"), "wb") as f:
            f.write(png(size, rgba))
    with open(os.path.join(icons, "tom3.svg"), "w", encoding="utf-8") as f:
        f.write(svg())
    with open(os.path.join(here, "tom3.ico"), "wb") as f:
        f.write(ico([(size, drawn[size]) for size in ICO_SIZES]))


if __name__ == "__main__":
    main()
