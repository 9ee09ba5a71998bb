"""The Windows installer under Wine, in a new Wine prefix of its own: a silent install for every
user (/S), the installed game started from its Start-menu entry shows the menu, keeps its
settings in %APPDATA%\\Coopward (none in its own folder), plays a level and restarts into the
same game with Alt+Enter; a silent uninstall then removes the program, its Start-menu entry and
its line in the system's list of programs, and leaves the player's files. Then the same for one
user (/S /CurrentUser), uninstalled by the command the system's list holds. The program's and the
installer's file properties are read from their resources.

    wine_installer_test.py INSTALLER OUT_DIR

Screenshots and Wine's output are kept in OUT_DIR.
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

INSTALLER = Path(sys.argv[1]).resolve() if len(sys.argv) > 1 else Path("build-windows/Coopward-1.0.0-setup.exe")
OUT = Path(sys.argv[2]) if len(sys.argv) > 2 else Path("/tmp/coopward-wine-installer")
WINE = shutil.which("wine64") or shutil.which("wine") or "wine"
UNINSTALL_KEY = r"Software\Microsoft\Windows\CurrentVersion\Uninstall\Coopward"
START_ITEM = field.world_to_pixel(6, 8)
PLAYER_FILES = ("settings.dat", "records.dat")
SAVED_GAME = ("game.dat", "eggs.dat", "chick.dat", "mis.dat")
SETTINGS_SIZE = 20
PUBLISHER = "The Coopward developers"


def version_strings(exe):
    """The StringFileInfo of a program's version resource, as {name: value}."""
    raw = subprocess.run(["wrestool", "-x", "--raw", "-t", "16", str(exe)], capture_output=True,
                         check=True).stdout
    # Each entry: three 16-bit sizes and a type, the name, padding, the value, all in UTF-16.
    words = [word for word in raw.decode("utf-16-le", errors="replace").split("\0") if word]
    names = ("CompanyName", "FileDescription", "FileVersion", "ProductName", "ProductVersion", "LegalCopyright")
    found = {}
    for word, value in zip(words, words[1:]):
        name = next((name for name in names if word.endswith(name)), None)
        if name:
            found[name] = value
    return found


