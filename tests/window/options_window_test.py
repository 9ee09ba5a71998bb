"""The options, the help pages and the yard's animals in the real game, judged from screenshots.

Each test runs a fresh copy of the built game under an Xvfb of its own (with openbox where a
restart must come back minimised) and asks the engine for a log of the sounds it plays
(COOPWARD_SOUND_LOG). Screenshots of each step are kept in OUT_DIR.

    options_window_test.py GAME_DIR OUT_DIR
"""
import sys
import time
import unittest
from pathlib import Path

import numpy as np
from PIL import Image

sys.path.insert(0, str(Path(__file__).resolve().parent))
from vision import field  # noqa: E402
from vision.desktop import SCREEN, Desktop, wait_for  # noqa: E402
from vision.session import end_cleanly_on_terminate  # noqa: E402

GAME = Path(sys.argv[1]) if len(sys.argv) > 1 else Path("build/game")
OUT = Path(sys.argv[2]) if len(sys.argv) > 2 else Path("/tmp/coopward-options")

HOVER_SOUND = "sound\\mainmenuchg.WAV"
# Where the help page stands: scale (8, 6) at (0, 1), 12.8 x 9.6 world units.
PAGE_BOX = tuple(int(v) for v in (*field.world_to_pixel(-6.4, 5.8), *field.world_to_pixel(6.4, -3.8)))
# The yard's animals: the cow walks around (-9, -9), the bird flies along y 10, the snail
# crawls between x 9 and 12 at y -9.
COW_BOX = tuple(int(v) for v in (*field.world_to_pixel(-11.5, -6.8), *field.world_to_pixel(-7.2, -11.2)))
BIRD_ROW = tuple(int(v) for v in (*field.world_to_pixel(-16, 11), *field.world_to_pixel(16, 9)))
SNAIL_BOX = tuple(int(v) for v in (*field.world_to_pixel(8, -8.1), *field.world_to_pixel(13, -9.9)))


def crop(shot, box):
    left, top, right, bottom = box
    return shot[top:bottom, left:right].astype(np.int16)


def changed(a, b, box):
    return float(np.abs(crop(a, box) - crop(b, box)).mean())


