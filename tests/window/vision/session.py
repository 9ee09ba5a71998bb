"""One run of the built game in an Xvfb of its own: a private copy of the game folder, the
window found with xdotool, screenshots of its client area as arrays, pointer moves and clicks.

The game keeps its settings and high scores in its own data/ folder, so it always runs from a
fresh copy, never from the build folder itself.
"""
import os
import select
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import time
from pathlib import Path

import numpy as np

from .pointer import Pointer

FIELD_WIDTH, FIELD_HEIGHT = 800, 600


class SessionError(RuntimeError):
    pass


def end_cleanly_on_terminate():
    """Makes SIGTERM (a test runner's timeout) end the script like an error, so that open
    sessions still stop their program and Xvfb and remove their copy of the game."""
    signal.signal(signal.SIGTERM, lambda *_: sys.exit("terminated"))


def _start_xvfb(log, attempts=3):
    """Xvfb on a display it picks itself: it takes the first free number under its own lock and
    tells it when clients can connect, so window tests running side by side never share one."""
    for _ in range(attempts):
        read_end, write_end = os.pipe()
        # -noreset: without it the server resets when its last client goes (a game killed), and a
        # game starting at that moment finds no display.
        process = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-noreset", "-screen", "0",
                                    "1024x768x24", "-nolisten", "tcp"], stdout=log, stderr=log,
                                   pass_fds=(write_end,))
        os.close(write_end)
        answer = b""
        deadline = time.monotonic() + 30
        try:
            while not answer.endswith(b"\n") and time.monotonic() < deadline:
                ready, _, _ = select.select([read_end], [], [], 0.5)
                if ready:
                    part = os.read(read_end, 32)
                    if not part:
                        break  # the server ended before it was ready
                    answer += part
        finally:
            os.close(read_end)
        if answer.endswith(b"\n") and process.poll() is None:
            return process, ":%d" % int(answer)
        if process.poll() is None:
            process.kill()
        process.wait()
    raise SessionError("Xvfb did not start")


def _parse_xwd(data):
    """An XWD dump of a 24-bit TrueColor window as an RGB array."""
    header = struct.unpack(">25I", data[:100])
    header_size, depth, width, height = header[0], header[3], header[4], header[5]
    byte_order, bits_per_pixel, bytes_per_line = header[7], header[11], header[12]
    colormap_entries = header[19]
    # With a GL program running, the root window may come as packed 24-bit pixels.
    pixel_bytes = bits_per_pixel // 8
    if depth != 24 or pixel_bytes not in (3, 4) or bytes_per_line < width * pixel_bytes:
        raise SessionError("unexpected screenshot format: depth %d, %d bits per pixel"
                           % (depth, bits_per_pixel))
    start = header_size + 12 * colormap_entries
    rows = np.frombuffer(data, dtype=np.uint8, count=bytes_per_line * height, offset=start)
    rows = rows.reshape(height, bytes_per_line)[:, :width * pixel_bytes]
    pixels = rows.reshape(height, width, pixel_bytes)
    if byte_order == 0:  # LSBFirst: blue, green, red (, pad)
        return np.ascontiguousarray(pixels[:, :, 2::-1])
    return np.ascontiguousarray(pixels[:, :, pixel_bytes - 3:])