class WineInstaller(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        OUT.mkdir(parents=True, exist_ok=True)
        cls.work = Path(tempfile.mkdtemp(prefix="coopward-wine-installer-"))
        cls.prefix = cls.work / "prefix"
        (cls.work / "home").mkdir()
        cls.logs = [open(OUT / name, "w") for name in ("xvfb.txt", "wine.txt")]
        cls.xvfb, display = _start_xvfb(cls.logs[0])
        # No menu entries or file types of Wine's in the (temporary) home.
        cls.env = dict(os.environ, DISPLAY=display, WINEPREFIX=str(cls.prefix), WINEDEBUG="-all",
                       HOME=str(cls.work / "home"), XDG_DATA_HOME=str(cls.work / "home" / "data"),
                       WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d", SDL_AUDIODRIVER="dummy")
        cls.manager = subprocess.Popen(["openbox"], env=cls.env, stdout=cls.logs[0], stderr=cls.logs[0])
        started = time.monotonic()
        cls.wine("wineboot", "--init", timeout=300)
        cls.times = {"new prefix": time.monotonic() - started}
        drive = cls.prefix / "drive_c"
        cls.user_dir = next(path for path in (drive / "users").iterdir() if path.name != "Public")
        cls.appdata = cls.user_dir / "AppData" / "Roaming" / "Coopward"

    @classmethod
    def tearDownClass(cls):
        cls.wineserver("-k")
        for process in (cls.manager, cls.xvfb):
            if process.poll() is None:
                process.terminate()
                process.wait(10)
        for log in cls.logs:
            log.close()
        print("times: " + ", ".join("%s %.0f s" % item for item in cls.times.items()), file=sys.stderr)
        shutil.rmtree(cls.work, ignore_errors=True)

    @classmethod
    def wineserver(cls, *args):
        subprocess.run(["wineserver", *args], env=cls.env, check=False, timeout=120)

    @classmethod
    def wine(cls, *args, timeout=120):
        """Runs a Windows program and waits for it and every process it started to end."""
        result = subprocess.run([WINE, *args], env=cls.env, stdout=cls.logs[1], stderr=subprocess.STDOUT,
                                timeout=timeout)
        cls.wineserver("-w")
        return result.returncode

    def reg_query(self, root):
        out = subprocess.run([WINE, "reg", "query", root + "\\" + UNINSTALL_KEY], env=self.env, capture_output=True,
                             timeout=60).stdout.decode(errors="replace")
        return {line.split()[0]: line.split(None, 2)[2].strip() for line in out.splitlines()
                if len(line.split(None, 2)) == 3 and line.split()[1].startswith("REG_")}

    def listed_programs(self):
        return subprocess.run([WINE, "uninstaller", "--list"], env=self.env, capture_output=True,
                              timeout=60).stdout.decode(errors="replace")

    def run_tool(self, *command):
        return subprocess.run(list(command), env=self.env, capture_output=True, timeout=30)

    def game_pids(self):
        found = self.run_tool("pgrep", "-f", r"Coopward\.exe").stdout.split()
        return {int(pid) for pid in found}

    def window(self):
        """The origin of the game's 800 x 600 client area, or None."""
        found = self.run_tool("xdotool", "search", "--onlyvisible", "--name", "^Coopward$").stdout.decode()
        for window in found.split():
            info = self.run_tool("xwininfo", "-id", window).stdout.decode()
            values = dict(line.strip().partition(":")[::2] for line in info.splitlines() if ":" in line)
            if values.get("Width", "").strip() == str(FIELD_WIDTH) and values.get("Height", "").strip() == str(
                    FIELD_HEIGHT):
                return window, (int(values["Absolute upper-left X"]), int(values["Absolute upper-left Y"]))
        return None

    def shot(self, origin=None, name=None):
        """The game's field: the window's client area at origin, or the whole screen (full screen)
        brought to the field's size."""
        data = self.run_tool("xwd", "-root", "-silent")
        if data.returncode != 0:
            return np.zeros((FIELD_HEIGHT, FIELD_WIDTH, 3), np.uint8)
        screen = _parse_xwd(data.stdout)
        if origin:
            x, y = origin
            picture = np.ascontiguousarray(screen[y:y + FIELD_HEIGHT, x:x + FIELD_WIDTH])
        else:
            picture = np.asarray(Image.fromarray(screen).resize((FIELD_WIDTH, FIELD_HEIGHT), Image.BOX))
        if name:
            Image.fromarray(picture).save(OUT / ("%s.png" % name))
        return picture

    def test_1_installer_file_properties(self):
        values = version_strings(INSTALLER)
        self.assertEqual((values.get("CompanyName"), values.get("ProductVersion"), values.get("FileDescription")),
                         (PUBLISHER, "1.0.0", "Coopward installer"), values)

    def test_2_installed_for_every_user(self):
        drive = self.prefix / "drive_c"
        started = time.monotonic()
        self.assertEqual(self.wine(str(INSTALLER), "/S", timeout=300), 0, "the silent install failed")
        self.times["install"] = time.monotonic() - started
        program_dir = drive / "Program Files" / "Coopward"
        program = program_dir / "Coopward.exe"
        shortcut = drive / "ProgramData" / "Microsoft" / "Windows" / "Start Menu" / "Programs" / "Coopward.lnk"
        for path in (program, program_dir / "SYSTEM.dll", program_dir / "installed.txt",
                     program_dir / "Uninstall.exe", program_dir / "data" / "sprite.x", shortcut):
            self.assertTrue(path.is_file(), "%s was not installed" % path)
        values = version_strings(program)
        self.assertEqual((values.get("CompanyName"), values.get("ProductName"), values.get("FileVersion")),
                         (PUBLISHER, "Coopward", "1.0.0"))
        listed = self.reg_query("HKLM")
        self.assertEqual(listed.get("DisplayName"), "Coopward", listed)
        self.assertEqual(listed.get("Publisher"), PUBLISHER)
        self.assertEqual(listed.get("DisplayVersion"), "1.0.0")
        self.assertIn("Coopward.exe", listed.get("DisplayIcon", ""))
        self.assertIn("Coopward", self.listed_programs())

        # The game from its Start-menu entry.
        started = time.monotonic()
        launcher = subprocess.Popen([WINE, "start", "/unix", str(shortcut)], env=self.env, cwd=self.work,
                                    stdout=self.logs[1], stderr=subprocess.STDOUT)
        found = wait_for(self.window, 120, step=0.1)
        self.assertIsNotNone(found, "no 800 x 600 window named Coopward")
        window, origin = found
        pictures = field.FieldPictures(program_dir)
        menu = wait_for(lambda: pictures.main_menu_shown(self.shot(origin)), 90)
        self.assertTrue(menu, "the main menu never showed")
        self.times["start to menu"] = time.monotonic() - started
        self.shot(origin, "installed-menu")
        launcher.wait(30)
        first = self.game_pids()
        self.assertEqual(len(first), 1, "not one game process: %s" % first)

        # The player's files in %APPDATA%\Coopward, none among the installed data.
        settings = self.appdata / "settings.dat"
        self.assertTrue(wait_for(lambda: settings.is_file() and settings.stat().st_size == SETTINGS_SIZE, 10),
                        "no settings of %d bytes in %s" % (SETTINGS_SIZE, self.appdata))
        self.assertTrue(all((self.appdata / name).is_file() for name in PLAYER_FILES), list(self.appdata.iterdir()))
        self.assertEqual(sorted(program_dir.rglob("*.dat*")), [], "player's files in the program's folder")

        # A level, then Alt+Enter: the program starts itself anew in full screen and goes on
        # with the same game, saved in the player's folder.
        self.run_tool("xdotool", "mousemove", str(origin[0] + int(START_ITEM[0])), str(origin[1] + int(START_ITEM[1])))
        time.sleep(0.5)
        self.run_tool("xdotool", "click", "1")
        track = wait_for(lambda: pictures.track_shown(self.shot(origin)), 30)
        self.assertTrue(track, "no track after a click on Start")
        time.sleep(1)
        self.shot(origin, "installed-level")
        self.run_tool("xdotool", "windowfocus", "--sync", window)
        self.run_tool("xdotool", "keydown", "alt+Return")
        time.sleep(0.3)
        self.run_tool("xdotool", "keyup", "alt+Return")
        self.assertTrue(wait_for(lambda: not (self.game_pids() & first), 30), "the first instance did not end")
        self.assertTrue(wait_for(lambda: self.game_pids() - first, 30), "the game did not start again")
        self.assertTrue(all((self.appdata / name).is_file() for name in SAVED_GAME),
                        "the saved game is not in %s: %s" % (self.appdata, sorted(self.appdata.iterdir())))
        again = wait_for(lambda: pictures.track_shown(self.shot()), 60)
        self.shot(name="installed-restarted")
        self.assertEqual(again, track, "the restarted game did not show the same level")
        self.assertEqual(sorted(program_dir.rglob("*.dat*")), [], "player's files in the program's folder")
        self.wineserver("-k")

        # The silent uninstall: the program, its entry and its line go; the player's files stay.
        kept = sorted(path.name for path in self.appdata.iterdir())
        started = time.monotonic()
        self.assertEqual(self.wine(str(program_dir / "Uninstall.exe"), "/S", timeout=300), 0)
        self.times["uninstall"] = time.monotonic() - started
        self.assertFalse(program_dir.exists(), "left: %s" % (sorted(program_dir.rglob("*")) if program_dir.exists()
                                                              else ""))
        self.assertFalse(shortcut.exists(), "the Start-menu entry is still there")
        self.assertEqual(self.reg_query("HKLM"), {}, "the uninstall key is still there")
        self.assertNotIn("Coopward", self.listed_programs())
        self.assertEqual(sorted(path.name for path in self.appdata.iterdir()), kept, "the player's files changed")

    def test_3_installed_for_one_user(self):
        self.assertEqual(self.wine(str(INSTALLER), "/S", "/CurrentUser", timeout=300), 0)
        program_dir = self.user_dir / "AppData" / "Local" / "Programs" / "Coopward"
        shortcut = self.user_dir / "AppData" / "Roaming" / "Microsoft" / "Windows" / "Start Menu" / "Programs" / \
            "Coopward.lnk"
        self.assertTrue((program_dir / "Coopward.exe").is_file(), "not installed in the user's programs folder")
        self.assertTrue((program_dir / "installed.txt").is_file())
        self.assertTrue(shortcut.is_file(), "no Start-menu entry of the user's")
        listed = self.reg_query("HKCU")
        self.assertEqual(listed.get("DisplayName"), "Coopward", listed)
        self.assertEqual(self.reg_query("HKLM"), {}, "listed for every user")
        # Uninstalled as the system's list would do it, by its quiet command.
        command = listed.get("QuietUninstallString", "")
        self.assertIn("/CurrentUser", command)
        exe, _, args = command[1:].partition('" ')
        self.assertEqual(self.wine(exe, *args.split(), timeout=300), 0)
        self.assertFalse(program_dir.exists())
        self.assertFalse(shortcut.exists())
        self.assertEqual(self.reg_query("HKCU"), {})


if __name__ == "__main__":
    end_cleanly_on_terminate()
    unittest.main(argv=sys.argv[:1], verbosity=2)
