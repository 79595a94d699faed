"""The start screen in a real window: title, frame, geometry and what is drawn."""

import time
import unittest

from e2e import GREEN, AppTestCase, wait_until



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


if __name__ == "__main__":
    unittest.main()
