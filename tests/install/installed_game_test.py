"""The installed game played from another folder: its data read-only, the player's files made in
$XDG_DATA_HOME/coopward on the first start, the main menu drawn, and a level started by a click.

    installed_game_test.py PREFIX OUT_DIR [COMMAND [PROGRAM]]

PREFIX is a finished `cmake --install` prefix (or /usr, for the Debian package). The game runs
through COMMAND (the desktop entry's command line, split at spaces), by default its launcher
PREFIX/games/coopward; PROGRAM is the program's path as its processes show it (another when
COMMAND runs it in a chroot), by default PREFIX/lib/coopward/Coopward. The game data and the
program's folders are read-only: as root inside a mount namespace of its own with both bound
read-only (root writes through file modes), else with the write bits taken off. Screenshots and the game's output are kept in OUT_DIR.
"""
import os
import shutil
import stat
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

PREFIX = Path(sys.argv[1]).resolve() if len(sys.argv) > 1 else Path("/usr/local")
OUT = Path(sys.argv[2]) if len(sys.argv) > 2 else Path("/tmp/coopward-installed")
DATA = PREFIX / "share" / "games" / "coopward"
PROGRAM_DIR = PREFIX / "lib" / "coopward"
COMMAND = sys.argv[3].split() if len(sys.argv) > 3 else [str(PREFIX / "games" / "coopward")]
PROGRAM = sys.argv[4] if len(sys.argv) > 4 else str(PROGRAM_DIR / "Coopward")
PLAYER_FILES = ("settings.dat", "records.dat")
SAVED_GAME = ("game.dat", "eggs.dat", "chick.dat", "mis.dat")
SCREEN = (1024, 768)
# The main menu's Start item: scale (6, 1) at (6, 8).
START_ITEM = field.world_to_pixel(6, 8)

# Binds the data and the program's folders read-only over themselves in a private mount
# namespace, proves that a write there fails, then becomes the game.
READ_ONLY_RUN = """set -e
for folder in "$1" "$2"; do
  mount --bind -o ro "$folder" "$folder"
  if touch "$folder/write-probe" 2>/dev/null; then echo "$folder is still writable" >&2; exit 97; fi
done
shift 2
exec "$@"
"""


def entries(folder):
    return sorted(str(path.relative_to(folder)) for path in folder.rglob("*"))


