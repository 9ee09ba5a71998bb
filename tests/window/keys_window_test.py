"""The keyboard, the questions and the restarts of the real game, judged from screenshots.

Each test runs a fresh copy of the built game under an Xvfb of its own (with openbox where the
window manager matters: minimising, restoring, the close button) and a stand-in desktop opener
on the PATH. Screenshots of each step are kept in OUT_DIR.

    keys_window_test.py GAME_DIR OUT_DIR
"""
import sys
import time
import unittest
from pathlib import Path

import numpy as np
from PIL import Image

sys.path.insert(0, str(Path(__file__).resolve().parent))
from vision import eggs, field, hud  # noqa: E402
from vision.desktop import SCREEN, Desktop, wait_for  # noqa: E402
from vision.session import end_cleanly_on_terminate  # noqa: E402

GAME = Path(sys.argv[1]) if len(sys.argv) > 1 else Path("build/game")
OUT = Path(sys.argv[2]) if len(sys.argv) > 2 else Path("/tmp/coopward-keys")

FIRST_EGG_ON_TRACK = 20  # seconds of play: the first hen has walked the belt and laid its egg
MOVING_AREA = (0, 0, 690, 560)  # the belt, the hens and the track, left of the panel
PAUSE_BAND = (200, 255, 600, 345)  # the pause text, scale 2 across the middle
SLATE = (280, 240, 520, 330)  # the question's dark slate on the confirmation board
QUESTION = (300, 255, 520, 300)
YES_WORD = (320, 345, 375, 375)
NO_WORD = (430, 345, 475, 375)
EXIT_BUTTON = (540, 506)  # client pixels: the exit sign of the project's exit screen
LIVES = (700, 250, 795, 480)  # the panel's three life icons


def crop(shot, box):
    left, top, right, bottom = box
    return shot[top:bottom, left:right].astype(np.int16)


def changed(a, b, box=MOVING_AREA):
    """Mean difference of two shots in a box: 0 when nothing moved."""
    return float(np.abs(crop(a, box) - crop(b, box)).mean())


def grown(mask):
    """A mask grown by one pixel each way."""
    out = mask.copy()
    out[1:] |= mask[:-1]
    out[:-1] |= mask[1:]
    out[:, 1:] |= mask[:, :-1]
    out[:, :-1] |= mask[:, 1:]
    return out


def white_pixels(shot, box):
    return int((crop(shot, box).min(axis=2) > 225).sum())


def pause_text_shown(shot):
    return white_pixels(shot, PAUSE_BAND) > 3000


def board_shown(shot):
    """The confirmation board: its dark slate with a yellow question on it."""
    slate = (crop(shot, SLATE).max(axis=2) < 70).mean()
    question = crop(shot, QUESTION)
    yellow = ((question[:, :, 0] > 200) & (question[:, :, 1] > 200) & (question[:, :, 2] < 80)).sum()
    return slate > 0.6 and yellow > 150


def highlighted_answer(shot):
    """"yes" or "no", whichever word is printed white (the other is black), else None."""
    yes, no = white_pixels(shot, YES_WORD), white_pixels(shot, NO_WORD)
    if yes > 60 and no == 0:
        return "yes"
    if no > 60 and yes == 0:
        return "no"
    return None


