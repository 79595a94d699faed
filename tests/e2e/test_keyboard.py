"""A chapter read with the keyboard alone in a real window: opened by Enter, paged,
searched and searched again with F3, and left with Tab and Space."""

import os
import subprocess
import time
import unittest

import test_tables
from e2e import GREEN, TIMEOUT, AppTestCase, wait_until
from test_contents import ContentsWindow, write_volume
from test_tables import TEXT_TOP, TITLE, chapter

XXI = 20


class KeyboardTest(ContentsWindow, AppTestCase):
    # What the screen shows, as the tables' test reads it.
    rows_where = test_tables.TablesTest.rows_where
    bands = staticmethod(test_tables.TablesTest.bands)
    text_bands = test_tables.TablesTest.text_bands
    yellow = test_tables.TablesTest.yellow

    def setUp(self):
        super().setUp()
        write_volume(self.workdir, chapters={})
        with open(os.path.join(self.workdir, "CHAPTERS", "tableXXI.rtf"), "wb") as f:
            f.write(chapter())

    def key(self, *keys):
        self.display.key(*keys)

    def caption_is(self, caption):
        return wait_until(lambda: self.display.window_name(self.window) == caption, timeout=5)

    def copied(self):
        """What Ctrl+C puts on the clipboard, from a clipboard emptied first."""
        # xclip stays behind to serve the selection, holding any pipe it was given.
        subprocess.run(["xclip", "-selection", "clipboard"], env=self.display.env, input=b"",
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=TIMEOUT, check=True)
        self.key("ctrl+c")
        return self.display.clipboard().decode("utf-8")

    def open_by_keys(self):
        """From the start screen to chapter XXI without the mouse."""
        self.window = self.start()
        self.display.run("xdotool", "windowfocus", "--sync", str(self.window))
        self.key("space")
        self.assertTrue(self.caption_is("ОГЛАВЛЕНИЕ"), self.shot("keys-no-contents"))
        # The focus rests on the root line; the chapter lines follow it.
        self.key(*["Down"] * (1 + XXI))
        self.key("Return")
        self.assertTrue(self.caption_is(""), self.shot("keys-not-opened"))
        self.assertTrue(wait_until(lambda: self.client_pixel(600, 900) == GREEN, timeout=5))
        _, _, self.width, self.height = self.display.geometry(self.window)

    def test_open_page_search_again_and_return_by_keys(self):
        self.open_by_keys()
        # The text has the keys, the caret at its start: Shift+End takes the title line.
        self.key("shift+End")
        self.assertEqual(self.copied(), TITLE, self.shot("keys-caret"))
        self.assertGreater(self.text_bands()[0][0], 30, "the title at the top")
        # Page Down moves the view, not the hidden contents: the header row comes up to the top.
        self.key("Next")
        self.key("Next")
        path = self.shot("keys-paged")
        pinned = self.yellow()
        self.assertTrue(pinned and TEXT_TOP <= pinned[0][0] <= TEXT_TOP + 8, path)
        # F3 before any search goes to the search box; the button searches; F3 finds the next line.
        self.key("F3")
        self.display.type_text("слово1")
        # The search box comes after its button in the designed order.
        self.key("shift+Tab")
        self.key("space")
        self.assertTrue(self.no_dialog(0.5), self.shot("keys-search"))
        self.key("F3")
        self.assertTrue(self.no_dialog(0.5), self.shot("keys-f3"))
        # Back into the text from the search button: the selection is on the next row's word.
        self.key("shift+Tab")
        self.key("shift+Tab")
        self.key("shift+End")
        self.assertEqual(self.copied(), "слово10", self.shot("keys-f3-row"))
        # Tab goes to the back button, Space presses it.
        self.key("Tab")
        self.key("space")
        self.assertTrue(self.caption_is("ОГЛАВЛЕНИЕ"), self.shot("keys-back"))
        self.assertNotEqual(self.client_pixel(600, 900), GREEN)
        # The focus is on the title that was opened: Enter opens it again.
        self.key("Return")
        self.assertTrue(self.caption_is(""), self.shot("keys-reopened"))
        self.key("shift+End")
        self.assertEqual(self.copied(), TITLE)

    def test_a_missing_word_says_so_and_the_keys_stay_in_the_text(self):
        self.open_by_keys()
        self.key("ctrl+f")
        self.display.type_text("nothing")
        self.key("shift+Tab")
        self.key("space")
        box = self.wait_dialog()
        self.display.key("Return", window=box)
        self.assertTrue(wait_until(lambda: not self.dialogs(), timeout=5))
        self.display.run("xdotool", "windowfocus", "--sync", str(self.window))
        # Back to the text, where F3 tells again that nothing begins with the word.
        self.key("shift+Tab")
        self.key("shift+Tab")
        self.key("F3")
        box = self.wait_dialog()
        self.display.key("Return", window=box)
        self.assertTrue(wait_until(lambda: not self.dialogs(), timeout=5))
        self.display.run("xdotool", "windowfocus", "--sync", str(self.window))
        time.sleep(0.3)
        self.key("ctrl+Home")
        self.key("shift+End")
        self.assertEqual(self.copied(), TITLE, self.shot("keys-after-box"))

    def test_down_goes_from_the_heading_into_the_table(self):
        """Up and Down go by visual lines, the title line, the header row and the rows
        below it, keeping to their column; Page Down and Page Up go a page and back."""
        self.open_by_keys()
        self.key("Down")
        self.key("shift+End")
        self.assertEqual(self.copied(), "lemma", self.shot("keys-down-heading"))
        # Down goes from where the caret is across: back at the cell's start first.
        self.key("Home")
        self.key("Down")
        self.key("shift+End")
        self.assertEqual(self.copied(), "слово0")
        # The caret is in view all along: the view stays where it was.
        self.assertGreater(self.text_bands()[0][0], 30, self.shot("keys-down-scrolled"))
        # From the first cell's end, Down keeps near its column: the next row's first cell.
        self.key("End")
        self.key("Down")
        self.key("shift+Home")
        self.assertEqual(self.copied(), "слово1")
        self.key("Up", "Up", "Up")
        self.key("Home")
        self.key("shift+End")
        self.assertEqual(self.copied(), TITLE, self.shot("keys-up-title"))
        # A page down: the view moves by a page, the header row pinned at its top, and the
        # caret is on a row well down the table, below that header row.
        self.key("Home")
        self.key("Next")
        path = self.shot("keys-page-down")
        pinned = self.yellow()
        self.assertTrue(pinned and TEXT_TOP <= pinned[0][0] <= TEXT_TOP + 8, path)
        self.key("shift+End")
        word = self.copied()
        self.assertRegex(word, r"^слово\d+$", path)
        self.assertGreater(int(word[len("слово"):]), 10, path)
        # And a page up comes back to the top, the caret on the title line again.
        self.key("Prior")
        self.key("Home")
        self.key("shift+End")
        self.assertEqual(self.copied(), TITLE, self.shot("keys-page-up"))
        self.assertGreater(self.text_bands()[0][0], 30, "the title at the top")


if __name__ == "__main__":
    unittest.main()
