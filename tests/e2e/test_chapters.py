"""Chapters in a real window: opened from the contents with the mouse, and left again."""

import os
import shutil
import unittest

from e2e import GREEN, AppTestCase, wait_until
from test_contents import BUTTON2, ContentsWindow, dark, write_volume

XXI = 20  # the index of chapter XXI among the chapter lines
LINES = ["Chapter twenty-one opens here"] + ["row %d of the table" % i for i in range(1, 40)]


class ChaptersTest(ContentsWindow, AppTestCase):
    def caption_is(self, caption):
        return wait_until(lambda: self.display.window_name(self.window) == caption, timeout=5)

    def view_has_text(self):
        """The text view covers the tree: the green background, with dark letters."""
        left, top, _, _ = self.display.geometry(self.window)
        shot = self.display.pixels()
        background = self.client_pixel(600, 900, shot)
        letters = any(dark(self.display.pixel(left + x, top + y, shot)) for x in range(5, 300) for y in range(3, 130))
        return background == GREEN and letters

    def test_open_a_chapter_and_return(self):
        write_volume(self.workdir, chapters={"XXI": LINES})
        self.window = self.start()
        self.open_contents()
        self.click_line(1 + XXI)
        self.assertTrue(self.caption_is(""), self.display.window_name(self.window))
        self.assertTrue(wait_until(self.view_has_text, timeout=5), self.shot("chapter-XXI"))
        self.assertTrue(self.no_dialog(0.3))

        self.client_click(BUTTON2)
        self.assertTrue(self.caption_is("ОГЛАВЛЕНИЕ"))
        path = self.shot("returned")
        self.assertNotEqual(self.client_pixel(600, 900), GREEN, path)

        # A click on empty space opens nothing, though the chapter's line is still selected.
        self.client_click((600, 900))
        self.assertTrue(self.no_dialog(0.5))
        self.assertEqual(self.display.window_name(self.window), "ОГЛАВЛЕНИЕ")
        self.assertNotEqual(self.client_pixel(600, 900), GREEN, self.shot("empty-space-after-return"))
        # A click on the line itself opens it again, however soon after the return.
        self.click_line(1 + XXI)
        self.assertTrue(self.caption_is(""))
        self.assertTrue(wait_until(self.view_has_text, timeout=5))

    def test_missing_chapter_file_gives_one_box_and_the_window_goes_on(self):
        write_volume(self.workdir, chapters={})
        self.window = self.start()
        self.open_contents()
        self.click_line(1 + XXI)
        box = self.wait_dialog()
        self.shot("missing-chapter")
        self.display.key("Return", window=box)
        self.assertTrue(wait_until(lambda: not self.dialogs(), timeout=5))
        # The chapter's screen with an empty view; the back button returns.
        self.assertTrue(self.caption_is(""))
        self.client_click(BUTTON2)
        self.assertTrue(self.caption_is("ОГЛАВЛЕНИЕ"))
        self.assertTrue(self.no_dialog(0.3))

    def test_without_chapters_folder_nothing_opens(self):
        self.window = self.start()
        self.open_contents()
        self.click_line(1 + XXI)
        box = self.wait_dialog()
        self.display.key("Return", window=box)
        self.assertTrue(wait_until(lambda: not self.dialogs(), timeout=5))
        self.assertEqual(self.display.window_name(self.window), "ОГЛАВЛЕНИЕ")

    def test_volume_copied_in_upper_case_opens(self):
        write_volume(self.workdir, folder="chapters", chapters={"XXI": LINES})
        folder = os.path.join(self.workdir, "chapters")
        shutil.move(os.path.join(folder, "tableXXI.rtf"), os.path.join(folder, "TABLEXXI.RTF"))
        self.window = self.start()
        self.open_contents()
        self.click_line(1 + XXI)
        self.assertTrue(self.caption_is(""))
        self.assertTrue(wait_until(self.view_has_text, timeout=5), self.shot("upper-case"))
        self.assertTrue(self.no_dialog(0.3))


if __name__ == "__main__":
    unittest.main()