class GameSession:
    """Start with `with GameSession(game_dir, log_dir) as game:`; the program and its Xvfb end
    with the block."""

    def __init__(self, game_dir, log_dir, name="game"):
        self.source = Path(game_dir)
        self.log_dir = Path(log_dir)
        self.name = name
        self.folder = None
        self.xvfb = None
        self.program = None
        self.display = None
        self.window = None
        self.origin = (0, 0)
        self.pointer = None

    def __enter__(self):
        try:
            self.start()
        except BaseException:
            self.stop()
            raise
        return self

    def __exit__(self, *exc):
        self.stop()

    def start(self, attempts=3):
        """Starts the game; a start whose window never comes is tried again from scratch."""
        for attempt in range(1, attempts + 1):
            try:
                return self._start_once()
            except SessionError as failure:
                self.stop()
                if attempt == attempts:
                    raise
                print("start %d of the game failed, trying again: %s" % (attempt, failure),
                      flush=True)

    def _start_once(self):
        if not (self.source / "Coopward").is_file():
            raise SessionError("no program in the game folder %s" % self.source)
        self.log_dir.mkdir(parents=True, exist_ok=True)
        self.folder = Path(tempfile.mkdtemp(prefix="coopward-play-"))
        game = self.folder / "game"
        shutil.copytree(self.source, game, symlinks=False)
        self._xvfb_log = open(self.log_dir / ("%s-xvfb.txt" % self.name), "w")
        self.xvfb, self.display = _start_xvfb(self._xvfb_log)
        self.env = dict(os.environ, DISPLAY=self.display, SDL_AUDIODRIVER="dummy")
        self._out = open(self.log_dir / ("%s-out.txt" % self.name), "w")
        self._err = open(self.log_dir / ("%s-err.txt" % self.name), "w")
        self.program = subprocess.Popen([str(game / "Coopward")], cwd=game, env=self.env,
                                        stdout=self._out, stderr=self._err)
        self.window = self._find_window(timeout=90)
        self.origin = self._client_origin()

    def stop(self):
        if self.pointer is not None:
            self.pointer.close()
            self.pointer = None
        if self.program is not None and self.program.poll() is None:
            self.program.terminate()
            try:
                self.program.wait(10)
            except subprocess.TimeoutExpired:
                self.program.kill()
                self.program.wait()
        if self.xvfb is not None and self.xvfb.poll() is None:
            self.xvfb.terminate()
            try:
                self.xvfb.wait(10)
            except subprocess.TimeoutExpired:
                self.xvfb.kill()
                self.xvfb.wait()
        for handle in ("_out", "_err", "_xvfb_log"):
            if getattr(self, handle, None):
                getattr(self, handle).close()
        if self.folder is not None:
            shutil.rmtree(self.folder, ignore_errors=True)
            self.folder = None

    def running(self):
        return self.program is not None and self.program.poll() is None

    def _run(self, *args, timeout=30):
        result = subprocess.run(list(args), env=self.env, capture_output=True, text=True,
                                timeout=timeout)
        if result.returncode != 0:
            raise SessionError("%s failed: %s" % (args[0], result.stderr.strip()))
        return result.stdout

    def _find_window(self, timeout):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            if not self.running():
                raise SessionError("the program ended before its window appeared")
            result = subprocess.run(["xdotool", "search", "--name", "^Coopward$"], env=self.env,
                                    capture_output=True, text=True, timeout=30)
            for line in result.stdout.split():
                owner = subprocess.run(["xprop", "-id", line, "_NET_WM_PID"], env=self.env,
                                       capture_output=True, text=True, timeout=30).stdout
                if not owner.endswith("= %d\n" % self.program.pid):
                    continue  # a window of a program left from an earlier run on this display
                info = subprocess.run(["xwininfo", "-id", line], env=self.env,
                                      capture_output=True, text=True, timeout=30).stdout
                if "IsViewable" in info and "Width: %d" % FIELD_WIDTH in info:
                    return line
            time.sleep(0.2)
        seen = subprocess.run(["xdotool", "search", "--name", "Coopward"], env=self.env,
                              capture_output=True, text=True, timeout=30).stdout.split()
        try:
            waiting = Path("/proc/%d/wchan" % self.program.pid).read_text()
        except OSError:
            waiting = "?"
        raise SessionError("no 800 x 600 window named Coopward on %s within %d s (windows: %s; "
                           "the program waits in %s)" % (self.display, timeout,
                                                         ", ".join(seen) or "none", waiting))

    def _client_origin(self):
        info = self._run("xwininfo", "-id", self.window)
        values = {}
        for line in info.splitlines():
            if ":" in line:
                key, _, value = line.strip().partition(":")
                values[key] = value.strip()
        return int(values["Absolute upper-left X"]), int(values["Absolute upper-left Y"])

    def screenshot(self):
        """(the client area as an RGB array, the clock value in the middle of the capture)."""
        before = time.monotonic()
        data = subprocess.run(["xwd", "-root", "-silent"], env=self.env, capture_output=True,
                              timeout=30, check=True).stdout
        after = time.monotonic()
        screen = _parse_xwd(data)
        x, y = self.origin
        return screen[y:y + FIELD_HEIGHT, x:x + FIELD_WIDTH], (before + after) / 2

    def move(self, px, py):
        """The pointer to pixel (px, py) of the client area."""
        self._run("xdotool", "mousemove", "--window", self.window, str(int(round(px))),
                  str(int(round(py))))

    def click(self):
        self._run("xdotool", "click", "1")

    def point_and_click(self, px, py, wait):
        """Moves the pointer to client pixel (px, py), waits, clicks; through XTest from this
        process, so that the click's moment is known. Returns the clock time of the click."""
        if self.pointer is None:
            self.pointer = Pointer(self.display)
        self.pointer.move(self.origin[0] + int(round(px)), self.origin[1] + int(round(py)))
        time.sleep(wait)
        self.pointer.click()
        return time.monotonic()

    def focus(self):
        self._run("xdotool", "windowfocus", "--sync", self.window)

