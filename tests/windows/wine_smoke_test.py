"""The Windows build under Wine: Coopward.exe starts in an Xvfb, shows the loading picture and
then the main menu, writes its settings beside itself (the portable game keeps them in its
data folder), and a click on Start begins a level.

    wine_smoke_test.py GAME_DIR OUT_DIR [WINEPREFIX]

GAME_DIR is the Windows game folder (Coopward.exe, SYSTEM.dll, the DLLs, data, sound, wdata);
a copy of it is run. The game runs in WINEPREFIX, made when it is missing; by default in a new
prefix of its own, as on a player's first start. Screenshots and Wine's output are kept in
OUT_DIR.
"""
import os
import shutil
import subprocess
import sys
import tempfile
import time
import unittest
from pathlib import Path

import numpy as np
from PIL import Image

sys.path.insert(0, str(Path(__file__).resolve().parents[1] / "window"))
from vision import field  # noqa: E402
from vision.desktop import wait_for  # noqa: E402
from vision.session import FIELD_HEIGHT, FIELD_WIDTH, _parse_xwd, _start_xvfb  # noqa: E402
from vision.session import end_cleanly_on_terminate  # noqa: E402

GAME = Path(sys.argv[1]).resolve() if len(sys.argv) > 1 else Path("build-windows/Coopward")
OUT = Path(sys.argv[2]) if len(sys.argv) > 2 else Path("/tmp/coopward-wine")
PREFIX = Path(sys.argv[3]).resolve() if len(sys.argv) > 3 else None
START_ITEM = field.world_to_pixel(6, 8)
WINE = shutil.which("wine64") or shutil.which("wine") or "wine"
SETTINGS_SIZE = 20


class WineSmoke(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        OUT.mkdir(parents=True, exist_ok=True)
        cls.work = Path(tempfile.mkdtemp(prefix="coopward-wine-"))
        cls.game = cls.work / "Coopward"
        shutil.copytree(GAME, cls.game)
        for stale in cls.game.glob("data/*.dat*"):
            stale.unlink()
        cls.logs = [open(OUT / name, "w") for name in ("xvfb.txt", "wine.txt")]
        cls.xvfb, display = _start_xvfb(cls.logs[0])
        prefix = PREFIX or cls.work / "prefix"
        # Wine's menu entries and file types of a new prefix are not made (in the home).
        cls.env = dict(os.environ, DISPLAY=display, WINEPREFIX=str(prefix), WINEDEBUG="-all",
                       WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d", SDL_AUDIODRIVER="dummy")
        if not (prefix / "system.reg").exists():
            subprocess.run([WINE, "wineboot", "--init"], env=cls.env, stdout=cls.logs[1],
                           stderr=subprocess.STDOUT, timeout=300)
        # The game must start a Wine session of its own, on this display. wineboot returns
        # while the processes it started still run, its desktop among them, and a program
        # started before the session ends joins it: after a wineboot or a program run without a
        # display (the unit tests of scripts/build-windows.sh), its window cannot be made
        # ("Couldn't create window"). The session ends within seconds of its last program.
        subprocess.run(["wineserver", "-w"], env=cls.env, timeout=300)
        cls.program = subprocess.Popen([WINE, str(cls.game / "Coopward.exe")], cwd=cls.game, env=cls.env,
                                       stdout=cls.logs[1], stderr=subprocess.STDOUT)

    @classmethod
    def tearDownClass(cls):
        subprocess.run(["wineserver", "-k"], env=cls.env, check=False, timeout=60)
        if cls.program.poll() is None:
            cls.program.kill()
        cls.program.wait(30)
        if cls.xvfb.poll() is None:
            cls.xvfb.terminate()
            cls.xvfb.wait(10)
        for log in cls.logs:
            log.close()
        shutil.rmtree(cls.work, ignore_errors=True)

    def run_tool(self, *command):
        return subprocess.run(list(command), env=self.env, capture_output=True, timeout=30)

    def window(self):
        """The game's mapped window with an 800 x 600 client area: (x, y) of that area, or None."""
        found = self.run_tool("xdotool", "search", "--onlyvisible", "--name", "^Coopward$").stdout.decode()
        for window in found.split():
            info = self.run_tool("xwininfo", "-id", window).stdout.decode()
            values = dict(line.strip().partition(":")[::2] for line in info.splitlines() if ":" in line)
            if values.get("Width", "").strip() == str(FIELD_WIDTH) and values.get("Height", "").strip() == str(
                    FIELD_HEIGHT):
                return int(values["Absolute upper-left X"]), int(values["Absolute upper-left Y"])
        return None

    def shot(self, origin, name=None):
        data = self.run_tool("xwd", "-root", "-silent")
        self.assertEqual(data.returncode, 0, "xwd failed")
        x, y = origin
        picture = _parse_xwd(data.stdout)[y:y + FIELD_HEIGHT, x:x + FIELD_WIDTH]
        if name:
            Image.fromarray(np.ascontiguousarray(picture)).save(OUT / ("%s.png" % name))
        return picture

    def test_starts_shows_the_menu_and_plays(self):
        loading = np.asarray(Image.open(GAME / "data" / "loading.png").convert("RGB").resize(
            (FIELD_WIDTH, FIELD_HEIGHT), Image.BILINEAR), np.float32)
        pictures = field.FieldPictures(GAME)
        origin = wait_for(lambda: self.program.poll() is not None or self.window(), 120, step=0.05)
        self.assertIsNone(self.program.poll(), "Coopward.exe ended; see %s" % (OUT / "wine.txt"))
        self.assertIsNotNone(origin, "no 800 x 600 window named Coopward")

        seen_loading = seen_menu = None
        end = time.monotonic() + 90
        while time.monotonic() < end and seen_menu is None:
            shot = self.shot(origin)
            if seen_loading is None and float(np.abs(shot.astype(np.float32) - loading).mean()) < 12:
                seen_loading = shot
                Image.fromarray(shot).save(OUT / "loading.png")
            if pictures.main_menu_shown(shot):
                seen_menu = shot
                Image.fromarray(shot).save(OUT / "menu.png")
        self.assertIsNotNone(seen_loading, "the loading picture never showed")
        self.assertIsNotNone(seen_menu, "the main menu never showed")

        settings = self.game / "data" / "settings.dat"
        self.assertTrue(wait_for(lambda: settings.is_file() and settings.stat().st_size == SETTINGS_SIZE, 10),
                        "no settings file of %d bytes in the game's data folder" % SETTINGS_SIZE)

        self.run_tool("xdotool", "mousemove", str(origin[0] + int(START_ITEM[0])),
                      str(origin[1] + int(START_ITEM[1])))
        time.sleep(0.5)
        self.run_tool("xdotool", "click", "1")
        self.assertTrue(wait_for(lambda: pictures.track_shown(self.shot(origin)), 30),
                        "no track after a click on Start")
        time.sleep(1)
        self.shot(origin, "level")
        self.assertIsNone(self.program.poll(), "the game ended in the level")


if __name__ == "__main__":
    end_cleanly_on_terminate()
    unittest.main(argv=sys.argv[:1], verbosity=2)
