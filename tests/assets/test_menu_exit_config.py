"""The exit screen's data: wdata/config.ini read line by line exactly as the game's reader
reads it (leading spaces dropped, numbers split at single spaces, every named file present),
the pictures sized at twice their rectangles, the countdown inside the exit sign, and the two
Internet Shortcut files.

    /usr/bin/python3 tests/assets/test_menu_exit_config.py [GAME_FOLDER]
"""
import sys
import tempfile
import unittest
from pathlib import Path

from PIL import Image

# The built game folder, given by the test runner; without it the exit screen is built here.
GAME_DIR = Path(sys.argv.pop(1)) if len(sys.argv) > 1 else None
ASSETS = Path(__file__).resolve().parents[2] / "assets"
sys.path.insert(0, str(ASSETS))
sys.dont_write_bytecode = True

from wdata import make_exit_screen  # noqa: E402


class ConfigReader:
    """The game's reader: any missing line, unreadable number or missing file makes it
    invalid; it reads nothing past the last line it needs."""

    def __init__(self, text, game_dir: Path):
        self.lines = text.split("\n")
        if self.lines and self.lines[-1] == "":
            self.lines.pop()
        self.position = 0
        self.game_dir = game_dir
        self.valid = True

    def text_line(self):
        if self.position >= len(self.lines) or not self.valid:
            self.valid = False
            return ""
        line = self.lines[self.position].lstrip(" ")
        self.position += 1
        return line

    def numbers(self, count):
        if self.position >= len(self.lines) or not self.valid:
            self.valid = False
            return [0] * count
        line = self.text_line()
        if line == "":
            self.valid = False
        values, at = [], 0
        for _ in range(count):
            end = line.find(" ", at)
            end = len(line) if end < 0 else end
            piece = line[at:end]
            at = end + 1
            try:
                values.append(int(piece))
            except ValueError:
                values.append(0)
                self.valid = False
        return values

    def existing_file(self):
        path = self.text_line()
        if not path or not (self.game_dir / path.replace("\\", "/")).is_file():
            self.valid = False
        return path

    def read(self):
        count = self.numbers(1)[0]
        screen = {"background": self.existing_file(), "links": [], "exit": None}
        for index in range(count):
            if index < count - 1:
                screen["links"].append({
                    "hover": self.numbers(4), "normal": self.numbers(4),
                    "normal picture": self.existing_file(), "hover picture": self.existing_file(),
                    "opens": self.existing_file()})
            else:
                screen["exit"] = {
                    "hover": self.numbers(4), "normal": self.numbers(4), "disabled": self.numbers(4),
                    "normal picture": self.existing_file(), "hover picture": self.existing_file(),
                    "disabled picture": self.existing_file()}
        screen["countdown at"] = self.numbers(2)
        screen["countdown start"] = self.numbers(1)[0]
        screen["countdown colour"] = self.numbers(3)
        screen["size given"] = self.text_line() == "TRUE"
        if screen["size given"]:
            screen["countdown size"] = self.numbers(1)[0]
        screen["lines left"] = len(self.lines) - self.position
        return screen


class ExitScreenData(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.tmp = tempfile.TemporaryDirectory()
        cls.game = GAME_DIR
        if cls.game is None:
            cls.game = Path(cls.tmp.name)
            make_exit_screen.build(cls.game)
        cls.text = (cls.game / "wdata/config.ini").read_text(encoding="ascii")
        reader = ConfigReader(cls.text, cls.game)
        cls.screen = reader.read()
        cls.valid = reader.valid

    @classmethod
    def tearDownClass(cls):
        cls.tmp.cleanup()

    def size(self, path):
        return Image.open(self.game / path.replace("\\", "/")).size

    def test_the_game_reads_the_whole_file(self):
        self.assertTrue(self.valid)
        self.assertEqual(self.screen["lines left"], 0)
        self.assertGreaterEqual(len(self.screen["links"]), 1)
        self.assertEqual(self.screen["links"][0]["opens"], "moregames.url")
        self.assertEqual(self.screen["countdown start"], 5)
        self.assertTrue(self.screen["size given"])
        self.assertTrue(all(0 <= c <= 255 for c in self.screen["countdown colour"]))

    def test_faults_the_reader_rejects(self):
        """The reader above is as strict as the game's: each of these faults ends the game
        without the exit screen, so none may be in our file."""
        lines = self.text.split("\n")
        faults = {
            "two spaces between numbers": ("140 470 240 72", "140  470 240 72"),
            "a missing picture": ("wdata\\exit_hover.png", "wdata\\nothing.png"),
            "a number cut short": ("420 470 240 72", "420 470 240"),
        }
        for name, (good, bad) in faults.items():
            with self.subTest(fault=name):
                self.assertIn(good, lines)
                broken = "\n".join(bad if line == good else line for line in lines)
                reader = ConfigReader(broken, self.game)
                reader.read()
                self.assertFalse(reader.valid)
        truncated = ConfigReader("\n".join(lines[:-3]), self.game)
        truncated.read()
        self.assertFalse(truncated.valid, "a missing line")

    def test_pictures_are_drawn_at_twice_their_rectangles(self):
        self.assertEqual(self.size(self.screen["background"]), (1600, 1200))
        buttons = [(link, ("normal", "hover")) for link in self.screen["links"]]
        buttons.append((self.screen["exit"], ("normal", "hover", "disabled")))
        for button, states in buttons:
            for state in states:
                with self.subTest(picture=button[f"{state} picture"]):
                    x, y, width, height = button[state]
                    self.assertTrue(0 <= x and x + width <= 800 and 0 <= y and y + height <= 600)
                    self.assertEqual(self.size(button[f"{state} picture"]), (2 * width, 2 * height))

    def test_buttons_do_not_overlap(self):
        rects = [link["normal"] for link in self.screen["links"]] + [self.screen["exit"]["normal"]]
        for i, (ax, ay, aw, ah) in enumerate(rects):
            for bx, by, bw, bh in rects[i + 1:]:
                self.assertTrue(ax + aw < bx or bx + bw < ax or ay + ah < by or by + bh < ay)

    def test_countdown_shows_inside_the_disabled_exit_sign(self):
        """The digit's advance box starts at x and its capitals centre 5 px above y."""
        x, y = self.screen["countdown at"]
        size = self.screen["countdown size"]
        advance = 1.1 * size * 0.06 * 25
        caps = 1.4 * size * 0.06 * 25
        left, top, width, height = self.screen["exit"]["disabled"]
        self.assertGreaterEqual(x, left)
        self.assertLessEqual(x + advance, left + width)
        self.assertGreaterEqual(y - 5 - caps / 2, top)
        self.assertLessEqual(y - 5 + caps / 2, top + height)

    def test_the_exit_screen_tests_copy_is_the_built_file(self):
        copy = Path(__file__).resolve().parents[1] / "exitscreen" / "project_config.ini"
        self.assertEqual((self.game / "wdata/config.ini").read_bytes(), copy.read_bytes())

    def test_link_files_are_internet_shortcuts(self):
        for name, url in (("moregames.url", "https://coopward.example.org/more-games"),
                          ("play.url", "https://coopward.example.org/play")):
            with self.subTest(file=name):
                lines = (self.game / name).read_text(encoding="ascii").splitlines()
                self.assertEqual(lines[:2], ["[InternetShortcut]", f"URL={url}"])


if __name__ == "__main__":
    unittest.main()
