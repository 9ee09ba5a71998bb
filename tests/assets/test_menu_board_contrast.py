"""Every text the game prints on the Options, Records and Ask boards reads: the board under
each text is opaque, and black, white and yellow text reach a WCAG contrast ratio of at least
3 against it (worst pixel percentile, not the mean). Red, printed only by the Ask board's
connection messages, can only reach a lower ratio on a mid-tone; its ratio is reported.

Text boxes follow the game's printing: a character advances 1.2 world units at scale 1
(spacing included), capitals are 1.4 units tall at scale 1 and centred on the text's y, the
first character's box starts at the text's x.

    /usr/bin/python3 tests/assets/test_menu_board_contrast.py [GAME_FOLDER]
"""
import sys
import tempfile
import unittest
from pathlib import Path

import numpy as np
from PIL import Image

# The built game folder, given by the test runner; without it the boards are built here.
GAME_DIR = Path(sys.argv.pop(1)) if len(sys.argv) > 1 else None
ASSETS = Path(__file__).resolve().parents[2] / "assets"
sys.path.insert(0, str(ASSETS))
sys.dont_write_bytecode = True

from menu import make_boards  # noqa: E402

BLACK, WHITE, YELLOW, RED = (0, 0, 0), (1, 1, 1), (1, 1, 0), (1, 0, 0)
PX_PER_UNIT = 50

# (x, y, scale x, scale y, characters): the longest wording the screen is expected to print.
OPTIONS_TEXTS = (
    [(-5.7, y, 0.5, 0.5, 20) for y in (4.5, 2.5, 0.5, -1.4, -3.2)]      # labels, marker line
    + [(-0.2, y, 0.5, 0.5, 6) for y in (4.5, 2.5, 0.5)]                 # first value word
    + [(2.8, y, 0.5, 0.5, 1) for y in (4.5, 2.5, 0.5)]                  # "/"
    + [(4.3, 4.5, 0.4, 0.5, 10), (4.3, 2.5, 0.5, 0.5, 3), (4.3, 0.5, 0.5, 0.5, 3)]
    + [(2.0, -3.2, 0.4, 0.4, 14)]                                        # boss key name
    + [(-4.0, -5.5, 0.5, 0.5, 8), (-4.0, -7.0, 0.5, 0.5, 8)])           # Apply, Cancel
RECORDS_TEXTS = (
    [(-5.5, 6.5 - 0.98 * i, 0.5, 0.5, 17) for i in range(1, 11)]         # "%10s %6d"
    + [(-6.0, -5.5, 0.4, 0.4, 6), (-5.0, -6.5, 0.4, 0.4, 16), (-4.0, -7.5, 0.4, 0.33, 23)])
NAME_ENTRY_TEXTS = [(-4.3, 4, 0.4, 0.4, 18), (-3.9, 1, 0.4, 0.4, 18), (-5.7, 0, 0.6, 0.6, 17),
                    (-2.8, -1, 0.4, 0.4, 18), (-5.7, -2, 0.6, 0.6, 17),
                    (-3.5, -5.5, 0.4, 0.4, 2), (1.0, -5.5, 0.4, 0.4, 8)]
HELP_TEXTS = [(-5.0, -6.7, 0.3, 0.5, 12), (-0.3, -6.7, 0.3, 0.5, 8), (3.7, -6.7, 0.3, 0.5, 8)]
ASK_QUESTIONS = [(x, y, 0.5, 0.5, 12) for x, y in (
    (-3.5, 1), (-2, 1.5), (-2, 0), (-3.3, 1), (-2.1, 2), (-2.2, 1), (-2.8, 0), (-2.2, -1))]
ASK_RED = [(x, y, 0.5, 0.5, 12) for x, y in (
    (-2.5, 1), (-3.1, -0.5), (-2.4, 2), (-3.1, 1), (-2.2, 0), (-2.7, -1))]
ASK_ANSWERS = [(-3.0, -2.5, 0.5, 0.5, 4), (1.5, -2.5, 0.5, 0.5, 4)]

