"""Checks the sample volume as the reader will meet it: the 26 files under their
names, RTF that a code page 1251 reader decodes to the exact contents titles,
tables whose every row is a line that starts with its word, and the same bytes
on every run."""

import hashlib
import os
import re
import subprocess
import sys
import tempfile
import unittest

WRITER = sys.argv.pop(1) if len(sys.argv) > 1 else os.path.join(
    os.path.dirname(__file__), "..", "..", "tools", "volume", "makevolume.py")
sys.path.insert(0, os.path.dirname(os.path.abspath(WRITER)))

import chapters  # noqa: E402

TOKEN_RE = re.compile(rb"\\([a-zA-Z]+)(-?\d+)? ?|\\'([0-9a-f]{2})|\\(.)|([{}])|([^\\{}\r\n]+)|[\r\n]+")
SKIPPED = {b"fonttbl", b"colortbl", b"stylesheet", b"info", b"pnseclvl", b"pntxta"}
# Columns of words; every other column holds figures.
TEXT_HEADERS = {"Слово", "Word", "Словоформа", "Жанр", "Genre", "Чаще в текстах", "Рифма",
                "Rhymes with", "Окончание", "Ending", "Связанные слова", "Linked words"}
SEARCHABLE = [n for n in chapters.NUMERALS
              if n not in ("XI", "XII", "XIII", "XIV", "XV", "XVI")]


def rtf_lines(data):
    """The text a reader shows: paragraphs and table rows as lines, cells split by tabs."""
    out = []
    line = []
    stack = [(False, 1)]
    skip, uc = stack[-1]
    pending = 0
    starting = False
    for m in TOKEN_RE.finditer(data):
        word, param, hexa, symbol, brace, text = m.groups()
        if brace == b"{":
            stack.append((skip, uc))
            starting = True
            continue
        if brace == b"}":
            skip, uc = stack.pop()
            continue
        if starting and (symbol == b"*" or word in SKIPPED):
            skip = True
        starting = False
        if skip:
            continue
        if word is not None:
            if word == b"uc":
                uc = int(param)
            elif word == b"u":
                code = int(param)
                line.append(chr(code + 0x10000 if code < 0 else code))
                pending = uc
            elif word in (b"par", b"row"):
                out.append("".join(line).rstrip("\t"))
                line = []
            elif word == b"cell":
                line.append("\t")
            elif word == b"tab":
                line.append("\t")
            continue
        if hexa is not None:
            if pending:
                pending -= 1
            else:
                line.append(bytes([int(hexa, 16)]).decode("cp1251"))
            continue
        if symbol is not None:
            if symbol in b"\\{}":
                line.append(symbol.decode())
            continue
        if text is not None:
            chunk = text.decode("ascii")
            if pending:
                drop = min(pending, len(chunk))
                chunk = chunk[drop:]
                pending -= drop
            line.append(chunk)
    if line:
        out.append("".join(line))
    return [l for l in out if l]


def row_layouts(data):
    """Each table row as (its row definition, the alignment of each cell:
    'l', 'r' or 'c', as paragraph words and \\pard leave it at the cell mark)."""
    rows = []
    cells = []
    align = "l"
    definition = b""
    depth = 0
    skipDepth = None
    for m in TOKEN_RE.finditer(data):
        word, _, _, symbol, brace, _ = m.groups()
        if brace == b"{":
            depth += 1
            continue
        if brace == b"}":
            depth -= 1
            if skipDepth is not None and depth < skipDepth:
                skipDepth = None
            continue
        if skipDepth is not None:
            continue
        if word in SKIPPED or symbol == b"*":
            skipDepth = depth
        elif word == b"trowd":
            definition = m.group(0)
        elif word in (b"trhdr", b"cellx", b"trgaph", b"trleft") and not cells:
            definition += m.group(0)
        elif word in (b"pard", b"ql"):
            align = "l"
        elif word in (b"qr", b"qc"):
            align = word.decode()[1]
        elif word == b"cell":
            cells.append(align)
        elif word == b"row":
            rows.append((definition, cells))
            cells = []
    return rows


def write_volume(folder):
    subprocess.run([sys.executable, WRITER, "--quiet", folder], check=True)
    return os.path.join(folder, "CHAPTERS")


class VolumeTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.temp = tempfile.TemporaryDirectory()
        cls.folder = write_volume(os.path.join(cls.temp.name, "a"))
        cls.lines = {}
        cls.raw = {}
        for name in os.listdir(cls.folder):
            with open(os.path.join(cls.folder, name), "rb") as f:
                cls.raw[name] = f.read()
            cls.lines[name] = rtf_lines(cls.raw[name])

    @classmethod
    def tearDownClass(cls):
        cls.temp.cleanup()

    def test_names(self):
        expected = {"da.rtf"} | {"table%s.rtf" % n for n in chapters.NUMERALS}
        self.assertEqual(set(os.listdir(self.folder)), expected)

    def test_word_processor_form(self):
        for name, data in self.raw.items():
            with self.subTest(name):
                self.assertTrue(data.startswith(b"{\\rtf1\\ansi\\ansicpg1251"))
                self.assertEqual(data.count(b"{") - data.count(b"\\{"),
                                 data.count(b"}") - data.count(b"\\}"))
                data.decode("ascii")  # 8-bit text only as \'hh escapes
                for part in (b"\\fcharset204", b"{\\info", b"{\\stylesheet", b"{\\*\\",
                             b"\\trowd", b"\\cellx", b"\\clbrdrt\\brdrs", b"\\intbl", b"\\row", b"{\\b "):
                    self.assertIn(part, data)

    def test_office_suite_form(self):
        # An office suite takes a paragraph style that says \\intbl for a table of
        # one-cell paragraphs; a word processor never writes it in a style.
        for name, data in self.raw.items():
            with self.subTest(name):
                sheet = data[data.index(b"{\\stylesheet"):data.index(b"{\\info")]
                self.assertNotIn(b"\\intbl", sheet)
                rows = row_layouts(data)
                self.assertIn(b"\\trhdr", rows[0][0])
                self.assertFalse([d for d, _ in rows[1:] if b"\\trhdr" in d], "only the header row is marked")
                self.assertIn(b"\\clcbpat7", data[:data.index(b"\\row")], "the header row is shaded")

    def test_figures_right_words_left(self):
        for name, data in self.raw.items():
            with self.subTest(name):
                rows = row_layouts(data)
                lines = [l.split("\t") for l in self.lines[name] if "\t" in l]
                headers = lines[0]
                expected = ["l" if h in TEXT_HEADERS else "r" for h in headers]
                self.assertIn("r", expected)
                for (_, cells), line in zip(rows, lines):
                    self.assertEqual(cells, expected, line)
                for column, side in enumerate(expected):
                    if side == "r":
                        for line in lines[1:]:
                            self.assertRegex(line[column], r"^\d[\d\u00a0,.]*$")

    def test_table_fits_its_page(self):
        # Cell edges within the text width (the row starts a gap left of the
        # margin); a table that needs more turns its page to landscape.
        for name, data in self.raw.items():
            with self.subTest(name):
                text = data.decode("ascii")
                width = int(re.search(r"\\paperw(\d+)", text).group(1))
                margins = sum(int(re.search(r"\\marg%s(\d+)" % side, text).group(1)) for side in "lr")
                gap = int(re.search(r"\\trgaph(\d+)", text).group(1))
                edges = [int(e) for e in re.findall(r"\\cellx(-?\d+)", text[:text.index("\\row")])]
                self.assertLessEqual(edges[-1], width - margins + gap)
                self.assertEqual("\\landscape" in text, width > int(re.search(r"\\paperh(\d+)", text).group(1)))
        self.assertIn(b"\\landscape", self.raw["tableXVII.rtf"])
        self.assertNotIn(b"\\landscape", self.raw["tableXXI.rtf"])

    def test_title_is_first_line(self):
        for numeral, title in chapters.TITLES:
            with self.subTest(numeral):
                self.assertEqual(self.lines["table%s.rtf" % numeral][0], title)
        self.assertIn("\\'92", self.raw["tableXIX.rtf"].decode("ascii"))

    def test_outside_code_page_as_unicode(self):
        self.assertIn("\u00b2", "\n".join(self.lines["tableII.rtf"]))
        self.assertRegex(self.raw["tableII.rtf"].decode("ascii"), r"\\u178\?")

    def test_rows_start_with_their_word(self):
        # A row is one line whose first cell is the word: the search finds it by "\n" + word.
        for numeral in SEARCHABLE:
            with self.subTest(numeral):
                lines = self.lines["table%s.rtf" % numeral]
                rows = [l for l in lines if "\t" in l][1:]
                self.assertGreaterEqual(len(rows), 100)
                text = "\r\n".join(lines)
                for row in rows[:: max(1, len(rows) // 50)]:
                    word = row.split("\t", 1)[0]
                    self.assertRegex(word, r"^[^\W\d_]")
                    self.assertIn("\n" + word + "\t", text)

    def test_natural_sizes(self):
        rows = {n: sum(1 for l in self.lines["table%s.rtf" % n] if "\t" in l) - 1
                for n in chapters.NUMERALS}
        self.assertGreaterEqual(rows["XXV"], 20000)
        self.assertGreaterEqual(rows["XVII"], 20000)
        self.assertEqual(rows["XVIII"], 1000)
        self.assertEqual(rows["XXI"], 1000)

    def test_same_bytes_every_run(self):
        again = write_volume(os.path.join(self.temp.name, "b"))
        for name, data in self.raw.items():
            with open(os.path.join(again, name), "rb") as f:
                self.assertEqual(hashlib.sha256(f.read()).hexdigest(),
                                 hashlib.sha256(data).hexdigest(), name)


class ScaleTest(unittest.TestCase):
    def test_rows_option(self):
        with tempfile.TemporaryDirectory() as temp:
            for numeral, rows in (("XXV", 60000), ("XIX", 3000), ("XI", 5000), ("I", 2500)):
                with self.subTest(numeral):
                    out = os.path.join(temp, numeral + ".rtf")
                    subprocess.run([sys.executable, WRITER, "--quiet", "--chapter", numeral,
                                    "--rows", str(rows), "--out", out], check=True)
                    with open(out, "rb") as f:
                        data = f.read()
                    self.assertEqual(data.count(b"\\row"), rows + 1)

    def test_bad_arguments(self):
        for args in (["--chapter", "XXVI", "--out", "x"], ["--chapter", "I", "--rows", "0", "--out", "x"],
                     ["--rows", "5"], []):
            with self.subTest(args):
                result = subprocess.run([sys.executable, WRITER] + args, capture_output=True)
                self.assertEqual(result.returncode, 2)


if __name__ == "__main__":
    unittest.main()