class KeysAndRestarts(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.pictures = field.FieldPictures(GAME)
        cls.looks = eggs.Looks(GAME)
        exit_background = Image.open(GAME / "wdata" / "exit_bg.png").convert("RGB").resize((800, 600), Image.BOX)
        cls.exit_background = np.asarray(exit_background).astype(np.int16)

    def setUp(self):
        self.desktop = None

    def tearDown(self):
        if self.desktop:
            self.desktop.close()

    def open_desktop(self, window_manager=False):
        self.desktop = Desktop(GAME, OUT, self.id().split(".")[-1], window_manager)
        return self.desktop

    def start_on_menu(self):
        """The game started and its menu drawn; returns its window."""
        desktop = self.desktop
        desktop.start()
        window = wait_for(desktop.viewable_window, 60)
        self.assertIsNotNone(window, "no game window")
        self.assertTrue(wait_for(lambda: self.pictures.main_menu_shown(desktop.client(window)), 60),
                        "the main menu never showed")
        desktop.focus(window)
        return window

    def play_until_eggs_roll(self, window):
        """Enter on Start, the level caption, then play until eggs are on the track."""
        desktop = self.desktop
        desktop.key("Return")
        self.assertTrue(wait_for(lambda: self.pictures.track_shown(desktop.client(window)), 20),
                        "no track after Start")
        # An egg the pause text will not cover, so that a picture before a pause and one after it
        # have an egg to compare (the first egg alone may still be in the text's band).
        self.assertTrue(wait_for(lambda: self.comparable_eggs(self.chain(desktop.client(window))),
                                 FIRST_EGG_ON_TRACK + 20), "no egg ever reached the track")
        time.sleep(1)

    @staticmethod
    def comparable_eggs(chain):
        """The eggs outside the band the pause text covers."""
        return [egg for egg in chain
                if not PAUSE_BAND[1] - 15 <= field.world_to_pixel(egg.x, egg.y)[1] <= PAUSE_BAND[3] + 15]

    def paused(self, window):
        """The field once the game is paused: the eggs stay where the picture shows them, however
        long the keys that follow take to arrive on a busy machine."""
        self.desktop.key("space")
        self.assertTrue(wait_for(lambda: pause_text_shown(self.desktop.client(window)), 10), "no pause")
        time.sleep(0.3)
        return self.desktop.client(window)

    def chain(self, shot):
        kind = self.pictures.track_shown(shot)
        if kind is None:
            return []
        return eggs.find_eggs(shot, self.pictures.background(kind), self.looks)

    def assert_same_chain(self, before, after, tolerance=9):
        """The eggs of before are all in after, each of its look within tolerance pixels,
        except those the pause text covers in after."""
        later = self.chain(after)
        seen = 0
        for egg in self.comparable_eggs(self.chain(before)):
            px, py = field.world_to_pixel(egg.x, egg.y)
            seen += 1
            close = [other for other in later if other.look == egg.look and np.hypot(
                *(np.subtract(field.world_to_pixel(other.x, other.y), (px, py)))) <= tolerance]
            self.assertTrue(close, "the %s egg at pixel (%d, %d) is not where it was" % (egg.look, px, py))
        self.assertGreater(seen, 0, "no egg to compare")

    def assert_same_panel(self, before, after, scaled=False):
        """The same level and score digits and the same life icons; a shot scaled down from full
        screen differs a little in every edge."""
        for name, box in (("level", hud.PANEL_LEVEL_BOX), ("score", hud.PANEL_SCORE_BOX)):
            digits = [hud.panel_digits(shot, box) for shot in (before, after)]
            if scaled:
                digits = [grown(mask) for mask in digits]
            self.assertGreater(digits[0].sum(), 20, "no %s on the panel" % name)
            self.assertGreater(hud.overlap(*digits), 0.7, "the %s on the panel differs" % name)
        self.assertLess(changed(before, after, LIVES), 10 if scaled else 3, "the life icons differ")

    def assert_frozen(self, window, seconds=1.5):
        first = self.desktop.client(window)
        time.sleep(seconds)
        self.assertLess(changed(first, self.desktop.client(window)), 0.5, "the field moves")

    def assert_moving(self, window, seconds=1.0):
        first = self.desktop.client(window)
        time.sleep(seconds)
        self.assertGreater(changed(first, self.desktop.client(window)), 0.5, "the field stands still")

    def test_pause_and_the_leave_question(self):
        desktop = self.open_desktop()
        window = self.start_on_menu()
        self.play_until_eggs_roll(window)
        self.assert_moving(window)

        desktop.key("space")
        time.sleep(0.5)
        paused = desktop.client(window)
        desktop.save(paused, "1-paused")
        self.assertTrue(pause_text_shown(paused), "no pause text")
        self.assert_frozen(window)
        desktop.key("space")
        time.sleep(0.5)
        self.assertFalse(pause_text_shown(desktop.client(window)))
        self.assert_moving(window)

        desktop.key("Escape")
        time.sleep(0.5)
        question = desktop.client(window)
        desktop.save(question, "2-leave-question")
        self.assertTrue(board_shown(question), "no leave question")
        self.assertEqual(highlighted_answer(question), "yes")
        self.assert_frozen(window)
        desktop.key("Right", "Return")  # No
        time.sleep(0.5)
        back = desktop.client(window)
        desktop.save(back, "3-back-in-play")
        self.assertFalse(board_shown(back))
        self.assert_moving(window)

        desktop.key("Escape")
        time.sleep(0.5)
        self.assertEqual(highlighted_answer(desktop.client(window)), "no")
        desktop.key("Left", "Return")  # Yes
        self.assertTrue(wait_for(lambda: self.pictures.main_menu_shown(desktop.client(window)), 10),
                        "Yes did not bring the main menu back")
        desktop.save(desktop.client(window), "4-menu")

    def test_quit_through_the_exit_screen(self):
        desktop = self.open_desktop(window_manager=True)
        window = self.start_on_menu()
        desktop.key("Escape")
        # A busy machine may take more than a frame or two to show the board.
        wait_for(lambda: board_shown(desktop.client(window)), 5)
        question = desktop.client(window)
        desktop.save(question, "1-quit-question")
        self.assertTrue(board_shown(question), "Escape on the menu did not ask")
        self.assertEqual(highlighted_answer(question), "no")
        desktop.key("Return")  # No
        self.assertTrue(wait_for(lambda: self.pictures.main_menu_shown(desktop.client(window)), 10))

        desktop.run("wmctrl", "-c", "Coopward")  # the window's close button
        wait_for(lambda: board_shown(desktop.client(window)), 5)
        question = desktop.client(window)
        desktop.save(question, "2-close-button")
        self.assertTrue(board_shown(question), "the close button did not ask")
        self.assertEqual(highlighted_answer(question), "no")
        self.assertIsNone(desktop.first.poll(), "the close button ended the program")

        desktop.key("Left", "Return")  # Yes
        self.assertTrue(wait_for(lambda: changed(desktop.client(window), self.exit_background,
                                                 (0, 0, 800, 420)) < 6, 10), "no exit screen")
        exit_screen = desktop.client(window)
        desktop.save(exit_screen, "3-exit-screen")
        # The countdown's digit in the disabled exit sign, until it has run out.
        digit_box = (595, 485, 640, 530)
        self.assertGreater(changed(exit_screen, self.exit_background, digit_box), 20, "no countdown")
        x, y = desktop.origin(window)
        desktop.run("xdotool", "mousemove", str(x + EXIT_BUTTON[0]), str(y + EXIT_BUTTON[1]))
        time.sleep(0.3)
        desktop.run("xdotool", "click", "1")
        time.sleep(1)
        self.assertIsNone(desktop.first.poll(), "the exit button worked before the countdown ran out")
        time.sleep(5.5)
        ready = desktop.client(window)
        desktop.save(ready, "4-exit-ready")
        # The countdown goes by frames: on a busy machine it may not have run out yet, so the
        # click is given again until the program ends.
        ended = None
        for _ in range(15):
            desktop.run("xdotool", "click", "1")
            ended = wait_for(lambda: desktop.first.poll() is not None, 2)
            if ended:
                break
        self.assertIsNotNone(ended, "the program did not end")
        self.assertEqual(desktop.first.returncode, 0)
        self.assertEqual(desktop.opened(), [["https://coopward.example.org/play"]])
        time.sleep(1)
        self.assertEqual(desktop.pids(), set(), "the exit restarted the program")

    def test_the_boss_key_hides_the_game_until_it_is_restored(self):
        desktop = self.open_desktop(window_manager=True)
        window = self.start_on_menu()
        self.play_until_eggs_roll(window)
        before = self.paused(window)
        desktop.key("F12")
        desktop.save(before, "1-before")
        self.assertIsNotNone(wait_for(lambda: desktop.first.poll() is not None, 10), "the program did not end")
        hidden = wait_for(lambda: [w for w in desktop.windows() if desktop.iconic(w)], 20)
        self.assertTrue(hidden, "no new instance waiting minimised")
        self.assertIsNone(desktop.viewable_window(), "the new instance shows itself")
        desktop.save(desktop.screen(), "2-hidden")

        desktop.run("xdotool", "windowactivate", hidden[-1], check=False)
        window = wait_for(desktop.viewable_window, 20)
        self.assertIsNotNone(window, "the restored window does not show")
        self.assertTrue(wait_for(lambda: pause_text_shown(desktop.client(window)), 30), "not resumed paused")
        after = desktop.client(window)
        desktop.save(after, "3-restored")
        self.assert_same_panel(before, after)
        self.assert_same_chain(before, after)
        self.assert_frozen(window)

    def test_alt_enter_switches_to_full_screen_and_back_with_the_game(self):
        desktop = self.open_desktop(window_manager=True)
        window = self.start_on_menu()
        self.play_until_eggs_roll(window)
        before = self.paused(window)
        desktop.chord("alt", "Return")
        desktop.save(before, "1-before")
        self.assertIsNotNone(wait_for(lambda: desktop.first.poll() is not None, 10), "the program did not end")
        full = wait_for(lambda: desktop.viewable_window(SCREEN), 30)
        self.assertIsNotNone(full, "no full-screen instance")
        self.assertTrue(wait_for(lambda: pause_text_shown(self.scaled(desktop.screen())), 30),
                        "the full-screen game is not paused")
        shot = desktop.screen()
        desktop.save(shot, "2-full-screen")
        scaled = self.scaled(shot)
        self.assert_same_panel(before, scaled, scaled=True)
        self.assert_same_chain(before, scaled, tolerance=12)
        self.assertEqual((self.desktop.game / "data" / "settings.dat").read_bytes()[0], 0)

        old = desktop.pids()
        desktop.focus(full)
        desktop.chord("alt", "Return")
        self.assertTrue(wait_for(lambda: desktop.pids() and not (desktop.pids() & old), 20),
                        "the full-screen instance did not restart")
        window = wait_for(desktop.viewable_window, 30)
        self.assertIsNotNone(window, "not back in an 800 x 600 window")
        self.assertTrue(wait_for(lambda: pause_text_shown(desktop.client(window)), 30))
        again = desktop.client(window)
        desktop.save(again, "3-windowed")
        self.assert_same_panel(before, again)
        self.assert_same_chain(before, again)
        self.assertEqual((self.desktop.game / "data" / "settings.dat").read_bytes()[0], 1)

    def test_a_minimised_game_waits(self):
        desktop = self.open_desktop(window_manager=True)
        window = self.start_on_menu()
        self.play_until_eggs_roll(window)
        # The eggs roll on until the minimise arrives, which takes a while on a busy machine: how
        # far they roll in a second says how far they may be from the picture taken before it.
        for _ in range(20):
            probe = desktop.client(window)
            time.sleep(1)
            before = desktop.client(window)
            if self.comparable_eggs(self.chain(before)):
                break
        per_second = self.chain_shift(probe, before)
        asked = time.monotonic()
        desktop.run("xdotool", "windowminimize", window)
        desktop.save(before, "1-before")
        self.assertTrue(wait_for(lambda: desktop.iconic(window), 10), "the window did not minimise")
        lag = time.monotonic() - asked
        minimised = 6
        self.assertLess(lag, minimised - 1, "the minimise came too late to tell a waiting game")
        time.sleep(minimised)
        desktop.run("xdotool", "windowactivate", window, check=False)
        self.assertTrue(wait_for(lambda: pause_text_shown(desktop.client(window)), 10), "not paused")
        after = desktop.client(window)
        desktop.save(after, "2-restored")
        self.assert_same_panel(before, after)
        # A game that went on while minimised would have rolled for six seconds more.
        self.assert_same_chain(before, after, tolerance=9 + per_second * (lag + 0.5))
        self.assert_frozen(window)

    def chain_shift(self, first, second):
        """The farthest an egg of first is from the nearest egg of its look in second, in pixels."""
        later = self.chain(second)
        shift = 0.0
        for egg in self.chain(first):
            place = field.world_to_pixel(egg.x, egg.y)
            distances = [np.hypot(*np.subtract(field.world_to_pixel(other.x, other.y), place))
                         for other in later if other.look == egg.look]
            if distances:
                shift = max(shift, min(distances))
        return shift

    @staticmethod
    def scaled(shot):
        """A full-screen shot at the window's 800 x 600 (the field fills the 4:3 screen)."""
        return np.asarray(Image.fromarray(shot).resize((800, 600), Image.BILINEAR))


if __name__ == "__main__":
    end_cleanly_on_terminate()
    OUT.mkdir(parents=True, exist_ok=True)
    unittest.main(argv=sys.argv[:1], verbosity=2)
