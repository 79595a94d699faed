"""The icon files are what data/make_icon.py draws, and the scalable icon looks
like the largest drawn one, so that no desktop shows an outdated or a different
picture."""

import os
import shutil
import struct
import subprocess
import sys
import tempfile
import unittest
import zlib

DATA = os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, os.pardir, "data")
sys.path.insert(0, DATA)
import make_icon  # noqa: E402


class IconFilesTest(unittest.TestCase):
    def test_the_files_are_what_the_script_draws(self):
        out = tempfile.mkdtemp(prefix="tom3-icons-")
        self.addCleanup(shutil.rmtree, out, True)
        subprocess.run([sys.executable, os.path.join(DATA, "make_icon.py"), out], check=True)
        names = ["tom3.ico"] + [os.path.join("icons", f"tom3-{size}.png") for size in make_icon.SIZES]
        for name in names + [os.path.join("icons", "tom3.svg")]:
            with self.subTest(name=name):
                with open(os.path.join(out, name), "rb") as drawn, open(os.path.join(DATA, name), "rb") as kept:
                    self.assertEqual(drawn.read(), kept.read(), "run data/make_icon.py")

    def test_the_scalable_icon_looks_like_the_largest(self):
        if not shutil.which("rsvg-convert"):
            self.skipTest("rsvg-convert is not installed")
        out = tempfile.mkdtemp(prefix="tom3-svg-")
        self.addCleanup(shutil.rmtree, out, True)
        rendered = os.path.join(out, "svg.png")
        subprocess.run(["rsvg-convert", "-w", "256", "-h", "256", "-o", rendered,
                        os.path.join(DATA, "icons", "tom3.svg")], check=True)
        drawn = make_icon.draw(256)
        size, pixels = self.decode_any(rendered)
        self.assertEqual(size, (256, 256))
        differences = [abs(a - b) for a, b in zip(pixels, drawn)]
        self.assertLess(sum(differences) / len(differences), 2.0)

    @staticmethod
    def decode_any(path):
        """A PNG of 8-bit RGBA rows with any of the five filters."""
        with open(path, "rb") as f:
            data = f.read()
        at, size, chunks = 8, None, b""
        while at < len(data):
            length, kind = struct.unpack(">I4s", data[at:at + 8])
            body = data[at + 8:at + 8 + length]
            if kind == b"IHDR":
                size = struct.unpack(">II", body[:8])
                assert body[8:10] == b"\x08\x06", "not 8-bit RGBA"
            elif kind == b"IDAT":
                chunks += body
            at += 12 + length
        raw = zlib.decompress(chunks)
        width, height = size
        stride = width * 4
        out = bytearray()
        previous = bytearray(stride)
        for y in range(height):
            kind = raw[y * (stride + 1)]
            row = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
            for x in range(stride):
                a = row[x - 4] if x >= 4 else 0
                b = previous[x]
                c = previous[x - 4] if x >= 4 else 0
                if kind == 1:
                    row[x] = (row[x] + a) & 255
                elif kind == 2:
                    row[x] = (row[x] + b) & 255
                elif kind == 3:
                    row[x] = (row[x] + (a + b) // 2) & 255
                elif kind == 4:
                    p = a + b - c
                    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                    row[x] = (row[x] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
            out += row
            previous = row
        return (width, height), bytes(out)


if __name__ == "__main__":
    unittest.main()