class InstalledGame(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        OUT.mkdir(parents=True, exist_ok=True)
        cls.work = Path(tempfile.mkdtemp(prefix="coopward-installed-"))
        cls.home = cls.work / "home"
        cls.xdg = cls.work / "xdg-data"  # made by the game itself
        cls.elsewhere = cls.work / "elsewhere"
        cls.home.mkdir()
        cls.elsewhere.mkdir()
        cls.installed_before = entries(DATA) + entries(PROGRAM_DIR)
        cls.logs = [open(OUT / name, "w") for name in ("xvfb.txt", "game.txt")]
        cls.xvfb, display = _start_xvfb(cls.logs[0])
        cls.env = dict(os.environ, DISPLAY=display, SDL_AUDIODRIVER="dummy", HOME=str(cls.home),
                       XDG_DATA_HOME=str(cls.xdg))
        # A window manager, so that the full-screen instance after a restart fills the screen.
        cls.manager = subprocess.Popen(["openbox"], env=cls.env, stdout=cls.logs[0], stderr=cls.logs[0])
        wait_for(lambda: "_NET_SUPPORTING_WM_CHECK(WINDOW)" in subprocess.run(
            ["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], env=cls.env, capture_output=True, text=True).stdout, 15)
        cls.chmodded = os.geteuid() != 0
        if cls.chmodded:
            command = COMMAND
            cls.set_writable(False)
        else:
            command = ["unshare", "--mount", "--propagation", "private", "sh", "-c", READ_ONLY_RUN,
                       "sh", str(DATA), str(PROGRAM_DIR)] + COMMAND
        cls.game = subprocess.Popen(command, cwd=cls.elsewhere, env=cls.env, stdout=cls.logs[1],
                                    stderr=subprocess.STDOUT)

    @staticmethod
    def set_writable(writable):
        subprocess.run(["chmod", "-R", "u+w" if writable else "a-w", str(DATA), str(PROGRAM_DIR)], check=True)

    @classmethod
    def restarted(cls):
        """The pids of the installed program's later instances (a restart starts them detached)."""
        found = subprocess.run(["pgrep", "-x", "-f", PROGRAM], capture_output=True, text=True).stdout.split()
        return {int(pid) for pid in found} - {cls.game.pid}

    @classmethod
    def tearDownClass(cls):
        for pid in cls.restarted():
            try:
                os.kill(pid, 9)
            except ProcessLookupError:
                pass
        if cls.game.poll() is None:
            cls.game.terminate()
            try:
                cls.game.wait(10)
            except subprocess.TimeoutExpired:
                cls.game.kill()
                cls.game.wait()
        for process in (cls.manager, cls.xvfb):
            if process.poll() is None:
                process.terminate()
                process.wait(10)
        for log in cls.logs:
            log.close()
        if cls.chmodded:
            cls.set_writable(True)
        shutil.rmtree(cls.work, ignore_errors=True)

    def run_tool(self, *command):
        return subprocess.run(list(command), env=self.env, capture_output=True, timeout=30)

    def window(self, size=(FIELD_WIDTH, FIELD_HEIGHT)):
        """The game's mapped window of that size, or None."""
        found = self.run_tool("xdotool", "search", "--name", "^Coopward$").stdout.decode().split()
        for window in found:
            info = self.run_tool("xwininfo", "-id", window).stdout.decode()
            if "IsViewable" in info and "Width: %d" % size[0] in info and "Height: %d" % size[1] in info:
                return window
        return None

    def client(self, window):
        info = self.run_tool("xwininfo", "-id", window).stdout.decode()
        values = dict(line.strip().partition(":")[::2] for line in info.splitlines() if ":" in line)
        if "Width" not in values:
            return None
        x, y = int(values["Absolute upper-left X"]), int(values["Absolute upper-left Y"])
        width, height = int(values["Width"]), int(values["Height"])
        shot = self.run_tool("xwd", "-root", "-silent")
        if shot.returncode != 0:
            return None
        return _parse_xwd(shot.stdout)[y:y + height, x:x + width], (x, y)

    def shot(self, window, name=None):
        taken = wait_for(lambda: self.client(window), 10)
        self.assertIsNotNone(taken, "no screenshot")
        picture, origin = taken
        if name:
            Image.fromarray(picture).save(OUT / ("%s.png" % name))
        return picture, origin

    def test_installed_game(self):
        pictures = field.FieldPictures(DATA)
        window = wait_for(lambda: self.game.poll() is None and self.window(), 90)
        self.assertIsNone(self.game.poll(), "the installed game ended; see %s" % (OUT / "game.txt"))
        self.assertIsNotNone(window, "no game window")
        self.assertTrue(wait_for(lambda: pictures.main_menu_shown(self.shot(window)[0]), 60),
                        "the main menu never showed")
        self.shot(window, "menu")

        # The player's folder is made private to the player, with the first start's files in it.
        player = self.xdg / "coopward"
        self.assertTrue(wait_for(lambda: all((player / name).is_file() for name in PLAYER_FILES), 10),
                        "no %s in %s" % (" or ".join(PLAYER_FILES), player))
        self.assertEqual(stat.S_IMODE(player.stat().st_mode), 0o700)
        self.assertEqual(entries(self.elsewhere), [], "the game wrote into its working folder")
        self.assertFalse((self.home / ".local").exists(), "XDG_DATA_HOME was not used")

        # A click on Start begins the first level on one of the two tracks.
        _, (x, y) = self.shot(window)
        self.run_tool("xdotool", "mousemove", str(x + int(START_ITEM[0])), str(y + int(START_ITEM[1])))
        time.sleep(0.3)
        self.run_tool("xdotool", "click", "1")
        self.assertTrue(wait_for(lambda: pictures.track_shown(self.shot(window)[0]), 30),
                        "no track after a click on Start")
        time.sleep(1)
        self.shot(window, "level")
        self.assertIsNone(self.game.poll(), "the game ended in the level")

        # Alt+Enter restarts the program in full screen: the installed program starts itself
        # anew, and the saved game of the level goes to the player's folder too.
        self.run_tool("xdotool", "windowfocus", "--sync", window)
        # Held for some frames: the game reads the keys' state once a frame.
        self.run_tool("xdotool", "keydown", "alt+Return")
        time.sleep(0.3)
        self.run_tool("xdotool", "keyup", "alt+Return")
        self.assertIsNotNone(wait_for(lambda: self.game.poll() is not None, 30), "the program did not end")
        self.assertTrue(wait_for(self.restarted, 30), "the installed program did not start again")
        self.assertTrue(all((player / name).is_file() for name in SAVED_GAME),
                        "the saved game is not in %s: %s" % (player, entries(player)))
        # The new instance reads the saved game back and shows its track again, in full screen.
        shown = wait_for(lambda: pictures.track_shown(self.field_shot("restarted")), 60)
        self.assertTrue(shown, "the restarted game did not show the level")
        self.assertEqual(entries(DATA) + entries(PROGRAM_DIR), self.installed_before,
                         "the installed folders changed")

    def field_shot(self, name):
        """The full screen at the field's 800 x 600 (the field fills the 4:3 screen), kept as name."""
        shot = self.run_tool("xwd", "-root", "-silent")
        picture = Image.new("RGB", (FIELD_WIDTH, FIELD_HEIGHT))
        if shot.returncode == 0:
            picture = Image.fromarray(_parse_xwd(shot.stdout)).resize((FIELD_WIDTH, FIELD_HEIGHT), Image.BOX)
        picture.save(OUT / ("%s.png" % name))
        return np.asarray(picture)


if __name__ == "__main__":
    end_cleanly_on_terminate()
    unittest.main(argv=sys.argv[:1], verbosity=2)