# picture, its centre and size in world units, the texts printed on it
SCREENS = {
    "options": ("Options.png", 19.2, 19.2, OPTIONS_TEXTS),
    "high scores": ("Records.png", 19.2, 19.2, RECORDS_TEXTS),
    "name entry": ("Records.png", 19.2, 19.2, NAME_ENTRY_TEXTS),
    "help": ("Records.png", 19.2, 19.2, HELP_TEXTS),
    "questions": ("Ask.png", 12.8, 9.6, ASK_QUESTIONS + ASK_ANSWERS),
    "connection messages": ("Ask.png", 12.8, 9.6, ASK_RED),
}


def relative_luminance(rgb):
    rgb = np.asarray(rgb, np.float64)
    linear = np.where(rgb <= 0.04045, rgb / 12.92, ((rgb + 0.055) / 1.055) ** 2.4)
    return linear @ np.array([0.2126, 0.7152, 0.0722])


def contrast(a, b):
    high, low = max(a, b), min(a, b)
    return (high + 0.05) / (low + 0.05)


def text_box(text, width_units, height_units):
    """Picture pixel box (left, top, right, bottom) of a text, descenders included."""
    x, y, sx, sy, chars = text
    left, right = x, x + 1.2 * sx * chars
    top, bottom = y + 0.7 * sy + 0.1, y - 0.7 * sy - 0.45 * sy
    to_px = lambda wx, wy: ((wx + width_units / 2) * PX_PER_UNIT,  # noqa: E731
                            (height_units / 2 - wy) * PX_PER_UNIT)
    (l, t), (r, b) = to_px(left, top), to_px(right, bottom)
    return int(l), int(t), int(np.ceil(r)), int(np.ceil(b))


class BoardContrast(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.tmp = tempfile.TemporaryDirectory()
        game = GAME_DIR
        if game is None:
            game = Path(cls.tmp.name)
            make_boards.build(game)
        cls.pictures = {}
        for name in ("Options.png", "Records.png", "Ask.png"):
            image = Image.open(game / "data" / name).convert("RGBA")
            cls.pictures[name] = np.asarray(image, np.float64) / 255.0

    @classmethod
    def tearDownClass(cls):
        cls.tmp.cleanup()

    def region(self, picture_name, width_units, height_units, text):
        picture = self.pictures[picture_name]
        left, top, right, bottom = text_box(text, width_units, height_units)
        self.assertTrue(0 <= left < right <= picture.shape[1] and 0 <= top < bottom <= picture.shape[0],
                        f"text {text} lies outside {picture_name}")
        return picture[top:bottom, left:right].reshape(-1, 4)

    def test_text_areas_are_opaque(self):
        for screen, (picture, width, height, texts) in SCREENS.items():
            for text in texts:
                with self.subTest(screen=screen, text=text):
                    alpha = self.region(picture, width, height, text)[:, 3]
                    self.assertGreaterEqual(alpha.min(), 0.99, "the yard would show through")

    def test_black_white_and_yellow_read_on_every_text_area(self):
        for screen, (picture, width, height, texts) in SCREENS.items():
            for text in texts:
                luminance = relative_luminance(self.region(picture, width, height, text)[:, :3])
                darkest, brightest = np.percentile(luminance, 2), np.percentile(luminance, 98)
                for name, colour, worst_ground in (("black", BLACK, darkest),
                                                   ("white", WHITE, brightest),
                                                   ("yellow", YELLOW, brightest)):
                    with self.subTest(screen=screen, text=text, colour=name):
                        ratio = contrast(relative_luminance(colour), worst_ground)
                        self.assertGreaterEqual(ratio, 3.0)

    def test_report_red(self):
        picture, width, height, texts = SCREENS["connection messages"]
        ratios = [contrast(relative_luminance(RED),
                           float(np.median(relative_luminance(self.region(picture, width, height, t)[:, :3]))))
                  for t in texts]
        print(f"\nred on the Ask board: WCAG contrast {min(ratios):.2f} to {max(ratios):.2f}",
              file=sys.stderr)


if __name__ == "__main__":
    unittest.main()
