"""The Windows program (tom3.exe, cross-built) under Wine, in a real window, as a
person uses it, at 96 dpi and on a laptop at 150 %; what Windows reads of its
resources and manifest; and rtf2text.exe, which must print what the Linux rtf2text
prints, whatever characters its arguments hold.

TOM3_WINDOWS_BUILD names the cross build (the windows preset's folder, with the
unzipped folder in stage/tom3); TOM3_RTF2TEXT the Linux rtf2text; TOM3_FIXTURES
the RTF fixtures.
"""

import os
import re
import shutil
import subprocess
import tempfile
import time
import unittest

from e2e import SOURCES, TIMEOUT, AppTestCase, Display, wait_until
from test_contents import BUTTON2, BUTTON4, EDIT2, GREEN, ContentsWindow
from test_search import highlighted
from test_window import ChapterScreenLayout

BUILD = os.environ.get("TOM3_WINDOWS_BUILD", "")
FOLDER = os.path.join(BUILD, "stage", "tom3")
RTF2TEXT = os.environ.get("TOM3_RTF2TEXT", "")
FIXTURES = os.environ.get("TOM3_FIXTURES", "")
WINE = shutil.which("wine") or ""
MINGW_CC = shutil.which("x86_64-w64-mingw32-gcc") or ""
with open(os.path.join(SOURCES, os.pardir, "CMakeLists.txt"), encoding="utf-8") as _lists:
    VERSION = re.search(r"project\(tom3 VERSION ([0-9.]+)", _lists.read()).group(1)

XIV, XXI = 13, 20  # indexes among the chapter lines


class WinePrefix:
    """A Wine configuration of its own, made once for the tests of this file, with
    the fonts a Windows installation has. Debian's Wine does not offer its own
    Tahoma to programs; on Windows it is a system font, so it goes where Windows
    keeps it. Times New Roman and Arial are mapped to their metric twins, as the
    README tells a person trying the zip."""

    def __init__(self):
        self.path = tempfile.mkdtemp(prefix="tom3-wine-")
        self.env = dict(os.environ, WINEPREFIX=self.path, WINEDEBUG="-all",
                        # No offer to download the .NET and HTML engines.
                        WINEDLLOVERRIDES="mscoree,mshtml=")
        self.env.pop("DISPLAY", None)
        subprocess.run(["wineboot", "--init"], env=self.env, stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL, timeout=300, check=True)
        fonts = os.path.join(self.path, "drive_c", "windows", "Fonts")
        os.makedirs(fonts, exist_ok=True)
        for name in ("tahoma.ttf", "tahomabd.ttf"):
            source = os.path.join("/usr/share/wine/fonts", name)
            if os.path.exists(source):
                shutil.copy(source, fonts)
        for face, twin in (("Times New Roman", "Liberation Serif"), ("Arial", "Liberation Sans")):
            self.run("reg", "add", r"HKCU\Software\Wine\Fonts\Replacements", "/v", face, "/t", "REG_SZ",
                     "/d", twin, "/f", capture_output=True, check=True)
        self.stop_server()

    def set_dpi(self, dpi):
        """The scale of the desktop, as Windows' display setting sets it (96 is 100 %);
        programs started after this see it."""
        self.run("reg", "add", r"HKCU\Control Panel\Desktop", "/v", "LogPixels", "/t", "REG_DWORD",
                 "/d", str(dpi), "/f", capture_output=True, check=True)
        self.stop_server()

    def stop_server(self):
        """Ends the Wine server of this configuration (and only that). The next
        program starts a new one, whose desktop is on that program's display."""
        subprocess.run(["wineserver", "-k"], env=self.env, timeout=60)
        subprocess.run(["wineserver", "-w"], env=self.env, timeout=60)

    def run(self, *args, env=None, **kwargs):
        return subprocess.run([WINE, *args], env=env or self.env, timeout=TIMEOUT * 3, **kwargs)

    def close(self):
        self.stop_server()
        shutil.rmtree(self.path, True)


