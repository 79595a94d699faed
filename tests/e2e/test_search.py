"""Search in a real window: a word typed into the box, the button clicked."""

import unittest

from e2e import GREEN, TITLE, AppTestCase, wait_until
from test_contents import BUTTON4, EDIT2, ContentsWindow, write_volume

XXI = 20
LINES = ["first line"] + ["row %d of the table" % i for i in range(1, 400)] + ["needle far down", "last"]


def highlighted(pixel):
    """The selection's colour: clearly blue, unlike the green, black and white around it."""
    r, g, b = pixel
    return b > r + 60 and b > g + 20


class SearchTest(ContentsWindow, AppTestCase):
    def open_chapter(self):
        write_volume(self.workdir, chapters={"XXI": LINES})
        self.window = self.start()
        self.open_contents()
        self.click_line(1 + XXI)
        self.assertTrue(wait_until(lambda: self.display.window_name(self.window) == "", timeout=5))
        self.assertTrue(wait_until(lambda: self.client_pixel(600, 900) == GREEN, timeout=5))

    def search(self, word):
        self.client_click(EDIT2)
        self.display.type_text(word)
        self.client_click(BUTTON4)

    def highlight_count(self):
        left, top, width, height = self.display.geometry(self.window)
        shot = self.display.pixels()
        return sum(highlighted(self.display.pixel(left + x, top + y, shot))
                   for x in range(0, 1000, 2) for y in range(2, height - 10, 2))

    def test_word_not_found_gives_the_box(self):
        self.open_chapter()
        self.search("nothing")
        box = self.wait_dialog()
        self.assertEqual(self.display.window_name(box), TITLE)
        self.shot("not-found")
        self.display.key("Return", window=box)
        self.assertTrue(wait_until(lambda: not self.dialogs(), timeout=5))
        self.assertEqual(self.display.window_name(self.window), "")

    def test_word_far_down_is_selected_and_shown(self):
        self.open_chapter()
        self.assertEqual(self.highlight_count(), 0)
        self.search("needle")
        self.assertTrue(self.no_dialog(0.5))
        self.assertTrue(wait_until(lambda: self.highlight_count() > 5, timeout=5))
        self.shot("found")

    def test_first_line_is_found(self):
        self.open_chapter()
        self.search("first")
        self.assertTrue(self.no_dialog(0.5), self.shot("first-line"))
        self.assertTrue(wait_until(lambda: self.highlight_count() > 5, timeout=5))


if __name__ == "__main__":
    unittest.main()
