"""Drives the real program in a real X display, as a person would.

Each test gets its own Xvfb server (a free display number chosen by Xvfb itself)
with openbox as window manager, starts the executable named by TOM3_EXE in a
working directory of its choice, and acts through xdotool, xclip and screenshots.
"""

import os
import re
import shutil
import subprocess
import tempfile
import time
import unittest

EXE = os.environ.get("TOM3_EXE", "")
TIMEOUT = 20.0
SOURCES = os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, os.pardir, "src")


def _from_source(relative, pattern):
    with open(os.path.join(SOURCES, relative), encoding="utf-8") as source:
        return re.search(pattern, source.read()).groups()


# The message boxes' title and the window colour, read from their one home in the sources.
TITLE = _from_source("form/ApplicationTitle.h", r'QStringLiteral\("([^"]*)"\)')[0]
GREEN = tuple(int(v) for v in _from_source("controls/Colors.h", r"clMoneyGreen\((\d+), (\d+), (\d+)\)"))


def wait_until(predicate, timeout=TIMEOUT, step=0.05):
    deadline = time.monotonic() + timeout
    while True:
        value = predicate()
        if value:
            return value
        if time.monotonic() > deadline:
            return value
        time.sleep(step)


class Display:
    """An Xvfb server with openbox on it."""

    def __init__(self, width=1280, height=1024):
        self.width, self.height = width, height
        read_fd, write_fd = os.pipe()
        self.xvfb = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_fd), "-screen", "0", f"{width}x{height}x24", "-nolisten", "tcp",
             "-noreset"],
            pass_fds=(write_fd,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_fd)
        with os.fdopen(read_fd) as pipe:
            number = pipe.readline().strip()
        if not number:
            raise RuntimeError("Xvfb did not start")
        self.name = ":" + number
        self.env = dict(os.environ, DISPLAY=self.name)
        for key in ("QT_QPA_PLATFORM", "WAYLAND_DISPLAY", "XDG_SESSION_TYPE"):
            self.env.pop(key, None)
        self.env.setdefault("XDG_RUNTIME_DIR", tempfile.mkdtemp(prefix="tom3-xdg-"))
        os.chmod(self.env["XDG_RUNTIME_DIR"], 0o700)
        self.openbox = subprocess.Popen(["openbox", "--sm-disable"], env=self.env,
                                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        if not wait_until(lambda: "_NET_SUPPORTING_WM_CHECK(WINDOW)" in self.run("xprop", "-root",
                                                                             "_NET_SUPPORTING_WM_CHECK")):
            raise RuntimeError("openbox did not start")

    def run(self, *args, check=False, input=None):
        result = subprocess.run(list(args), env=self.env, capture_output=True, text=True, input=input,
                                timeout=TIMEOUT)
        if check and result.returncode != 0:
            raise RuntimeError(f"{args} failed: {result.stderr}")
        return result.stdout

    def close(self):
        for process in (self.openbox, self.xvfb):
            if process.poll() is None:
                process.terminate()
                try:
                    process.wait(5)
                except subprocess.TimeoutExpired:
                    process.kill()
                    process.wait()

    # Windows ---------------------------------------------------------------

    def windows(self, name_regex=None, pid=None):
        args = ["xdotool", "search", "--all", "--onlyvisible"]
        if pid is not None:
            args += ["--pid", str(pid)]
        args += ["--name", name_regex if name_regex is not None else ""]
        return [int(w) for w in self.run(*args).split()]

    def wait_window(self, name_regex, pid=None, timeout=TIMEOUT):
        found = wait_until(lambda: self.windows(name_regex, pid), timeout)
        if not found:
            raise AssertionError(f"no window named {name_regex!r}")
        return found[0]

    def window_name(self, window):
        return self.run("xdotool", "getwindowname", str(window)).rstrip("\n")

    def geometry(self, window):
        """The client area on the screen: (x, y, width, height)."""
        info = self.run("xwininfo", "-id", str(window))
        fields = dict(re.findall(r"^\s*([A-Za-z -]+):\s+(-?\d+)\s*$", info, re.M))
        return (int(fields["Absolute upper-left X"]), int(fields["Absolute upper-left Y"]),
                int(fields["Width"]), int(fields["Height"]))

    def prop(self, window, name):
        return self.run("xprop", "-id", str(window), name)

    def work_area(self):
        values = re.findall(r"\d+", self.run("xprop", "-root", "_NET_WORKAREA").split("=", 1)[-1])
        return tuple(int(v) for v in values[:4]) if len(values) >= 4 else (0, 0, self.width, self.height)

    # Input -----------------------------------------------------------------

    def click(self, x, y, button=1, repeat=1):
        self.run("xdotool", "mousemove", "--sync", str(x), str(y), check=True)
        self.run("xdotool", "click", "--repeat", str(repeat), str(button), check=True)
        time.sleep(0.2)

    def click_in(self, window, x, y, **kwargs):
        left, top, _, _ = self.geometry(window)
        self.click(left + x, top + y, **kwargs)

    def shift_click(self, x, y):
        self.run("xdotool", "mousemove", "--sync", str(x), str(y), check=True)
        self.run("xdotool", "keydown", "shift", "click", "1", "keyup", "shift", check=True)
        time.sleep(0.2)

    def clipboard(self, target=None):
        """The clipboard's content as bytes, in the given target (type) if one is named."""
        args = ["xclip", "-o", "-selection", "clipboard"] + (["-t", target] if target else [])
        return subprocess.run(args, env=self.env, capture_output=True, timeout=TIMEOUT).stdout

    def key(self, *keys, window=None):
        args = ["xdotool", "key"]
        if window is not None:
            self.run("xdotool", "windowfocus", "--sync", str(window))
        self.run(*(args + list(keys)), check=True)
        time.sleep(0.2)

    def type_text(self, text):
        """Types ASCII with the keyboard; anything else is pasted from the clipboard."""
        if text.isascii():
            self.run("xdotool", "type", "--delay", "20", text, check=True)
        else:
            # xclip stays behind to serve the selection, holding any pipe it was given.
            subprocess.run(["xclip", "-selection", "clipboard"], env=self.env, input=text.encode("utf-8"),
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=TIMEOUT, check=True)
            self.key("ctrl+v")
        time.sleep(0.2)

    # Pictures --------------------------------------------------------------

    def screenshot(self, path):
        self.run("import", "-window", "root", "-depth", "8", path, check=True)
        return path

    def pixels(self):
        """The whole screen as (width, height, bytes of RGB triples)."""
        data = subprocess.run(["import", "-window", "root", "-depth", "8", "ppm:-"], env=self.env,
                              capture_output=True, timeout=TIMEOUT, check=True).stdout
        match = re.match(rb"P6\s+(\d+)\s+(\d+)\s+(\d+)\s", data)
        width, height = int(match.group(1)), int(match.group(2))
        return width, height, data[match.end():]

    def pixel(self, x, y, shot=None):
        width, height, raw = shot or self.pixels()
        # Off the screen there is nothing to read: say so rather than give an empty pixel.
        if not (0 <= x < width and 0 <= y < height):
            raise AssertionError(f"pixel ({x}, {y}) lies off the {width}x{height} screen")
        offset = (y * width + x) * 3
        return tuple(raw[offset:offset + 3])


class AppTestCase(unittest.TestCase):
    """Starts a display per test and the program in a working directory of the test's."""

    width, height = 1280, 1024

    def setUp(self):
        if not EXE or not os.path.exists(EXE):
            self.skipTest("TOM3_EXE does not name the built program")
        for tool in ("Xvfb", "openbox", "xdotool", "xwininfo", "xprop", "import"):
            if not shutil.which(tool):
                self.skipTest(f"{tool} is not installed")
        self.display = Display(self.width, self.height)
        self.addCleanup(self.display.close)
        self.workdir = tempfile.mkdtemp(prefix="tom3-e2e-")
        self.addCleanup(shutil.rmtree, self.workdir, True)
        self.shots = os.environ.get("TOM3_SHOTS", tempfile.gettempdir())

    def start(self, workdir=None):
        self.app = subprocess.Popen([EXE], cwd=workdir or self.workdir, env=self.display.env,
                                    stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        self.addCleanup(self.stop)
        self.window = self.display.wait_window("^Том 3$", pid=self.app.pid)
        wait_until(lambda: self.display.geometry(self.window)[2] > 0)
        time.sleep(0.5)  # let the first frame be painted
        return self.window

    def stop(self):
        if self.app.poll() is None:
            self.app.terminate()
            try:
                self.app.wait(5)
            except subprocess.TimeoutExpired:
                self.app.kill()
                self.app.wait()

    def shot(self, name):
        return self.display.screenshot(os.path.join(self.shots, f"tom3-{name}.png"))

    def dialog(self, title=f"^{re.escape(TITLE)}$", timeout=TIMEOUT):
        return self.display.wait_window(title, pid=self.app.pid, timeout=timeout)