def windows_path(path):
    """A Unix path as Windows programs under Wine see it, on the drive Z:."""
    return "Z:" + os.path.abspath(path).replace("/", "\\")


def setUpModule():
    global PREFIX
    PREFIX = None
    if WINE and os.path.isdir(FOLDER):
        PREFIX = WinePrefix()


def tearDownModule():
    if PREFIX:
        PREFIX.close()


def skip_without_wine(test):
    if not WINE:
        test.skipTest("wine is not installed")
    if not os.path.isdir(FOLDER):
        test.skipTest("TOM3_WINDOWS_BUILD does not name a cross build")


class WineProgram:
    """The reader unzipped and started under Wine, as on Windows."""

    def setUp(self):
        skip_without_wine(self)
        super().setUp()
        # The program unzipped into a folder with a Cyrillic name, as a reader may
        # put it; one chapter is missing from its volume.
        self.home = os.path.join(self.workdir, "Том 3 — программа")
        shutil.copytree(FOLDER, self.home, ignore=shutil.ignore_patterns("CHAPTERS"))
        chapters = os.path.join(self.home, "CHAPTERS")
        os.makedirs(chapters)
        for name in os.listdir(os.path.join(FOLDER, "CHAPTERS")):
            if name != "tableXIV.rtf":
                os.symlink(os.path.join(FOLDER, "CHAPTERS", name), os.path.join(chapters, name))
        self.display.env.update({k: v for k, v in PREFIX.env.items() if k.startswith("WINE")})
        PREFIX.stop_server()
        self.addCleanup(PREFIX.stop_server)

    def start(self, workdir=None):
        # Started the way Explorer starts it: in its own folder.
        self.app = subprocess.Popen([WINE, "tom3.exe"], cwd=self.home, env=self.display.env,
                                    stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.addCleanup(self.stop)
        self.window = self.display.wait_window("^Том 3$", timeout=60)
        wait_until(lambda: self.display.geometry(self.window)[2] > 0)
        time.sleep(1.0)  # let the first frame be painted
        return self.window

    def stop(self):
        if self.app.poll() is None:
            # Closed as a person closes it; the program ends with its window.
            subprocess.run(["xdotool", "windowclose", str(self.window)], env=self.display.env,
                           capture_output=True, timeout=TIMEOUT)
            try:
                self.app.wait(20)
            except subprocess.TimeoutExpired:
                self.app.kill()
                self.app.wait()

    def dialogs(self):
        # Windows under Wine carry Wine's process id, not the launcher's.
        return [w for w in self.display.windows("^Тавролин$") if self.display.window_name(w) == "Тавролин"]

    def shot(self, name):
        return super().shot("wine-" + name)

    def clipboard(self):
        return self.display.run("xclip", "-selection", "clipboard", "-o")

    def highlight_count(self):
        left, top, width, height = self.display.geometry(self.window)
        shot = self.display.pixels()
        return sum(highlighted(self.display.pixel(left + x, top + y, shot))
                   for x in range(0, 1000, 2) for y in range(2, height - 10, 2))

    def caption_is(self, caption, timeout=10):
        return wait_until(lambda: self.display.window_name(self.window) == caption, timeout=timeout)


class WineReaderTest(WineProgram, ContentsWindow, AppTestCase):
    """One session with the reader, as a person would have it."""

    def test_a_session_with_the_reader(self):
        self.start()
        path = self.shot("start")
        # Maximized to the work area, frame without resizing or a Maximize button.
        state = self.display.prop(self.window, "_NET_WM_STATE")
        self.assertIn("_NET_WM_STATE_MAXIMIZED_VERT", state, path)
        self.assertIn("_NET_WM_STATE_MAXIMIZED_HORZ", state, path)
        _, _, width, height = self.display.geometry(self.window)
        area = self.display.work_area()
        self.assertGreater(width, area[2] - 20, path)
        self.assertGreater(height, area[3] - 60, path)
        actions = self.display.prop(self.window, "_NET_WM_ALLOWED_ACTIONS")
        self.assertNotIn("_NET_WM_ACTION_RESIZE", actions)
        self.assertNotIn("_NET_WM_ACTION_MAXIMIZE", actions)
        self.assertIn("_NET_WM_ACTION_MINIMIZE", actions)
        self.assertIn("_NET_WM_ACTION_CLOSE", actions)
        self.assertEqual(self.client_pixel(300, 700), GREEN, path)

        self.open_contents()
        self.shot("contents")

        # A chapter with search, opened by a click: empty caption, its table rows.
        self.click_line(1 + XXI)
        self.assertTrue(self.caption_is(""), self.display.window_name(self.window))
        self.assertTrue(wait_until(lambda: self.client_pixel(600, 900) == GREEN, timeout=10), self.shot("XXI"))
        self.assertTrue(self.no_dialog(0.5), self.shot("XXI-box"))
        path = self.shot("chapter-XXI")
        self.client_click((300, 300))
        self.display.key("ctrl+a")
        self.display.key("ctrl+c")
        copied = wait_until(self.clipboard, timeout=10)
        expected = subprocess.run([RTF2TEXT, os.path.join(FOLDER, "CHAPTERS", "tableXXI.rtf")],
                                  capture_output=True, check=True).stdout.decode("utf-8")
        # Wine hands text to X with LF line ends.
        self.assertEqual(copied.replace("\r\n", "\n"), expected.replace("\r\n", "\n"), path)
        rows = [line for line in expected.split("\r\n") if "\t" in line]
        self.assertGreater(len(rows), 100)

        # A word that begins a line far down is found: no box, the line selected.
        word = rows[-1].split("\t")[0].split(" ")[0]
        self.client_click(EDIT2)
        self.display.type_text(word)
        self.client_click(BUTTON4)
        self.assertTrue(self.no_dialog(1.5), self.shot("found-box"))
        self.assertTrue(wait_until(lambda: self.highlight_count() > 5, timeout=5), self.shot("found"))

        # A word that begins no line: the box titled with the application's title.
        self.client_click(EDIT2)
        self.display.key("ctrl+a")
        self.display.type_text("Несуществующее")
        self.client_click(BUTTON4)
        box = self.wait_dialog(timeout=10)
        self.shot("not-found")
        self.display.key("ctrl+c", window=box)
        self.assertTrue(wait_until(lambda: "Не найдено!" in self.clipboard(), timeout=5), self.clipboard())
        self.display.key("Return", window=box)
        self.assertTrue(wait_until(lambda: not self.dialogs(), timeout=10))
        self.assertEqual(self.display.window_name(self.window), "")

        # Back to the contents, then a chapter whose file is missing: one error box
        # with the file's full Windows path and the system's reason.
        self.client_click(BUTTON2)
        self.assertTrue(self.caption_is("ОГЛАВЛЕНИЕ"))
        self.click_line(1 + XIV)
        box = self.wait_dialog(timeout=10)
        self.shot("missing-chapter")
        self.assertEqual(len(self.dialogs()), 1)
        self.display.key("ctrl+c", window=box)
        self.assertTrue(wait_until(lambda: "Cannot open file" in self.clipboard(), timeout=5))
        text = self.clipboard()
        lines = text.replace("\r\n", "\n").split("\n")
        self.assertEqual(lines[1], "Тавролин", text)
        message = lines[3]
        folder = windows_path(self.home)
        self.assertTrue(message.startswith('Cannot open file "%s\\CHAPTERS\\tableXIV.rtf". ' % folder), message)
        self.assertGreater(len(message), len('Cannot open file "%s\\CHAPTERS\\tableXIV.rtf". ' % folder) + 3)
        self.display.key("Return", window=box)
        self.assertTrue(wait_until(lambda: not self.dialogs(), timeout=10))
        self.assertTrue(self.caption_is(""))
        self.client_click(BUTTON2)
        self.assertTrue(self.caption_is("ОГЛАВЛЕНИЕ"))
        self.shot("back-to-contents")


class WineLaptopTest(WineProgram, ChapterScreenLayout, AppTestCase):
    """A laptop at 150 %: 1366 x 768 pixels, 144 dpi set in Windows' display settings.
    The chapter's controls lie whole left of the scroll bar, nothing of the text or
    of the pinned header row under them."""

    width, height = 1366, 768
    scale = 1.5

    def apply_scale(self):
        PREFIX.set_dpi(round(96 * self.scale))
        self.addCleanup(PREFIX.set_dpi, 96)

    def volume_folder(self):
        # A volume of the test's own instead of the links to the sample chapters.
        shutil.rmtree(os.path.join(self.home, "CHAPTERS"), True)
        return self.home


class WineResourcesTest(unittest.TestCase):
    """What Windows itself reads of tom3.exe, through its own functions: the version
    block as Explorer shows it, the icon image picked for each size, the manifest
    as the loader takes it."""

    def test_windows_reads_the_version_icon_and_manifest(self):
        skip_without_wine(self)
        if not MINGW_CC:
            self.skipTest("the mingw-w64 C compiler is not installed")
        work = tempfile.mkdtemp(prefix="tom3-wine-probe-")
        self.addCleanup(shutil.rmtree, work, True)
        probe = os.path.join(work, "read_resources.exe")
        subprocess.run([MINGW_CC, "-O1", "-municode", "-o", probe,
                        os.path.join(SOURCES, os.pardir, "tests", "app", "read_resources.c"),
                        "-lversion", "-lole32", "-lgdi32"], check=True, timeout=TIMEOUT * 3)
        # Wine hands the output over in the locale's encoding.
        env = dict(PREFIX.env, LC_ALL="C.UTF-8")
        result = PREFIX.run(probe, windows_path(os.path.join(FOLDER, "tom3.exe")), capture_output=True, env=env)
        self.assertEqual(result.returncode, 0, result.stderr)
        lines = result.stdout.decode("utf-8").splitlines()
        facts = dict(line.split("=", 1) for line in lines if "=" in line)
        expected = {
            "Translation": "0419 04e3", "ProductName": "Том 3", "InternalName": "tom3",
            "OriginalFilename": "tom3.exe", "FileVersion": VERSION, "ProductVersion": VERSION,
            "Icon16": "16x16 bits 32", "Icon24": "24x24 bits 32", "Icon32": "32x32 bits 32",
            "Icon48": "48x48 bits 32", "Icon256": "256x256 png 32",
            "Manifest": "taken", "dpiAwareness": "PerMonitorV2", "activeCodePage": "UTF-8",
        }
        for key, value in expected.items():
            with self.subTest(key=key):
                self.assertEqual(facts.get(key), value, lines)
        self.assertTrue(facts.get("FileDescription", "").startswith("Том 3"), lines)
        self.assertIn("SupportedOS={8E0F7A12-BFB3-4FE8-B9A5-48FD50A15A9A}", lines)

    def test_the_folder_carries_qt_texts_in_russian(self):
        # The program loads them from beside itself; without them Qt's edit menus and
        # dialog buttons speak English in a Russian program.
        host = "/usr/share/qt6/translations/qtbase_ru.qm"
        if not BUILD or not os.path.exists(host):
            self.skipTest("no Windows build or no host translations")
        with open(os.path.join(FOLDER, "translations", "qtbase_ru.qm"), "rb") as shipped, open(host, "rb") as own:
            self.assertEqual(shipped.read(), own.read())


class WineRtf2TextTest(unittest.TestCase):
    """rtf2text.exe prints the same bytes, and fails the same way, as rtf2text."""

    def test_every_fixture_gives_the_same_bytes(self):
        skip_without_wine(self)
        fixtures = sorted(os.path.join(FIXTURES, name) for name in os.listdir(FIXTURES))
        self.assertGreater(len(fixtures), 10)
        exe = os.path.join(BUILD, "rtf2text.exe")
        # The DLLs it needs are those of the unzipped folder.
        env = dict(PREFIX.env, WINEPATH=windows_path(FOLDER))
        for fixture in fixtures:
            with self.subTest(fixture=os.path.basename(fixture)):
                linux = subprocess.run([RTF2TEXT, fixture], capture_output=True, timeout=TIMEOUT)
                windows = PREFIX.run(exe, windows_path(fixture), capture_output=True, env=env)
                self.assertEqual(windows.returncode, linux.returncode)
                self.assertEqual(windows.stdout, linux.stdout)

    def test_a_path_outside_the_ansi_code_page_opens(self):
        skip_without_wine(self)
        work = tempfile.mkdtemp(prefix="tom3-wine-names-")
        self.addCleanup(shutil.rmtree, work, True)
        # Cyrillic, a snowman and Chinese: no single-byte code page holds them all.
        folder = os.path.join(work, "Том 3 ☃ 中文")
        os.makedirs(folder)
        fixture = sorted(os.path.join(FIXTURES, name) for name in os.listdir(FIXTURES))[0]
        chapter = os.path.join(folder, "глава.rtf")
        shutil.copy(fixture, chapter)
        # Wine reads the Unix command line in the locale's encoding.
        env = dict(PREFIX.env, WINEPATH=windows_path(FOLDER), LC_ALL="C.UTF-8")
        exe = os.path.join(BUILD, "rtf2text.exe")
        linux = subprocess.run([RTF2TEXT, fixture], capture_output=True, timeout=TIMEOUT)
        windows = PREFIX.run(exe, windows_path(chapter), capture_output=True, env=env)
        self.assertEqual(windows.returncode, 0, windows.stderr)
        self.assertEqual(windows.stdout, linux.stdout)
        # A missing one is named whole in the message, in UTF-8 as the text is.
        missing = os.path.join(folder, "нет.rtf")
        result = PREFIX.run(exe, windows_path(missing), capture_output=True, env=env)
        self.assertEqual(result.returncode, 1)
        message = result.stderr.decode("utf-8")
        self.assertTrue(message.startswith('Cannot open file "%s". ' % windows_path(missing)), message)

    def test_a_folder_a_locked_file_and_a_missing_file_are_told_apart(self):
        skip_without_wine(self)
        env = dict(PREFIX.env, WINEPATH=windows_path(FOLDER))
        exe = os.path.join(BUILD, "rtf2text.exe")
        work = tempfile.mkdtemp(prefix="tom3-wine-files-")
        self.addCleanup(shutil.rmtree, work, True)
        locked = os.path.join(work, "locked.rtf")
        # Another program has the file open for writing: the shell, writing the
        # output of a command that waits for a key.
        holder = subprocess.Popen([WINE, "cmd", "/c", "pause > " + windows_path(locked)], env=PREFIX.env,
                                  stdin=subprocess.PIPE, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.addCleanup(holder.wait, TIMEOUT)
        self.addCleanup(holder.communicate, b"\n", TIMEOUT)
        self.assertTrue(wait_until(lambda: os.path.exists(locked), timeout=TIMEOUT))
        reasons = []
        for path in (work, locked, os.path.join(work, "missing.rtf")):
            with self.subTest(path=path):
                result = PREFIX.run(exe, windows_path(path), capture_output=True, env=env)
                self.assertEqual(result.returncode, 1)
                self.assertEqual(result.stdout, b"")
                message = result.stderr.decode("ascii").rstrip("\r\n")
                prefix = 'Cannot open file "%s". ' % windows_path(path)
                self.assertTrue(message.startswith(prefix), message)
                reasons.append(message[len(prefix):])
        self.assertEqual(len(set(reasons)), 3, reasons)
        self.assertTrue(all(reasons), reasons)


if __name__ == "__main__":
    unittest.main()
