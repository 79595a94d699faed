"""The start screen in a real window: title, frame, geometry and what is drawn."""

import os
import re
import time
import unittest

from e2e import GREEN, AppTestCase, wait_until
from test_contents import ContentsWindow, dark, write_volume
from test_search import highlighted
from test_tables import YELLOW, chapter

XXI = 20
ICONS = os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, os.pardir, "data", "icons")


class StartWindowTest:
    def test_window_fills_work_area_with_fixed_frame(self):
        window = self.start()
        d = self.display
        self.assertEqual(d.window_name(window), "Том 3")
        area = d.work_area()

        def outer():
            x, y, w, h = d.geometry(window)
            left, right, top, bottom = [int(v) for v in d.prop(window, "_NET_FRAME_EXTENTS").split("=")[-1].split(",")]
            return (x - left, y - top, w + left + right, h + top + bottom)

        wait_until(lambda: outer() == area, timeout=5)
        self.assertEqual(outer(), area)
        x, y, w, h = d.geometry(window)
        top = y - outer()[1]
        allowed = d.prop(window, "_NET_WM_ALLOWED_ACTIONS")
        for action in ("_NET_WM_ACTION_MOVE", "_NET_WM_ACTION_RESIZE", "_NET_WM_ACTION_MAXIMIZE_HORZ"):
            self.assertNotIn(action, allowed)
        self.assertIn("_NET_WM_ACTION_MINIMIZE", allowed)
        self.assertIn("_NET_WM_ACTION_CLOSE", allowed)

        # Dragging the title bar leaves the window where it is.
        d.run("xdotool", "mousemove", "--sync", str(x + w // 2), str(y - top // 2))
        d.run("xdotool", "mousedown", "1")
        d.run("xdotool", "mousemove", "--sync", str(x + w // 2 - 150), str(y + 200))
        d.run("xdotool", "mouseup", "1")
        time.sleep(0.3)
        self.assertEqual(d.geometry(window), (x, y, w, h))

    def test_start_screen_is_drawn_as_designed(self):
        window = self.start()
        d = self.display
        path = self.shot(f"start-{self.width}x{self.height}")
        x, y, _, _ = d.geometry(window)
        shot = d.pixels()
        self.assertEqual(d.pixel(x + 20, y + 100, shot), GREEN)
        left = self.button1_left
        # The button face is not the window's green, and the green lies around it.
        self.assertNotEqual(d.pixel(x + left + 40, y + 337 + 8, shot), GREEN)
        self.assertEqual(d.pixel(x + left - 6, y + 337 + 15, shot), GREEN)
        # Some of the instruction line's dark letters lie on its row.
        row = [d.pixel(x + px, y + 308, shot) for px in range(self.label2_left, self.label2_left + 600)]
        self.assertTrue(any(sum(p) < 200 for p in row), path)

    def test_window_icon_holds_each_drawn_size(self):
        window = self.start()
        # xprop shows only the start of a long property unless told a length.
        prop = self.display.run("xprop", "-len", "100000000", "-id", str(window), "_NET_WM_ICON")
        icons = re.findall(r"Icon \((\d+) x (\d+)\)", prop)
        sizes = sorted(int(w) for w, h in icons if w == h)
        drawn = sorted(int(name[5:-4]) for name in os.listdir(ICONS) if re.fullmatch(r"tom3-\d+\.png", name))
        self.assertEqual(sizes, drawn)

    def test_button1_has_focus_and_enter_opens_contents(self):
        window = self.start()
        self.display.key("Return", window=window)
        self.assertEqual(self.display.window_name(window), "ОГЛАВЛЕНИЕ")


class NarrowScreenTest(StartWindowTest, AppTestCase):
    width, height = 1024, 768
    button1_left, label2_left = 430, 200


class WideScreenTest(StartWindowTest, AppTestCase):
    width, height = 1920, 1080
    button1_left, label2_left = 570, 340


class ChapterScreenLayout(ContentsWindow):
    """A long chapter with search on the reader's screen, at the scale the desktop
    sets: the back button, the search box and the search button lie whole left of
    the text's scroll bar, and the title and the pinned header row begin below them.
    Positions here are the screen's pixels; the controls' own are scaled."""

    scale = 1.0
    # The controls from the top: the row through each, and its width.
    CONTROLS = {"Button2": (8 + 10, 170), "Edit2": (32 + 12, 170), "Button4": (62 + 9, 100)}
    BAND = 62 + 18  # the bottom of the lowest of them

    def setUp(self):
        super().setUp()
        self.apply_scale()

    def apply_scale(self):
        """Scales the program as the desktop would; here through Qt's own setting."""
        if self.scale != 1.0:
            self.display.env["QT_SCALE_FACTOR"] = str(self.scale)

    def volume_folder(self):
        """Where the program finds its CHAPTERS folder."""
        return self.workdir

    def px(self, logical):
        return round(logical * self.scale)

    def open_long_chapter(self):
        folder = self.volume_folder()
        write_volume(folder)
        with open(os.path.join(folder, "CHAPTERS", "tableXXI.rtf"), "wb") as f:
            f.write(chapter())
        self.window = self.start()
        self.display.key("Return", window=self.window)  # Button1 has the focus
        self.assertTrue(wait_until(lambda: self.display.window_name(self.window) == "ОГЛАВЛЕНИЕ", timeout=5))
        self.click_scaled_line(1 + XXI)
        self.assertTrue(wait_until(lambda: self.display.window_name(self.window) == "", timeout=5))
        _, _, self.client_width, self.client_height = self.display.geometry(self.window)
        # Right of the table, the view's green has come over the tree.
        self.assertTrue(wait_until(lambda: self.client_pixel(self.client_width * 3 // 4, self.client_height // 2)
                                   == GREEN, timeout=5), self.shot("layout-chapter"))
        time.sleep(0.3)

    def click_scaled_line(self, index):
        """Selects the contents line at index (0 the root line) with the keyboard, and
        clicks it where its highlight is drawn."""
        self.display.key("Home", *["Down"] * index)
        _, _, _, height = self.display.geometry(self.window)
        shot = self.shot_pixels()
        rows = [y for y in range(height) if highlighted(shot(self.px(120), y))]
        self.assertTrue(rows, self.shot("layout-contents"))
        self.client_click((self.px(120), (rows[0] + rows[-1]) // 2))

    def shot_pixels(self):
        """The screen now, and a reader of it in client coordinates."""
        left, top, _, _ = self.display.geometry(self.window)
        shot = self.display.pixels()
        return lambda x, y: self.display.pixel(left + x, top + y, shot)

    def scroll_bar_left(self, shot):
        """Where the vertical scroll bar begins: right of the last green pixel of a
        row through its up arrow, above the controls, inside the view's frame."""
        y = self.px(4)
        x = self.client_width - 1 - self.px(3)
        while x > 0 and shot(x, y) != GREEN:
            x -= 1
        return x + 1

    def control_extent(self, name, shot):
        """The control's left and right edges, from its left edge as drawn and its width."""
        y, width = self.CONTROLS[name]
        row = [shot(x, self.px(y)) for x in range(self.client_width)]
        left = next(x for x in range(self.client_width // 2, self.client_width) if row[x] != GREEN)
        return left, left + self.px(width) - 1

    def rows_where(self, test, shot, x0, x1):
        return [y for y in range(self.client_height - 4)
                if any(test(shot(x, y)) for x in range(x0, x1, 2))]

    def test_controls_lie_whole_left_of_the_scroll_bar_and_over_no_text(self):
        self.open_long_chapter()
        shot = self.shot_pixels()
        path = self.shot(f"layout-{self.width}x{self.height}-{round(self.scale * 100)}")
        bar = self.scroll_bar_left(shot)
        self.assertLess(bar, self.client_width - self.px(10), "a scroll bar is shown: " + path)
        lefts = []
        for name in self.CONTROLS:
            left, right = self.control_extent(name, shot)
            self.assertGreaterEqual(left, 0, f"{name}: {path}")
            self.assertLess(right, bar, f"{name} over the scroll bar: {path}")
            lefts.append(left)
        # Left of the controls, nothing of the text lies in their band: it begins below.
        band = self.px(self.BAND)
        text = self.rows_where(dark, shot, 10, min(lefts) - 4)
        self.assertTrue(text, path)
        self.assertGreaterEqual(min(y for y in text if y > 3), band, path)

        # Down the table, its header row is pinned below the band too.
        self.client_click((self.px(200), self.client_height // 2))
        for _ in range(4):
            self.display.key("Next")
        shot = self.shot_pixels()
        path = self.shot(f"layout-{self.width}x{self.height}-{round(self.scale * 100)}-pinned")
        header = self.rows_where(lambda p: p == YELLOW, shot, 12, self.px(150))
        self.assertTrue(header, path)
        self.assertTrue(band <= header[0] <= band + self.px(8), path)


class ChapterAt1024Test(ChapterScreenLayout, AppTestCase):
    width, height = 1024, 768


class ChapterAt1280Test(ChapterScreenLayout, AppTestCase):
    width, height = 1280, 1024


class ChapterAt1920Test(ChapterScreenLayout, AppTestCase):
    width, height = 1920, 1080


class ChapterOnALaptopAt150Test(ChapterScreenLayout, AppTestCase):
    width, height = 1366, 768
    scale = 1.5


if __name__ == "__main__":
    unittest.main()
