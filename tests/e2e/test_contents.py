"""The contents in a real window: the start button, the tree and its clicks."""

import os
import time
import unittest

from e2e import GREEN, TITLE, AppTestCase, wait_until

# On screens 1036 pixels wide or wider the buttons stand at their wide places.
BUTTON1 = (570 + 85, 337 + 15)
BUTTON2 = (1150 + 50, 8 + 10)
EDIT2 = (1150 + 50, 32 + 12)
BUTTON4 = (1190 + 40, 62 + 9)


def dark(pixel):
    return sum(pixel) < 250


def write_volume(workdir, folder="CHAPTERS", chapters=None, priming=True):
    """A small volume: the priming file and, for each Roman numeral given, a chapter
    whose lines are "<numeral> line <n>" in large type, so that they show."""
    os.makedirs(os.path.join(workdir, folder), exist_ok=True)
    if priming:
        with open(os.path.join(workdir, folder, "da.rtf"), "wb") as f:
            f.write(b"{\\rtf1\\ansi priming}")
    for numeral, lines in (chapters or {}).items():
        body = "\\par ".join(lines)
        with open(os.path.join(workdir, folder, f"table{numeral}.rtf"), "wb") as f:
            f.write(("{\\rtf1\\ansi\\fs28 " + body + "}").encode("ascii"))


class ContentsWindow:
    """What the tests do in the window, in client coordinates."""

    def client_click(self, point, **kwargs):
        self.display.click_in(self.window, point[0], point[1], **kwargs)

    def client_pixel(self, x, y, shot=None):
        left, top, _, _ = self.display.geometry(self.window)
        return self.display.pixel(left + x, top + y, shot)

    def open_contents(self):
        self.client_click(BUTTON1)
        self.assertTrue(wait_until(lambda: self.display.window_name(self.window) == "ОГЛАВЛЕНИЕ", timeout=5))

    def line_rows(self):
        """The tree's rows as (top, bottom), from the inked rows of the screen: the
        first text row is the root line, the last the 25th chapter line, the lines are
        evenly spaced, and one more (empty) row follows."""
        left, top, _, height = self.display.geometry(self.window)
        shot = self.display.pixels()
        inked = [any(dark(self.display.pixel(left + x, top + y, shot)) for x in range(45, 400, 2))
                 for y in range(0, min(height, 700))]
        first = inked.index(True)
        last = len(inked) - 1 - inked[::-1].index(True)
        pitch = round((last - first + 3) / 26)
        self.assertGreaterEqual(pitch, 10)
        return [(first - 1 + i * pitch, first - 1 + (i + 1) * pitch) for i in range(27)], inked

    def click_line(self, index):
        rows, _ = self.line_rows()
        top, bottom = rows[index]
        # Right of the expand buttons of the chapter lines, on the text itself.
        self.client_click((70, (top + bottom) // 2))

    def dialogs(self):
        """The visible windows of the program titled as its message boxes are."""
        # Given a pid, xdotool matches a name OR the pid; the name is checked here.
        return [w for w in self.display.windows(None, pid=self.app.pid)
                if self.display.window_name(w) == TITLE]

    def wait_dialog(self, timeout=5):
        found = wait_until(self.dialogs, timeout=timeout)
        self.assertTrue(found, "no message box")
        return found[0]

    def no_dialog(self, wait=1.5):
        time.sleep(wait)
        return not self.dialogs()


class ContentsTest(ContentsWindow, AppTestCase):
    def test_button1_shows_the_expanded_tree(self):
        self.window = self.start()
        self.assertEqual(self.client_pixel(300, 700), GREEN)
        self.open_contents()
        path = self.shot("contents")
        # The tree covers the window in the button-face colour, not the green.
        self.assertNotEqual(self.client_pixel(300, 700), GREEN, path)
        self.assertNotEqual(self.client_pixel(*BUTTON1), GREEN, path)
        # The root line and its 25 chapter lines, fully expanded, from the top.
        rows, inked = self.line_rows()
        self.assertLess(rows[0][0], 5, path)
        for i, (top, bottom) in enumerate(rows):
            # Text on each of the 26 lines, none on the empty root line after them.
            self.assertEqual(any(inked[top + 2:bottom - 1]), i < 26, (i, path))

    def test_start_button_answers_space(self):
        self.window = self.start()
        self.display.key("space", window=self.window)
        self.assertTrue(wait_until(lambda: self.display.window_name(self.window) == "ОГЛАВЛЕНИЕ", timeout=5))

    def test_click_on_empty_space_before_any_selection_is_no_error(self):
        write_volume(self.workdir)
        self.window = self.start()
        self.open_contents()
        self.client_click((300, 800))
        self.assertTrue(self.no_dialog(), self.shot("empty-space"))
        self.assertEqual(self.display.window_name(self.window), "ОГЛАВЛЕНИЕ")

    def test_root_line_opens_nothing_and_shows_the_back_button(self):
        write_volume(self.workdir)
        self.window = self.start()
        self.open_contents()
        before = self.client_pixel(*BUTTON2)
        self.click_line(0)
        self.assertTrue(self.no_dialog(0.5))
        self.assertEqual(self.display.window_name(self.window), "ОГЛАВЛЕНИЕ")
        self.assertTrue(wait_until(lambda: self.client_pixel(*BUTTON2) != before, timeout=3), self.shot("root-line"))


if __name__ == "__main__":
    unittest.main()
