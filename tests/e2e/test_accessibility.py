"""The reader as a screen reader hears it over AT-SPI, in a real window: the window,
the contents and their titles, a chapter opened with the keyboard, and the way back.

The test runs its own session bus and accessibility bus, and asks through Debian's
pyatspi as a screen reader does. Tables are walked by `TableReader`, the place for
what a screen reader asks of a table and its cells.
"""

import os
import re
import signal
import subprocess
import time
import unittest

from e2e import SOURCES, AppTestCase, wait_until
from test_contents import ContentsWindow, write_volume
from test_tables import ROWS, TITLE, chapter

XXI = 20
# The most text one event may carry when a chapter opens (the view's bound).
MAX_EVENT_TEXT = 1024
LAUNCHER = "/usr/libexec/at-spi-bus-launcher"

pyatspi = None
_bus = {}


def chapter_titles():
    with open(os.path.join(SOURCES, "content", "ChapterCatalogue.cpp"), encoding="utf-8") as source:
        titles = re.findall(r'\{QStringLiteral\("([^"]*)"\), (?:true|false)\}', source.read())
    return [re.sub(r"\\u([0-9a-fA-F]{4})", lambda m: chr(int(m.group(1), 16)), t) for t in titles]


def setUpModule():
    """A private session bus and the accessibility bus on it, for every test here."""
    global pyatspi
    if not os.path.exists(LAUNCHER):
        raise unittest.SkipTest("at-spi2-core is not installed")
    out = subprocess.run(["dbus-daemon", "--session", "--fork", "--print-address=1", "--print-pid=1"],
                         capture_output=True, text=True, timeout=20, check=True).stdout.split()
    _bus["address"], _bus["pid"] = out[0], int(out[1])
    os.environ["DBUS_SESSION_BUS_ADDRESS"] = _bus["address"]
    # In a session of its own, so that it and the bus it starts end together.
    _bus["launcher"] = subprocess.Popen([LAUNCHER, "--launch-immediately"], start_new_session=True,
                                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    asked = wait_until(lambda: subprocess.run(
        ["dbus-send", "--session", "--print-reply", "--dest=org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus.GetAddress"],
        capture_output=True, timeout=20).returncode == 0, timeout=20)
    if not asked:
        raise RuntimeError("the accessibility bus did not start")
    import pyatspi as module  # it finds the accessibility bus through the session bus set above
    pyatspi = module


def tearDownModule():
    launcher = _bus.get("launcher")
    if launcher and launcher.poll() is None:
        os.killpg(launcher.pid, signal.SIGTERM)
        launcher.wait(10)
    if "pid" in _bus:
        try:
            os.kill(_bus["pid"], signal.SIGTERM)
        except ProcessLookupError:
            pass


def fresh(accessible):
    """Asks the program again instead of the cache, as a screen reader does after events."""
    accessible.clear_cache()
    return accessible


def states(accessible):
    return set(fresh(accessible).getState().getStates())


def children(accessible):
    return [accessible[i] for i in range(fresh(accessible).childCount)]


def find(accessible, role, name=None, depth=4):
    """The first descendant with the role (and name), breadth first."""
    level = [accessible]
    for _ in range(depth):
        below = []
        for node in level:
            for child in children(node):
                if child.getRole() == role and (name is None or child.name == name):
                    return child
                below.append(child)
        level = below
    return None


class TableReader:
    """What a screen reader asks of a table in the chapter view: its size, a cell by
    row and column, and the headers over a column."""

    def __init__(self, table):
        self.table = table
        self.iface = table.queryTable()

    @property
    def rows(self):
        return self.iface.nRows

    @property
    def columns(self):
        return self.iface.nColumns

    def cell(self, row, column):
        return self.iface.getAccessibleAt(row, column)

    def column_description(self, column):
        return self.iface.getColumnDescription(column)

    def column_header(self, column):
        return self.iface.getColumnHeader(column)

    def row_header(self, row):
        return self.iface.getRowHeader(row)

    def place(self, row, column):
        """Where the cell at (row, column) is and what it spans, as (row, column, rows,
        columns): through its TableCell interface where the bridge offers one, else as
        the table tells it for the cell's index."""
        cell = self.cell(row, column)
        try:
            place = cell.queryTableCell()
        except NotImplementedError:
            index = self.iface.getIndexAt(row, column)
            _, r, c, rows, columns, _ = self.iface.getRowColumnExtentsAtIndex(index)
            return r, c, rows, columns
        r, c = place.position
        return r, c, place.rowSpan, place.columnSpan


class ScreenReaderTest(ContentsWindow, AppTestCase):
    def setUp(self):
        super().setUp()
        self.display.env["QT_LINUX_ACCESSIBILITY_ALWAYS_ON"] = "1"
        write_volume(self.workdir, chapters={})
        with open(os.path.join(self.workdir, "CHAPTERS", "tableXXI.rtf"), "wb") as f:
            f.write(chapter())
        self.events = []

    def application(self):
        def ours():
            desktop = pyatspi.Registry.getDesktop(0)
            for i in range(fresh(desktop).childCount):
                app = desktop[i]
                if app is not None and app.get_process_id() == self.app.pid:
                    return app
            return None

        app = wait_until(ours, timeout=20)
        self.assertTrue(app, "the program is not on the accessibility bus")
        return app

    def frame(self):
        frames = [c for c in children(self.application()) if c.getRole() == pyatspi.ROLE_FRAME]
        self.assertEqual(len(frames), 1, "one frame")
        return frames[0]

    def named(self, name):
        return wait_until(lambda: fresh(self.frame()).name == name, timeout=5)

    def focused_in(self, accessible):
        return [c for c in children(accessible) if pyatspi.STATE_FOCUSED in states(c)]

    def pump(self, seconds):
        """Lets pyatspi take the events that came, for a while."""
        from gi.repository import GLib
        context = GLib.MainContext.default()
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline:
            while context.iteration(False):
                pass
            time.sleep(0.02)

    def heard(self, event):
        self.events.append((event.type, event.detail1, event.detail2, len(event.any_data or "")))

    def open_by_keys(self):
        self.window = self.start()
        self.display.run("xdotool", "windowfocus", "--sync", str(self.window))
        self.display.key("space")
        self.assertTrue(self.named("ОГЛАВЛЕНИЕ"), self.shot("a11y-no-contents"))
        self.display.key(*["Down"] * (1 + XXI))
        self.display.key("Return")
        self.assertTrue(self.named(""), self.shot("a11y-not-opened"))

    def view(self):
        view = wait_until(lambda: find(self.frame(), pyatspi.ROLE_TEXT, TITLE, depth=1), timeout=5)
        self.assertTrue(view, "no text named after the chapter's title line")
        return view

    def test_the_window_the_contents_a_chapter_and_back(self):
        self.window = self.start()
        frame = self.frame()
        self.assertEqual(frame.name, "Том 3")
        start = find(frame, pyatspi.ROLE_PUSH_BUTTON, "ПЕРЕЙТИ К ОГЛАВЛЕНИЮ", depth=1)
        self.assertTrue(start)
        self.display.run("xdotool", "windowfocus", "--sync", str(self.window))
        self.assertTrue(wait_until(lambda: pyatspi.STATE_FOCUSED in states(start), timeout=5))
        self.display.key("space")
        self.assertTrue(self.named("ОГЛАВЛЕНИЕ"))
        # The contents: the root line, the 25 titles under it, and the empty root line.
        tree = find(self.frame(), pyatspi.ROLE_TREE, "Оглавление", depth=1)
        self.assertTrue(tree)
        lines = wait_until(lambda: [c.name for c in children(tree) if c.getRole() != pyatspi.ROLE_TABLE_COLUMN_HEADER]
                           if len(children(tree)) > 20 else None, timeout=5)
        self.assertEqual(lines, ["Большие таблицы"] + chapter_titles() + [""])
        # Each Down is heard as the title it lands on.
        self.display.key(*["Down"] * (1 + XXI))
        focused = wait_until(lambda: self.focused_in(tree), timeout=5)
        self.assertEqual([c.name for c in focused], [chapter_titles()[XXI]])
        # Enter opens it: the frame loses its caption, the text is named after its title
        # line and has the focus, the caret at its start.
        pyatspi.Registry.registerEventListener(self.heard, "object:text-changed")
        self.addCleanup(pyatspi.Registry.deregisterEventListener, self.heard, "object:text-changed")
        self.pump(0.5)  # the program learns that someone listens
        self.display.key("Return")
        self.assertTrue(self.named(""), self.shot("a11y-chapter"))
        view = self.view()
        self.assertTrue(wait_until(lambda: pyatspi.STATE_FOCUSED in states(view), timeout=5))
        text = view.queryText()
        self.assertEqual(text.caretOffset, 0)
        self.assertGreater(text.characterCount, 4 * MAX_EVENT_TEXT)
        self.assertEqual(text.getText(0, len(TITLE)), TITLE)
        # The controls over it, by what they show or do.
        names = {(c.getRoleName(), c.name) for c in children(self.frame()) if pyatspi.STATE_SHOWING in states(c)}
        for control in [("text", "Поиск по началу строки"), ("push button", "Вернуться в оглавление"),
                        ("push button", "ИСКАТЬ")]:
            self.assertIn(control, names)
        # Opening told of the new text in events of bounded size.
        self.pump(1.0)
        self.assertTrue(self.events, "no text event was heard")
        self.assertLessEqual(max(e[3] for e in self.events), MAX_EVENT_TEXT, self.events)
        self.assertLessEqual(max(e[2] for e in self.events), MAX_EVENT_TEXT, self.events)
        # Tab to the back button, Space: the contents again, on the title that was opened.
        self.display.key("Tab")
        back = find(self.frame(), pyatspi.ROLE_PUSH_BUTTON, "Вернуться в оглавление", depth=1)
        self.assertTrue(wait_until(lambda: pyatspi.STATE_FOCUSED in states(back), timeout=5))
        self.display.key("space")
        self.assertTrue(self.named("ОГЛАВЛЕНИЕ"))
        self.assertTrue(wait_until(lambda: pyatspi.STATE_FOCUSED in states(tree), timeout=5))
        self.assertEqual([c.name for c in self.focused_in(tree)], [chapter_titles()[XXI]])
        self.assertIsNone(find(self.frame(), pyatspi.ROLE_TEXT, TITLE, depth=1))

    def test_a_table_in_the_chapter(self):
        self.open_by_keys()
        table = wait_until(lambda: find(self.view(), pyatspi.ROLE_TABLE, depth=1), timeout=5)
        self.assertTrue(table, "no table in the chapter view")
        reader = TableReader(table)
        self.assertEqual((reader.rows, reader.columns), (ROWS + 1, 3))
        self.assertEqual(reader.cell(1, 1).name, "5203,4")
        self.assertEqual(reader.column_description(1), "ipm")
        # Named by the title above it; the header row heads its columns.
        self.assertEqual(table.name, TITLE)
        header = reader.column_header(1)
        self.assertTrue(header, "no column header")
        self.assertEqual((header.name, header.getRole()), ("ipm", pyatspi.ROLE_TABLE_COLUMN_HEADER))
        self.assertEqual(reader.cell(0, 2).getRole(), pyatspi.ROLE_TABLE_COLUMN_HEADER)
        self.assertEqual(reader.cell(5, 2).getRole(), pyatspi.ROLE_TABLE_CELL)
        self.assertEqual(reader.place(5, 2), (5, 2, 1, 1))
        # Down from the title into the table and on: the caret is heard moving, and each
        # cell it enters is heard taking the focus.
        heard = []

        def focused(event):
            if event.detail1 == 1:
                heard.append(event.source.name)

        pyatspi.Registry.registerEventListener(focused, "object:state-changed:focused")
        self.addCleanup(pyatspi.Registry.deregisterEventListener, focused, "object:state-changed:focused")
        pyatspi.Registry.registerEventListener(self.heard, "object:text-caret-moved")
        self.addCleanup(pyatspi.Registry.deregisterEventListener, self.heard, "object:text-caret-moved")
        self.pump(0.5)
        self.display.key("Down")
        self.display.key("Down")
        self.pump(1.0)
        text = self.view().queryText()
        self.assertEqual(text.caretOffset, text.getText(0, -1).index("слово0"))
        self.assertTrue([e for e in self.events if e[0] == "object:text-caret-moved"], self.events)
        self.assertEqual(heard[-2:], ["lemma", "слово0"], heard)

    @staticmethod
    def attribute_run(text, offset):
        """The attributes of the run at offset as a dict, and the run's ends."""
        attributes, start, end = text.getAttributeRun(offset, False)
        return dict(a.split(":", 1) for a in attributes), start, end

    def test_the_looks_of_a_bold_run(self):
        with open(os.path.join(self.workdir, "CHAPTERS", "tableXXI.rtf"), "wb") as f:
            f.write(chapter().replace(b"\\intbl\\fs28 lemma\\cell", b"\\intbl\\fs28 {\\b lemma}\\cell"))
        self.open_by_keys()
        text = self.view().queryText()
        at = text.getText(0, -1).index("lemma")
        attributes, start, end = self.attribute_run(text, at + 1)
        self.assertEqual(text.getText(start, end), "lemma")
        self.assertEqual(attributes.get("weight"), "700", attributes)
        self.assertEqual(attributes.get("size"), "14", attributes)
        self.assertEqual(attributes.get("style"), "normal", attributes)
        self.assertEqual(attributes.get("family-name"), "Arial", attributes)
        # The run beside it in the row is not bold, and right-aligned as its paragraph is.
        attributes, start, end = self.attribute_run(text, text.getText(0, -1).index("ipm"))
        self.assertEqual(text.getText(start, end), "ipm")
        self.assertEqual(attributes.get("weight"), "400", attributes)
        self.assertIn(attributes.get("justification"), ("right", "end"), attributes)


if __name__ == "__main__":
    unittest.main()
