"""The built program in a real window under an Xvfb of its own.

It shows the loading picture, then the menu scene with its background and cursor, in a window
titled "Coopward" with an 800 x 600 client area that keeps its size when the window manager
resizes it; a maximize restarts it in full screen (a new
process, the settings file saying full screen); without the engine library it ends with the
engine's message. Run with /usr/bin/python3: program_window_test.py GAME_FOLDER SHOTS_FOLDER
"""
import ctypes
import ctypes.util
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
import time
import unittest
from pathlib import Path

import numpy as np
from PIL import Image

GAME = Path(sys.argv[1]) if len(sys.argv) > 1 else Path("build/game")
SHOTS = Path(sys.argv[2]) if len(sys.argv) > 2 else Path(tempfile.gettempdir())
ENGINE_MESSAGE = "The 3Impact DLL was not loaded or could not be found."


def start_xvfb():
    """Xvfb on a display it picks itself under its own lock (tests side by side never share
    one); returns the process and the display once clients can connect."""
    read_end, write_end = os.pipe()
    process = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-noreset", "-screen", "0", "1024x768x24",
                                "-nolisten", "tcp"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                               pass_fds=(write_end,))
    os.close(write_end)
    answer = b""
    with os.fdopen(read_end, "rb") as numbers:
        while not answer.endswith(b"\n"):
            part = numbers.read(1)  # ends when the server does
            if not part:
                process.wait()
                raise RuntimeError("Xvfb did not start")
            answer += part
    return process, ":%d" % int(answer)


def wait_for(condition, timeout, step=0.05):
    end = time.monotonic() + timeout
    while time.monotonic() < end:
        result = condition()
        if result:
            return result
        time.sleep(step)
    return None


class Display:
    def __init__(self):
        self.process, self.name = start_xvfb()
        self.env = dict(os.environ, DISPLAY=self.name, SDL_AUDIODRIVER="dummy")

    def run(self, *command, check=True):
        return subprocess.run(command, env=self.env, capture_output=True, text=True, check=check).stdout

    def screenshot(self):
        xwd = subprocess.run(["xwd", "-root", "-silent"], env=self.env, capture_output=True, check=True).stdout
        png = subprocess.run(["/usr/bin/convert", "xwd:-", "png:-"], input=xwd, capture_output=True, check=True).stdout
        path = Path(tempfile.mktemp(suffix=".png"))
        path.write_bytes(png)
        picture = Image.open(path).convert("RGB")
        path.unlink()
        return picture

    def windows(self, name):
        """Visible windows of that name, newest last (the engine may make its window anew)."""
        out = self.run("xdotool", "search", "--onlyvisible", "--name", name, check=False)
        return [int(w) for w in out.split()]

    def window_manager(self):
        self.manager = subprocess.Popen(["openbox"], env=self.env, stdout=subprocess.DEVNULL,
                                        stderr=subprocess.DEVNULL)
        time.sleep(1)

    def geometry(self, window):
        info = self.run("xwininfo", "-id", str(window))
        values = {}
        for line in info.splitlines():
            line = line.strip()
            for key in ("Absolute upper-left X", "Absolute upper-left Y", "Width", "Height"):
                if line.startswith(key + ":"):
                    values[key] = int(line.split(":")[1])
        return (values["Absolute upper-left X"], values["Absolute upper-left Y"], values["Width"], values["Height"])

    def close(self):
        if getattr(self, "manager", None):
            self.manager.terminate()
            self.manager.wait()
        self.process.terminate()
        self.process.wait()


class XImage(ctypes.Structure):
    """The head of Xlib's XImage, up to the function that frees it."""
    _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
                ("format", ctypes.c_int), ("data", ctypes.c_void_p), ("byte_order", ctypes.c_int),
                ("bitmap_unit", ctypes.c_int), ("bitmap_bit_order", ctypes.c_int), ("bitmap_pad", ctypes.c_int),
                ("depth", ctypes.c_int), ("bytes_per_line", ctypes.c_int), ("bits_per_pixel", ctypes.c_int),
                ("red_mask", ctypes.c_ulong), ("green_mask", ctypes.c_ulong), ("blue_mask", ctypes.c_ulong),
                ("obdata", ctypes.c_void_p), ("create_image", ctypes.c_void_p),
                ("destroy_image", ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p))]


