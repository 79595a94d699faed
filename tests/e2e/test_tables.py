"""A long table read in a real window: the header row stays, a found row comes up
below it, numbers and paragraphs are taken whole, cells are copied as a table."""

import os
import re
import shutil
import subprocess
import tempfile
import time
import unittest
import zipfile

from e2e import GREEN, AppTestCase, wait_until
from test_contents import BUTTON4, EDIT2, ContentsWindow, dark, write_volume

XXI = 20
ROWS = 400
NEEDLE = 300
YELLOW = (255, 255, 0)
TITLE = "Частотный словарь"
# The text begins below the band of the search button, the lowest control over it.
TEXT_TOP = 62 + 18


def rtf_text(text):
    return "".join(c if ord(c) < 128 else "\\u%d?" % (ord(c) if ord(c) < 32768 else ord(c) - 65536) for c in text)


def ipm(i):
    return "5203,4" if i == 0 else "%d,%d" % (1000 + i, i % 10)


def chapter(tail=60):
    """A title with space before it, a table whose yellow header row is marked as
    such, rows "слово<i>" | ipm | i (a row "needle" far down), and tail paragraphs."""
    borders = r"\clbrdrt\brdrs\clbrdrl\brdrs\clbrdrb\brdrs\clbrdrr\brdrs"
    edges = (3000, 5000, 7000)
    head = r"\trowd\trhdr\trgaph108" + "".join(borders + r"\clcbpat1\cellx%d" % x for x in edges)
    body = r"\trowd\trgaph108" + "".join(borders + r"\cellx%d" % x for x in edges)
    out = [r"{\rtf1\ansi\ansicpg1251\deff0{\fonttbl{\f0\fswiss\fcharset204 Arial;}}{\colortbl;\red255\green255\blue0;}",
           r"\pard\sb480\fs28 " + rtf_text(TITLE) + r"\par",
           head + r"\pard\intbl\fs28 lemma\cell\qr ipm\cell\qr LL\cell\row"]
    for i in range(ROWS):
        word = "needle" if i == NEEDLE else rtf_text("слово%d" % i)
        out.append(body + r"\pard\intbl\fs28 %s\cell\qr %s\cell\qr %d\cell\row" % (word, ipm(i), i))
    out += [r"\pard\fs28 " + rtf_text("конец %d" % i) + r"\par" for i in range(tail)]
    out.append("}")
    return "\n".join(out).encode("ascii")


def highlighted(pixel):
    r, g, b = pixel
    return b > r + 60 and b > g + 20


