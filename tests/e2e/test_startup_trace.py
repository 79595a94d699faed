"""Nothing started behind the reader's back: a start, a chapter and a close, traced
with strace, run no other program and leave no process, even on a machine where
D-Bus would launch a session bus of its own."""

import os
import re
import shutil
import signal
import subprocess
import tempfile
import unittest

from e2e import EXE, AppTestCase, wait_until
from test_contents import ContentsWindow, write_volume

XXI = 20
LINES = ["Chapter twenty-one"] + ["row %d" % i for i in range(1, 40)]


class StartupTraceTest(ContentsWindow, AppTestCase):
    def setUp(self):
        super().setUp()
        if not shutil.which("strace"):
            self.skipTest("strace is not installed")
        write_volume(self.workdir, chapters={"XXI": LINES})
        self.trace = os.path.join(self.workdir, "trace")

    def start_traced(self, env):
        self.app = subprocess.Popen(["strace", "-f", "-qq", "-e", "trace=execve,execveat,clone,clone3,fork,vfork",
                                     "-o", self.trace, EXE], cwd=self.workdir, env=env,
                                    stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.addCleanup(self.stop)
        self.window = self.display.wait_window("^Том 3$")
        wait_until(lambda: self.display.geometry(self.window)[2] > 0)

    def read_and_close(self):
        self.display.run("xdotool", "windowfocus", "--sync", str(self.window))
        self.display.key("space")
        self.assertTrue(wait_until(lambda: self.display.window_name(self.window) == "ОГЛАВЛЕНИЕ", timeout=5))
        self.display.key(*["Down"] * (1 + XXI))
        self.display.key("Return")
        self.assertTrue(wait_until(lambda: self.display.window_name(self.window) == "", timeout=5))
        self.display.key("alt+F4")
        self.assertTrue(wait_until(lambda: not self.display.windows("^Том 3$"), timeout=10), "the window stays")
        try:
            self.app.wait(15)
        except subprocess.TimeoutExpired:
            pass  # strace waits for every process it traces: something outlived the reader

    def traced(self):
        """The programs run and the processes made, as strace saw them."""
        with open(self.trace, encoding="utf-8", errors="replace") as f:
            lines = f.read().splitlines()
        # Every attempt counts, whether or not the program was found.
        programs = [m.group(1) for m in (re.search(r'execve(?:at)?\((?:\d+, )?"([^"]*)"', line) for line in lines) if m]
        pids = {int(line.split()[0]) for line in lines if line.split() and line.split()[0].isdigit()}
        return programs, pids

    def env_without_session_bus(self):
        env = dict(self.display.env)
        env.pop("DBUS_SESSION_BUS_ADDRESS", None)
        # A runtime folder of its own with no bus in it, as on a console login with X.
        runtime = tempfile.mkdtemp(prefix="tom3-runtime-")
        self.addCleanup(shutil.rmtree, runtime, True)
        os.chmod(runtime, 0o700)
        env["XDG_RUNTIME_DIR"] = runtime
        return env

    def test_no_program_and_no_process_left_without_a_session_bus(self):
        env = self.env_without_session_bus()
        self.start_traced(env)
        self.read_and_close()
        programs, pids = self.traced()
        alive = [pid for pid in pids if os.path.exists("/proc/%d" % pid) and not self.zombie(pid)]
        self.addCleanup(self.end_left_behind, alive)
        self.assertEqual(programs, [EXE], "the reader ran other programs")
        self.assertEqual(alive, [], "processes left behind")
        self.assertEqual(self.app.returncode, 0)

    @staticmethod
    def end_left_behind(pids):
        for pid in pids:
            try:
                os.kill(pid, signal.SIGTERM)
            except ProcessLookupError:
                pass

    @staticmethod
    def zombie(pid):
        try:
            with open("/proc/%d/stat" % pid) as f:
                return f.read().rsplit(")", 1)[1].split()[0] == "Z"
        except OSError:
            return True


if __name__ == "__main__":
    unittest.main()
