"""Opens the sample volume in an office suite, as a reader of the volume might:
every chapter must come out as the one table it is, with the rows the writer
wrote, figures right-aligned, the header row shaded and bold, no header word
broken inside itself and each column's longest value on one line.

Every chapter is written short (the writer's row count) and a few small ones
at their natural size; all are converted in two runs of the office suite, to
ODF for the structure and to PDF for the lines it sets."""

import collections
import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest
import xml.etree.ElementTree as ET
import zipfile

WRITER = sys.argv.pop(1) if len(sys.argv) > 1 else os.path.join(
    os.path.dirname(__file__), "..", "..", "tools", "volume", "makevolume.py")
sys.path.insert(0, os.path.dirname(os.path.abspath(WRITER)))

import chapters  # noqa: E402
import rtfwriter  # noqa: E402

SHORT_ROWS = 12
# Natural size, small enough to convert in a second or two: Cyrillic and English tables.
NATURAL = ("III", "XIX", "XXIV")
HEADER_SHADE = "#e6e6e6"
# Figures as the chapters write them: 243494, 243 494 (no-break space), 1,5, 0.25.
FIGURE_RE = re.compile(r"^\d[\d\u00a0,.]*$")
CONVERT_TIMEOUT = 600

NS = {
    "office": "urn:oasis:names:tc:opendocument:xmlns:office:1.0",
    "style": "urn:oasis:names:tc:opendocument:xmlns:style:1.0",
    "table": "urn:oasis:names:tc:opendocument:xmlns:table:1.0",
    "text": "urn:oasis:names:tc:opendocument:xmlns:text:1.0",
    "fo": "urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0",
    "xhtml": "http://www.w3.org/1999/xhtml",
}


def _q(name):
    prefix, local = name.split(":")
    return "{%s}%s" % (NS[prefix], local)


def convert(files, target, outdir, profile):
    # A private profile: parallel test runs must not share one office-suite instance.
    subprocess.run(["soffice", "-env:UserInstallation=file://" + profile, "--headless",
                    "--convert-to", target, "--outdir", outdir] + files,
                   check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                   timeout=CONVERT_TIMEOUT)


class OdfTable:
    """The tables of an ODF text document, each as rows of cells with their
    text, paragraph alignment, boldness and background."""

    def __init__(self, fileName):
        with zipfile.ZipFile(fileName) as odf:
            root = ET.fromstring(odf.read("content.xml"))
        self.styles = {}
        for style in root.iter(_q("style:style")):
            props = {}
            for child in style:
                props.update({k.split("}")[1]: v for k, v in child.attrib.items()})
            props["parent"] = style.get(_q("style:parent-style-name"))
            self.styles[style.get(_q("style:name"))] = props
        body = root.find(_q("office:body"))
        self.tables = [self._rows(t) for t in body.iter(_q("table:table"))]

    def _style(self, name, key):
        while name in self.styles:
            if key in self.styles[name]:
                return self.styles[name][key]
            name = self.styles[name]["parent"]
        return None

    def _rows(self, table):
        rows = []
        for row in table.iter(_q("table:table-row")):
            cells = []
            for cell in row.findall(_q("table:table-cell")):
                paragraphs = cell.findall(_q("text:p"))
                spans = [s for p in paragraphs for s in p.iter(_q("text:span"))]
                cells.append({
                    "text": "\n".join(self._text(p) for p in paragraphs),
                    "align": self._style(paragraphs[0].get(_q("text:style-name")), "text-align"),
                    "bold": bool(spans) and all(
                        self._style(s.get(_q("text:style-name")), "font-weight") == "bold" for s in spans),
                    "background": self._style(cell.get(_q("table:style-name")), "background-color"),
                })
            rows.append(cells)
        return rows

    @staticmethod
    def _text(element):
        parts = [element.text or ""]
        for child in element:
            if child.tag == _q("text:s"):
                parts.append(" " * int(child.get(_q("text:c"), "1")))
            elif child.tag == _q("text:tab"):
                parts.append("\t")
            else:
                parts.append(OdfTable._text(child))
            parts.append(child.tail or "")
        return "".join(parts)