class TablesTest(ContentsWindow, AppTestCase):
    def open_chapter(self):
        write_volume(self.workdir, chapters={})
        with open(os.path.join(self.workdir, "CHAPTERS", "tableXXI.rtf"), "wb") as f:
            f.write(chapter())
        self.window = self.start()
        self.open_contents()
        self.click_line(1 + XXI)
        self.assertTrue(wait_until(lambda: self.display.window_name(self.window) == "", timeout=5))
        self.assertTrue(wait_until(lambda: self.client_pixel(600, 900) == GREEN, timeout=5))
        time.sleep(0.3)
        _, _, self.width, self.height = self.display.geometry(self.window)

    # What the screen shows, in client coordinates -----------------------------

    def rows_where(self, test, x0=12, x1=150, shot=None):
        left, top, _, _ = self.display.geometry(self.window)
        shot = shot or self.display.pixels()
        return [y for y in range(0, self.height - 4)
                if any(test(self.display.pixel(left + x, top + y, shot)) for x in range(x0, x1, 2))]

    @staticmethod
    def bands(rows, min_height=6):
        """Runs of consecutive rows as (top, bottom), those shorter than min_height left out."""
        out = []
        for y in rows:
            if out and y == out[-1][1] + 1:
                out[-1][1] = y
            else:
                out.append([y, y])
        return [(a, b) for a, b in out if b - a + 1 >= min_height]

    def text_bands(self, shot=None, x0=12, x1=150):
        # Table borders are one or two pixels high: only letters make bands this high.
        return self.bands(self.rows_where(dark, x0, x1, shot))

    def yellow(self, shot=None):
        return self.bands(self.rows_where(lambda p: p == YELLOW, shot=shot), 3)

    def copied(self):
        self.display.key("ctrl+c")
        return self.display.clipboard().decode("utf-8")

    # Tests ---------------------------------------------------------------------

    def test_header_row_stays_at_the_top_until_its_table_ends(self):
        self.open_chapter()
        header = self.yellow()
        self.assertEqual(len(header), 1, self.shot("tables-start"))
        self.assertGreater(header[0][0], 30, "the title comes first")
        self.client_click((400, header[0][1] + 10))
        for _ in range(4):
            self.display.key("Next")
        shot = self.display.pixels()
        path = self.shot("tables-pinned")
        pinned = self.yellow(shot)
        self.assertTrue(pinned and TEXT_TOP <= pinned[0][0] <= TEXT_TOP + 8, path)
        # The header's words are on it, and rows go on right below it.
        self.assertTrue([b for b in self.text_bands(shot) if pinned[0][0] <= b[0] and b[1] <= pinned[0][1] + 1], path)
        self.assertTrue([b for b in self.text_bands(shot) if b[0] > pinned[0][1] + 2], path)
        # At the end of the text the table is gone above, and its header with it.
        self.display.key("ctrl+End")
        path = self.shot("tables-end")
        self.assertEqual(self.yellow(), [], path)

    def test_a_found_row_comes_up_below_the_header(self):
        self.open_chapter()
        self.client_click(EDIT2)
        self.display.type_text("needle")
        self.client_click(BUTTON4)
        self.assertTrue(self.no_dialog(0.5))
        shot = self.display.pixels()
        path = self.shot("tables-found")
        found = self.bands(self.rows_where(highlighted, 12, 150, shot), 3)
        pinned = self.yellow(shot)
        self.assertEqual(len(found), 1, path)
        self.assertTrue(pinned and TEXT_TOP <= pinned[0][0] <= TEXT_TOP + 8, path)
        self.assertGreater(found[0][0], pinned[0][1] + 20, "a few rows of context under the header: " + path)
        self.assertLess(found[0][1], self.height / 3, "in the upper part of the view: " + path)

    def test_ctrl_home_shows_the_space_above_the_title(self):
        self.open_chapter()
        title = self.text_bands()[0]
        self.assertGreater(title[0], 30, self.shot("tables-title"))
        self.client_click((400, self.yellow()[0][1] + 10))
        self.display.key("ctrl+End")
        self.display.key("ctrl+Home")
        path = self.shot("tables-home")
        self.assertEqual(self.text_bands()[0], title, path)

    def test_numbers_paragraphs_and_cells_are_selected_as_in_a_table(self):
        self.open_chapter()
        header = self.yellow()[0]
        bands = [b for b in self.text_bands() if b[0] > header[1]]
        row = [(a + b) // 2 for a, b in bands[:3]]
        # A double click on a number with a decimal comma takes the whole number.
        self.client_click((310, row[0]), repeat=2)
        self.assertEqual(self.copied(), "5203,4", self.shot("tables-number"))
        # Three clicks take the paragraph.
        title = self.text_bands()[0]
        self.client_click((60, (title[0] + title[1]) // 2), repeat=3)
        self.assertEqual(self.copied(), TITLE)
        # A click and a Shift+click across rows take whole cells, shown as a band.
        self.client_click((40, row[0]))
        left, top, _, _ = self.display.geometry(self.window)
        self.display.shift_click(left + 420, top + row[2])
        shot = self.display.pixels()
        path = self.shot("tables-cells")
        for y in row:
            self.assertTrue(highlighted(self.client_pixel(180, y, shot)), "cell 1, right of its word: " + path)
            self.assertTrue(highlighted(self.client_pixel(215, y, shot)), "cell 2, left of its number: " + path)
        self.assertFalse(highlighted(self.client_pixel(600, row[1], shot)), "outside the table: " + path)
        lines = ["слово%d\t%s\t%d" % (i, ipm(i), i) for i in range(3)]
        self.assertEqual(self.copied(), "\n".join(lines))
        targets = self.display.clipboard("TARGETS").decode()
        self.assertIn("text/html", targets)
        self.assertIn("text/rtf", targets)
        self.check_table_pastes(self.display.clipboard("text/html"), self.display.clipboard("text/rtf"), lines)

    def check_table_pastes(self, html, rtf, lines):
        """What a word processor and a spreadsheet make of the clipboard's HTML and RTF."""
        self.assertIn(b"<table", html)
        self.assertTrue(rtf.startswith(b"{\\rtf1"), rtf[:40])
        if not shutil.which("soffice"):
            self.skipTest("soffice is not installed")
        work = tempfile.mkdtemp(prefix="tom3-paste-")
        self.addCleanup(shutil.rmtree, work, True)
        with open(os.path.join(work, "clip.rtf"), "wb") as f:
            f.write(rtf)
        with open(os.path.join(work, "clip.html"), "wb") as f:
            f.write(html)
        profile = "-env:UserInstallation=file://" + os.path.join(work, "profile")
        expected = [line.split("\t") for line in lines]

        def convert(name, *args):
            out = os.path.join(work, "out")
            subprocess.run(["soffice", profile, "--headless", *args, "--outdir", out, os.path.join(work, name)],
                           capture_output=True, timeout=180, check=True)
            return out

        def table_of(odt):
            with zipfile.ZipFile(odt) as z:
                content = z.read("content.xml").decode("utf-8")
            rows = re.findall(r"<table:table-row.*?</table:table-row>", content, re.S)
            return [[re.sub(r"<[^>]+>", "", c) for c in re.findall(r"<table:table-cell.*?</table:table-cell>", r, re.S)]
                    for r in rows]

        # The word processor reads both the RTF and the HTML as a table of those rows and cells.
        out = convert("clip.rtf", "--convert-to", "odt")
        self.assertEqual(table_of(os.path.join(out, "clip.odt")), expected)
        os.remove(os.path.join(out, "clip.odt"))
        out = convert("clip.html", "--infilter=HTML (StarWriter)", "--convert-to", "odt")
        self.assertEqual(table_of(os.path.join(out, "clip.odt")), expected)
        # The spreadsheet, where it is installed, reads the HTML into cells.
        if os.path.exists("/usr/lib/libreoffice/program/libsclo.so"):
            out = convert("clip.html", "--infilter=calc_HTML_WebQuery", "--convert-to", "csv:Text - txt - csv (StarCalc):9,34,76")
            with open(os.path.join(out, "clip.csv"), encoding="utf-8") as f:
                sheet = [[c.strip('"') for c in line.rstrip("\n").split("\t")] for line in f if line.strip()]
            self.assertEqual(sheet, expected)

    def test_a_screen_reader_hears_the_table(self):
        """Through AT-SPI, as a screen reader asks: the table, its size, a cell, its header."""
        launcher = "/usr/libexec/at-spi-bus-launcher"
        if not (os.path.exists(launcher) and shutil.which("dbus-daemon") and shutil.which("gdbus")):
            self.skipTest("no AT-SPI bus here")
        env = self.display.env
        bus = subprocess.Popen(["dbus-daemon", "--session", "--nofork", "--print-address=1"], env=env,
                               stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        self.addCleanup(self.end_process, bus)
        env["DBUS_SESSION_BUS_ADDRESS"] = bus.stdout.readline().strip()
        spi = subprocess.Popen([launcher, "--launch-immediately"], env=env, stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL)
        self.addCleanup(self.end_process, spi)
        env["QT_LINUX_ACCESSIBILITY_ALWAYS_ON"] = "1"
        address = wait_until(lambda: re.search(r"'(unix:[^']*)'", self.display.run(
            "gdbus", "call", "--session", "--dest", "org.a11y.Bus", "--object-path", "/org/a11y/bus",
            "--method", "org.a11y.Bus.GetAddress")), timeout=10)
        self.assertTrue(address, "the accessibility bus did not start")
        address = address.group(1)

        def call(node, method, *args):
            return self.display.run("gdbus", "call", "--address", address, "--dest", node[0], "--object-path",
                                    node[1], "--method", method, *args)

        def prop(node, interface, name):
            return call(node, "org.freedesktop.DBus.Properties.Get", interface, name)

        # gdbus names the type of the first object path of a list only.
        reference = r"\('([^']+)', (?:objectpath )?'([^']+)'\)"

        def children(node):
            return re.findall(reference, call(node, "org.a11y.atspi.Accessible.GetChildren"))

        self.open_chapter()
        table_role, queue, table = 55, children(("org.a11y.atspi.Registry", "/org/a11y/atspi/accessible/root")), None
        for _ in range(400):  # the window's widgets, breadth first, until a table
            if not queue:
                break
            node = queue.pop(0)
            role = re.search(r"uint32 (\d+)", call(node, "org.a11y.atspi.Accessible.GetRole"))
            if role and int(role.group(1)) == table_role:
                table = node
                break
            queue += children(node)
        self.assertTrue(table, "no table among the window's accessible objects")
        self.assertIn("<%d>" % (ROWS + 1), prop(table, "org.a11y.atspi.Table", "NRows"))
        self.assertIn("<3>", prop(table, "org.a11y.atspi.Table", "NColumns"))
        cell = wait_until(lambda: re.search(reference, call(table, "org.a11y.atspi.Table.GetAccessibleAt", "1", "1")),
                          timeout=5)
        self.assertTrue(cell, "no cell at row 1, column 1")
        self.assertIn("'5203,4'", prop(cell.groups(), "org.a11y.atspi.Accessible", "Name"))
        self.assertIn("'ipm'", call(table, "org.a11y.atspi.Table.GetColumnDescription", "1"))
        # A click in the cell puts the caret there: the cell is the focused one.
        header = self.yellow()[0]
        row = [b for b in self.text_bands() if b[0] > header[1]][0]
        self.client_click((250, (row[0] + row[1]) // 2))
        focused = 1 << 12  # STATE_FOCUSED in the first word of the state set

        def state(node):
            found = re.search(r"\[(?:uint32 )?(\d+)", call(node, "org.a11y.atspi.Accessible.GetState"))
            return int(found.group(1)) if found else 0

        self.assertTrue(wait_until(lambda: state(cell.groups()) & focused, timeout=5), self.shot("tables-focused-cell"))
        other = wait_until(lambda: re.search(reference, call(table, "org.a11y.atspi.Table.GetAccessibleAt", "2", "1")),
                           timeout=5)
        self.assertTrue(other)
        self.assertFalse(state(other.groups()) & focused)

    @staticmethod
    def end_process(process):
        if process.poll() is None:
            process.terminate()
            process.wait(5)

    def test_keys_zoom_as_the_wheel_does(self):
        self.open_chapter()
        title = self.text_bands()[0]
        self.client_click((400, self.yellow()[0][1] + 10))
        self.display.key("ctrl+plus")
        self.display.key("ctrl+plus")
        path = self.shot("tables-zoomed")
        bigger = self.text_bands()[0]
        self.assertGreater(bigger[1] - bigger[0], title[1] - title[0], path)
        self.display.key("ctrl+0")
        self.assertEqual(self.text_bands()[0][1] - self.text_bands()[0][0], title[1] - title[0])
        self.display.key("ctrl+minus")
        smaller = self.text_bands()[0]
        self.assertLess(smaller[1] - smaller[0], title[1] - title[0], self.shot("tables-smaller"))


if __name__ == "__main__":
    unittest.main()