class OptionsHelpAndAnimals(unittest.TestCase):
    def setUp(self):
        self.desktop = None
        self.pictures = field.FieldPictures(GAME)

    def tearDown(self):
        if self.desktop:
            self.desktop.close()

    def start(self, window_manager=False):
        self.desktop = Desktop(GAME, OUT, self.id().split(".")[-1], window_manager)
        self.sound_log = self.desktop.folder / "sounds.txt"
        self.desktop.env["COOPWARD_SOUND_LOG"] = str(self.sound_log)
        self.desktop.start()
        self.window = wait_for(self.desktop.viewable_window, 60)
        self.assertIsNotNone(self.window, "no game window")
        self.assertTrue(wait_for(lambda: self.pictures.main_menu_shown(self.shot()), 60), "no main menu")
        self.desktop.focus(self.window)

    def shot(self, name=None):
        picture = self.desktop.client(self.window)
        if name:
            self.desktop.save(picture, name)
        return picture

    def point(self, x, y):
        """The pointer to world point (x, y)."""
        px, py = field.world_to_pixel(x, y)
        ox, oy = self.desktop.origin(self.window)
        self.desktop.run("xdotool", "mousemove", str(ox + int(px)), str(oy + int(py)))
        time.sleep(0.15)

    def click(self, x, y):
        self.point(x, y)
        self.desktop.run("xdotool", "click", "1")
        time.sleep(0.3)

    def hover_sounds(self):
        if not self.sound_log.exists():
            return 0
        return sum(1 for line in self.sound_log.read_text().splitlines() if line == "play " + HOVER_SOUND)

    def settings(self):
        return (self.desktop.game / "data" / "settings.dat").read_bytes()

    def open_options(self):
        self.click(6, 6)
        self.assertTrue(wait_for(lambda: self.options_shown(self.shot()), 5), "no options screen")

    @staticmethod
    def options_shown(shot):
        """The options' board with its dark rows of text: black glyphs across the label column."""
        labels = crop(shot, tuple(int(v) for v in (*field.world_to_pixel(-5.7, 5), *field.world_to_pixel(-2, -3.6))))
        return (labels.max(axis=2) < 40).sum() > 400

    def test_sound_off_from_the_mouse_silences_the_menu(self):
        self.start()
        for y in (8, 6, 4, 2):  # hovering the items plays the hover sound
            self.point(6, y)
        time.sleep(0.3)
        before = self.hover_sounds()
        self.assertGreaterEqual(before, 3, "the hover sound did not play")
        self.open_options()
        self.click(5, 2.5)  # sound: off
        time.sleep(0.3)
        self.shot("1-sound-off")
        self.click(-2, -5.5)  # Apply
        self.assertTrue(wait_for(lambda: self.pictures.main_menu_shown(self.shot()), 5))
        self.assertEqual(self.settings()[1], 0, "settings.dat still says sound on")
        after = self.hover_sounds()
        for y in (8, 6, 4, 2, 0, -2):
            self.point(6, y)
        time.sleep(0.5)
        self.shot("2-menu-silent")
        self.assertEqual(self.hover_sounds(), after, "the hover sound still plays")

    def test_full_screen_from_the_options(self):
        self.start(window_manager=True)
        self.open_options()
        self.click(5, 4.5)  # full screen
        self.shot("1-full-screen-chosen")
        first = self.desktop.first
        self.click(-2, -5.5)  # Apply
        self.assertIsNotNone(wait_for(lambda: first.poll() is not None, 10), "the program did not end")
        full = wait_for(lambda: self.desktop.viewable_window(SCREEN), 30)
        self.assertIsNotNone(full, "no full-screen instance")
        self.assertEqual(self.settings()[0], 0)
        scaled = lambda: np.asarray(Image.fromarray(self.desktop.screen()).resize((800, 600), Image.BILINEAR))
        self.assertTrue(wait_for(lambda: self.pictures.main_menu_shown(scaled(), tolerance=14), 30),
                        "the full-screen instance shows no menu")
        self.desktop.save(self.desktop.screen(), "2-full-screen-menu")

    def test_a_new_boss_key_hides_the_game(self):
        self.start(window_manager=True)
        self.open_options()
        self.click(2, -3)  # the boss key row: waiting for a key
        time.sleep(0.3)
        self.shot("1-waiting-for-a-key")
        self.desktop.run("xdotool", "keydown", "shift")
        time.sleep(0.15)
        self.desktop.key("F5")
        time.sleep(0.15)
        self.desktop.run("xdotool", "keyup", "shift")
        time.sleep(0.3)
        self.shot("2-shift-f5")
        self.click(-2, -5.5)  # Apply
        settings = self.settings()
        self.assertEqual((settings[14], settings[15], settings[16]), (63, 0, 1), "not Shift+F5 in settings.dat")
        self.play()
        self.desktop.key("F5")  # without Shift: nothing
        time.sleep(1)
        self.assertIsNone(self.desktop.first.poll(), "F5 alone restarted the game")
        self.desktop.run("xdotool", "keydown", "shift")
        time.sleep(0.15)
        self.desktop.key("F5")
        time.sleep(0.15)
        self.desktop.run("xdotool", "keyup", "shift")
        self.assertIsNotNone(wait_for(lambda: self.desktop.first.poll() is not None, 10), "no restart")
        hidden = wait_for(lambda: [w for w in self.desktop.windows() if self.desktop.iconic(w)], 20)
        self.assertTrue(hidden, "the new instance is not minimised")

    def play(self):
        """From the main menu into a level, by a click on Start."""
        self.click(6, 8)
        self.assertTrue(wait_for(lambda: self.pictures.track_shown(self.shot()), 20), "no level")
        time.sleep(1)
        self.shot("3-playing")

    def test_help_pages_turn_by_keys_and_mouse(self):
        self.start()
        self.click(6, 4)  # Help
        pages = [np.asarray(Image.open(GAME / "data" / ("over%d.png" % n)).convert("RGBA").resize(
            (PAGE_BOX[2] - PAGE_BOX[0], PAGE_BOX[3] - PAGE_BOX[1]), Image.BILINEAR), np.int16) for n in range(1, 7)]

        def page_shown(shot):
            part = crop(shot, PAGE_BOX)
            scores = [float(np.abs(part - page[:, :, :3])[page[:, :, 3] > 250].mean()) for page in pages]
            best = int(np.argmin(scores))
            return best + 1 if scores[best] < 25 else None

        seen = []
        self.assertTrue(wait_for(lambda: page_shown(self.shot()) == 1, 5), "help does not open on page 1")
        seen.append(1)
        self.desktop.key("Right")  # the next-page word
        for expected in (2, 3, 4):
            self.desktop.key("Return")
            self.assertTrue(wait_for(lambda: page_shown(self.shot()) == expected, 5), "no page %d" % expected)
            seen.append(expected)
        for expected in (5, 6, 1):
            self.click(1.5, -6.7)  # next, by the mouse
            self.assertTrue(wait_for(lambda: page_shown(self.shot()) == expected, 5), "no page %d" % expected)
            seen.append(expected)
            self.shot("page-%d" % expected)
        self.click(-2.5, -6.7)  # previous: from 1 round to 6
        self.assertTrue(wait_for(lambda: page_shown(self.shot()) == 6, 5))
        self.assertEqual(sorted(set(seen)), [1, 2, 3, 4, 5, 6])
        self.desktop.key("Escape")
        self.assertTrue(wait_for(lambda: self.pictures.main_menu_shown(self.shot()), 5))

    def test_the_animals_move_behind_the_menu(self):
        self.start()
        self.point(-14, 11)  # the pointer out of the way
        first = self.shot("1-menu")
        time.sleep(1)
        second = self.shot("2-menu-a-second-later")
        for name, box in (("cow", COW_BOX), ("bird", BIRD_ROW), ("snail", SNAIL_BOX)):
            self.assertGreater(changed(first, second, box), 0.3, "the %s did not move" % name)
        # Elsewhere the menu stands still.
        still = tuple(int(v) for v in (*field.world_to_pixel(2, 8.5), *field.world_to_pixel(11, -2.5)))
        self.assertLess(changed(first, second, still), 0.3)


if __name__ == "__main__":
    end_cleanly_on_terminate()
    OUT.mkdir(parents=True, exist_ok=True)
    unittest.main(argv=sys.argv[:1], verbosity=2)
