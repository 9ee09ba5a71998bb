"""A desktop for the game's restarts: an Xvfb of its own, optionally the openbox window manager
(minimise, restore, the close button), a private copy of the game folder, and a stand-in
desktop opener on the PATH that records what the game asks it to open. The game's processes
are found by their program file, so the instances a restart starts are seen as well.
"""
import os
import re
import shutil
import stat
import subprocess
import tempfile
import time
from pathlib import Path

import numpy as np

from .session import FIELD_HEIGHT, FIELD_WIDTH, SessionError, _parse_xwd, _start_xvfb

SCREEN = (1024, 768)

OPENER = """#!/bin/sh
# Stands in for the desktop's opener: records each call, one argument per line, then a blank.
for argument in "$@"; do printf '%s\\n' "$argument" >> "{log}"; done
printf '\\n' >> "{log}"
"""


def wait_for(condition, timeout, step=0.1):
    """The first true value of condition() within timeout seconds, else None."""
    end = time.monotonic() + timeout
    while True:
        value = condition()
        if value:
            return value
        if time.monotonic() >= end:
            return None
        time.sleep(step)


class Desktop:
    def __init__(self, game_dir, log_dir, name, window_manager=False):
        self.log_dir = Path(log_dir)
        self.log_dir.mkdir(parents=True, exist_ok=True)
        self.name = name
        self.folder = Path(tempfile.mkdtemp(prefix="coopward-desktop-"))
        self.game = self.folder / "game"
        shutil.copytree(game_dir, self.game, symlinks=False)
        for stale in ("settings.dat", "records.dat", "boss.dat"):
            (self.game / "data" / stale).unlink(missing_ok=True)
        bin_dir = self.folder / "bin"
        bin_dir.mkdir()
        self.opened_log = self.folder / "opened.txt"
        opener = bin_dir / "xdg-open"
        opener.write_text(OPENER.format(log=self.opened_log))
        opener.chmod(opener.stat().st_mode | stat.S_IEXEC)
        self._logs = [open(self.log_dir / ("%s-%s.txt" % (name, part)), "w") for part in ("xvfb", "game")]
        self.xvfb, self.display = _start_xvfb(self._logs[0])
        self.env = dict(os.environ, DISPLAY=self.display, SDL_AUDIODRIVER="dummy",
                        PATH="%s:%s" % (bin_dir, os.environ.get("PATH", "/usr/bin:/bin")))
        self.manager = None
        self.first = None
        if window_manager:
            try:
                self._start_window_manager()
            except BaseException:
                self.close()
                raise

    def _start_window_manager(self, attempts=3):
        """openbox, asked again when it did not take the display (a busy machine)."""
        for _ in range(attempts):
            self.manager = subprocess.Popen(["openbox"], env=self.env, stdout=self._logs[0],
                                            stderr=self._logs[0])
            if wait_for(lambda: "_NET_SUPPORTING_WM_CHECK(WINDOW)" in self.run(
                    "xprop", "-root", "_NET_SUPPORTING_WM_CHECK", check=False), 15):
                return
            if self.manager.poll() is None:
                self.manager.kill()
            self.manager.wait()
        raise SessionError("openbox did not start")

    def close(self):
        # A restart under way may start one more instance after the first kill: kill until none
        # is left, so that no instance of this run ever meets the next run's display.
        for _ in range(50):
            subprocess.run(["pkill", "-KILL", "-f", "^%s" % (self.game / "Coopward")], check=False)
            time.sleep(0.1)
            if not self.pids():
                break
        if self.first is not None:
            self.first.wait(10)
        for process in (self.manager, self.xvfb):
            if process is not None and process.poll() is None:
                process.terminate()
                try:
                    process.wait(10)
                except subprocess.TimeoutExpired:
                    process.kill()
        for log in self._logs:
            log.close()
        shutil.rmtree(self.folder, ignore_errors=True)

    def run(self, *command, check=True):
        result = subprocess.run(list(command), env=self.env, capture_output=True, text=True, timeout=30)
        if check and result.returncode != 0:
            raise SessionError("%s failed: %s" % (command[0], result.stderr.strip()))
        return result.stdout

    # The game's processes and windows.

    def start(self):
        self.first = subprocess.Popen([str(self.game / "Coopward")], cwd=self.game, env=self.env,
                                      stdout=self._logs[1], stderr=self._logs[1])
        return self.first

    def pids(self):
        out = subprocess.run(["pgrep", "-f", "^%s" % (self.game / "Coopward")], capture_output=True,
                             text=True).stdout
        return {int(pid) for pid in out.split()}

    def windows(self):
        """The game's windows, mapped or not, newest last: only those of this desktop's game
        processes, never one of a program left from an earlier run on a display of that number."""
        out = self.run("xdotool", "search", "--name", "^Coopward$", check=False)
        ours = self.pids()
        return [window for window in out.split() if self.window_pid(window) in ours]

    def window_pid(self, window):
        match = re.search(r"= (\d+)", self.run("xprop", "-id", window, "_NET_WM_PID", check=False))
        return int(match.group(1)) if match else None

    def window_info(self, window):
        info = self.run("xwininfo", "-id", window, check=False)
        values = {}
        for line in info.splitlines():
            key, _, value = line.strip().partition(":")
            values[key] = value.strip()
        return values

    def viewable_window(self, size=(FIELD_WIDTH, FIELD_HEIGHT)):
        """A mapped game window of that client size, or None."""
        for window in reversed(self.windows()):
            info = self.window_info(window)
            if info.get("Map State") == "IsViewable" and (
                    int(info.get("Width", 0)), int(info.get("Height", 0))) == size:
                return window
        return None

    def iconic(self, window):
        return "window state: Iconic" in self.run("xprop", "-id", window, "WM_STATE", check=False)

    def origin(self, window):
        info = self.window_info(window)
        return int(info["Absolute upper-left X"]), int(info["Absolute upper-left Y"])

    def key(self, *keys):
        """Keys pressed in order, to the window that has the focus."""
        self.run("xdotool", "key", "--delay", "60", *keys)

    def type(self, *keys, pause=0.25):
        """Keys pressed one at a time, each in a frame of its own however slow the frames are:
        the name entry takes one letter a frame."""
        for key in keys:
            self.run("xdotool", "key", key)
            time.sleep(pause)

    def chord(self, modifier, key, hold=0.3):
        """key pressed while modifier is held for a while, as a player does: the game reads the
        modifier as held in the frame that sees the key, and a busy machine's frames are slow."""
        self.run("xdotool", "keydown", modifier)
        time.sleep(hold)
        self.run("xdotool", "key", key)
        time.sleep(hold)
        self.run("xdotool", "keyup", modifier)

    def focus(self, window):
        self.run("xdotool", "windowfocus", "--sync", window, check=False)

    def opened(self):
        """What the stand-in opener was asked to open, one list of arguments per call."""
        if not self.opened_log.exists():
            return []
        calls = self.opened_log.read_text().split("\n\n")
        return [call.split("\n") for call in calls if call.strip()]

    # Pictures.

    def screen(self, attempts=3):
        """The whole screen. xwd fails when a window goes while it reads it (a game starting or
        killed), so it is asked again."""
        for attempt in range(attempts):
            result = subprocess.run(["xwd", "-root", "-silent"], env=self.env, capture_output=True, timeout=30)
            if result.returncode == 0:
                return _parse_xwd(result.stdout)
            time.sleep(0.2)
        raise SessionError("xwd failed: %s" % result.stderr.decode(errors="replace").strip())

    def client(self, window):
        """The window's 800 x 600 client area."""
        x, y = self.origin(window)
        return self.screen()[y:y + FIELD_HEIGHT, x:x + FIELD_WIDTH]

    def save(self, picture, name):
        from PIL import Image
        Image.fromarray(np.ascontiguousarray(picture)).save(self.log_dir / ("%s-%s.png" % (self.name, name)))