class ScreenWatch(threading.Thread):
    """Grabs a part of the screen as fast as Xlib gives it (a few milliseconds, where xwd takes a
    tenth of a second) from before the program starts, and keeps the first grab that matches
    each picture watched for: the loading picture stands only a few frames."""

    def __init__(self, display, box, pictures):
        super().__init__(daemon=True)
        self.x11 = ctypes.cdll.LoadLibrary(ctypes.util.find_library("X11") or "libX11.so.6")
        self.x11.XOpenDisplay.restype = ctypes.c_void_p
        self.x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
        self.x11.XDefaultRootWindow.restype = ctypes.c_ulong
        self.x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        self.x11.XGetImage.restype = ctypes.POINTER(XImage)
        self.x11.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint,
                                       ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
        self.x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
        self.connection = self.x11.XOpenDisplay(display.encode())
        self.box = box
        # name: (reference, part compared, largest difference), compared on every fourth pixel
        # of every fourth row so that a grab is judged before the next.
        self.pictures = {name: (ref[::4, ::4], part and tuple(v // 4 for v in part), largest)
                         for name, (ref, part, largest) in pictures.items()}
        self.seen = {}
        self.stop = threading.Event()

    def grab(self):
        x, y, width, height = self.box
        image = self.x11.XGetImage(self.connection, self.x11.XDefaultRootWindow(self.connection), x, y, width,
                                   height, 0xFFFFFFFF, 2)  # all planes, ZPixmap
        if not image:
            return None
        head = image.contents
        raw = ctypes.string_at(head.data, head.bytes_per_line * height)
        pixels = np.frombuffer(raw, np.uint8).reshape(height, head.bytes_per_line // 4, 4)[:, :width, 2::-1]
        head.destroy_image(ctypes.cast(image, ctypes.c_void_p))
        return pixels.copy()

    def run(self):
        while not self.stop.is_set() and len(self.seen) < len(self.pictures):
            shot = self.grab()
            for name, (ref, part, largest) in self.pictures.items():
                if shot is not None and name not in self.seen and difference(shot[::4, ::4], ref, part) < largest:
                    self.seen[name] = Image.fromarray(shot)

    def finish(self, timeout):
        self.join(timeout)
        self.stop.set()
        self.join()
        self.x11.XCloseDisplay(self.connection)
        return self.seen


def reference(name, size=(800, 600)):
    return np.asarray(Image.open(GAME / name).convert("RGB").resize(size, Image.BILINEAR), np.float32)


def difference(picture, ref, box=None):
    """Mean absolute difference per channel of picture against ref, inside box (x0, y0, x1, y1)."""
    a = np.asarray(picture, np.float32)
    if box:
        x0, y0, x1, y1 = box
        a, ref = a[y0:y1, x0:x1], ref[y0:y1, x0:x1]
    return float(np.abs(a - ref).mean())


class ProgramWindow(unittest.TestCase):
    def setUp(self):
        self.folder = Path(tempfile.mkdtemp(prefix="coopward-program-"))
        self.game = self.folder / "game"
        shutil.copytree(GAME, self.game)
        for stale in ("settings.dat", "records.dat", "boss.dat"):
            (self.game / "data" / stale).unlink(missing_ok=True)
        self.display = Display()
        self.processes = []

    def tearDown(self):
        subprocess.run(["pkill", "-f", str(self.game / "Coopward")], check=False)
        for process in self.processes:
            if process.poll() is None:
                process.kill()
        self.display.close()
        shutil.rmtree(self.folder, ignore_errors=True)

    def start(self):
        process = subprocess.Popen([str(self.game / "Coopward")], cwd="/", env=self.display.env,
                                   stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
        self.processes.append(process)
        return process

    def program_pids(self):
        out = subprocess.run(["pgrep", "-f", str(self.game / "Coopward")], capture_output=True, text=True).stdout
        return {int(pid) for pid in out.split()}

    def client(self, window):
        x, y, width, height = self.display.geometry(window)
        return self.display.screenshot().crop((x, y, x + width, y + height))

    def test_loading_picture_then_menu_scene_in_an_800_by_600_window(self):
        loading = reference("data/loading.png")
        background = reference("data/background.jpg")
        # The window's client area centred on the screen, as checked below. The left half of
        # the menu scene is the background alone.
        watch = ScreenWatch(self.display.name, ((1024 - 800) // 2, (768 - 600) // 2, 800, 600),
                            {"loading": (loading, None, 12), "menu": (background, (0, 0, 380, 600), 12)})
        watch.start()
        self.start()
        window = wait_for(lambda: self.display.windows("^Coopward$"), 20)
        self.assertTrue(window, "no window titled Coopward")
        window = window[-1]
        x, y, width, height = self.display.geometry(window)
        self.assertEqual((width, height), (800, 600))
        self.assertEqual((x, y), ((1024 - 800) // 2, (768 - 600) // 2))  # centred on the screen

        seen = watch.finish(30)
        seen_loading, seen_menu = seen.get("loading"), seen.get("menu")
        self.assertIsNotNone(seen_loading, "the loading picture never showed")
        self.assertIsNotNone(seen_menu, "the menu scene never showed")
        seen_loading.save(SHOTS / "program_loading.png")
        window = self.display.windows("^Coopward$")[-1]
        self.assertEqual(self.display.geometry(window), (x, y, 800, 600))

        # The drawn cursor follows the pointer: the menu arrow's tip at the pointer.
        self.display.run("xdotool", "mousemove", "--window", str(window), "200", "300")
        time.sleep(0.5)
        shot = self.client(window)
        shot.save(SHOTS / "program_menu.png")
        around = np.asarray(shot, np.float32)[300:330, 200:225]
        self.assertGreater(float(np.abs(around - background[300:330, 200:225]).mean()), 20,
                           "no cursor drawn at the pointer")
        # The six menu items on the right.
        items = np.asarray(shot, np.float32)[80:420, 450:660]
        self.assertGreater(float(np.abs(items - background[80:420, 450:660]).mean()), 20)

    def test_the_window_keeps_its_size(self):
        self.display.window_manager()
        self.start()
        background = reference("data/background.jpg")
        shown = wait_for(lambda: self.display.windows("^Coopward$") and difference(
            self.client(self.display.windows("^Coopward$")[-1]), background, (0, 0, 380, 600)) < 12, 30)
        self.assertTrue(shown, "the menu scene never showed")
        window = self.display.windows("^Coopward$")[-1]
        for width, height in ((1000, 700), (500, 400)):
            self.display.run("xdotool", "windowsize", str(window), str(width), str(height))
            time.sleep(1)
            self.assertEqual(self.display.geometry(window)[2:], (800, 600), (width, height))
        self.client(window).save(SHOTS / "program_after_resize.png")
        self.assertLess(difference(self.client(window), background, (0, 0, 380, 600)), 12)

    def test_maximize_restarts_in_full_screen(self):
        self.display.window_manager()
        first = self.start()
        background = reference("data/background.jpg")
        shown = wait_for(lambda: self.display.windows("^Coopward$") and difference(
            self.client(self.display.windows("^Coopward$")[-1]), background, (0, 0, 380, 600)) < 12, 30)
        self.assertTrue(shown, "the menu scene never showed")
        # The window manager maximizes the window (its maximize button or a title bar double click).
        self.display.run("wmctrl", "-r", "Coopward", "-b", "add,maximized_vert,maximized_horz")
        self.assertIsNotNone(wait_for(lambda: first.poll() is not None, 20), "the program did not end")
        self.assertEqual(first.returncode, 0)
        settings = (self.game / "data" / "settings.dat").read_bytes()
        self.assertEqual(len(settings), 20)
        self.assertEqual(settings[0], 0, "the settings file does not say full screen")
        restarted = wait_for(lambda: self.program_pids() - {first.pid}, 20)
        self.assertTrue(restarted, "no new instance started")
        full = wait_for(lambda: any(self.display.geometry(w)[2:] == (1024, 768)
                                    for w in self.display.windows("^Coopward$")), 20)
        self.assertTrue(full, "the new instance is not full screen")
        # The menu scene fills the screen.
        scaled = reference("data/background.jpg", (1024, 768))
        shown = wait_for(lambda: difference(self.display.screenshot(), scaled, (0, 0, 480, 768)) < 14, 30)
        self.display.screenshot().save(SHOTS / "program_full_screen.png")
        self.assertTrue(shown, "the full-screen menu scene did not show")

    def test_without_the_engine_library_it_ends_with_the_engine_message(self):
        (self.game / "SYSTEM.so").unlink()
        process = self.start()
        dialog = wait_for(lambda: self.display.windows("^Coopward$"), 20)
        self.assertTrue(dialog, "no message box shown")
        self.display.screenshot().save(SHOTS / "program_no_engine.png")
        self.assertIsNone(process.poll(), "the program must wait for the message to be read")
        for window in dialog:
            self.display.run("xdotool", "windowkill", str(window), check=False)
        self.assertIsNotNone(wait_for(lambda: process.poll() is not None, 10), "the program did not end")
        self.assertEqual(process.returncode, 1)
        self.assertIn(ENGINE_MESSAGE, process.stderr.read())


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1])