def pdf_pages(fileName):
    """Each page's lines as the PDF sets them: lists of (word, xMin, yMin)."""
    xml = subprocess.run(["pdftotext", "-bbox-layout", fileName, "-"], check=True,
                         capture_output=True).stdout
    root = ET.fromstring(xml)
    pages = []
    for page in root.iter(_q("xhtml:page")):
        pages.append([[(w.text or "", float(w.get("xMin")), float(w.get("yMin")))
                       for w in line.iter(_q("xhtml:word"))]
                      for line in page.iter(_q("xhtml:line"))])
    return pages


class OfficeSuiteTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.temp = tempfile.TemporaryDirectory()
        folder = os.path.join(cls.temp.name, "rtf")
        os.makedirs(folder)
        cls.chapters = {"da": chapters.priming()}
        for numeral in chapters.NUMERALS:
            cls.chapters[numeral] = chapters.build(numeral, SHORT_ROWS)
        for numeral in NATURAL:
            cls.chapters[numeral + "-natural"] = chapters.build(numeral)
        files = []
        for name, chapter in cls.chapters.items():
            files.append(os.path.join(folder, name + ".rtf"))
            rtfwriter.write_chapter(chapter, files[-1])
        profile = os.path.join(cls.temp.name, "profile")
        for target in ("odt", "pdf"):
            convert(files, target, os.path.join(cls.temp.name, target), profile)

    @classmethod
    def tearDownClass(cls):
        cls.temp.cleanup()

    def converted(self, name, ext):
        return os.path.join(self.temp.name, ext, name + "." + ext)

    def test_every_chapter_is_its_table(self):
        for name, chapter in self.chapters.items():
            with self.subTest(name):
                tables = OdfTable(self.converted(name, "odt")).tables
                self.assertEqual(len(tables), 1, "tables the office suite sees")
                rows = tables[0]
                self.assertEqual(len(rows), len(chapter.rows) + 1, "rows the office suite sees")
                self.assertEqual([c["text"] for c in rows[0]], chapter.columns)
                for cells, row in zip(rows[1:], chapter.rows):
                    self.assertEqual([c["text"] for c in cells], [str(v) for v in row])

    def test_figures_right_words_left_header_set_apart(self):
        # The office suite reads no header-row mark from RTF, so the header row is
        # known here by its look: shaded and bold, the body rows neither.
        for name, chapter in self.chapters.items():
            with self.subTest(name):
                rows = OdfTable(self.converted(name, "odt")).tables[0]
                numeric = [all(FIGURE_RE.match(str(r[i])) for r in chapter.rows)
                           for i in range(len(chapter.columns))]
                for r, cells in enumerate(rows):
                    for column, cell in enumerate(cells):
                        self.assertEqual(cell["align"] == "end", numeric[column],
                                         "row %d column %d is aligned %s" % (r, column, cell["align"]))
                        self.assertEqual(cell["bold"], r == 0, "row %d column %d bold" % (r, column))
                        self.assertEqual(cell["background"] == HEADER_SHADE, r == 0,
                                         "row %d column %d shading" % (r, column))
                self.assertTrue(any(numeric), "a table of figures has a column of figures")

    def test_header_words_whole_and_widest_values_on_one_line(self):
        for name, chapter in self.chapters.items():
            with self.subTest(name):
                pages = pdf_pages(self.converted(name, "pdf"))
                words = [w for line in pages[0] for w in line]
                first = chapter.columns[0]
                # The header row runs from its first cell's word (the last capitalised
                # match: the explanation comes before it, the body is lower case) down
                # to the first body row's first word.
                top = max((w for w in words if w[0] == first), key=lambda w: w[2])
                below = str(chapter.rows[0][0]).split(" ")[0]
                bottom = min(w[2] for w in words if w[0] == below and w[2] > top[2] + 1)
                band = [w[0] for w in words if top[2] - 1 <= w[2] < bottom - 1]
                expected = [word for header in chapter.columns for word in header.split(" ")]
                self.assertEqual(collections.Counter(band), collections.Counter(expected),
                                 "header row as set: %s" % band)

                lines = [[w[0] for w in line] for page in pages for line in page]
                for column in range(len(chapter.columns)):
                    longest = max((str(r[column]) for r in chapter.rows), key=len).split(" ")
                    self.assertTrue(any(line[i:i + len(longest)] == longest
                                        for line in lines for i in range(len(line))),
                                    "column %d: %r on one line" % (column, " ".join(longest)))


if __name__ == "__main__":
    if not (shutil.which("soffice") and shutil.which("pdftotext")):
        print("the office suite (soffice) or pdftotext is not installed")
        sys.exit(77)
    unittest.main()
