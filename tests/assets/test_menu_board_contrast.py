"""Every text the game prints on the Options, Records and Ask boards reads: the board under
each text is opaque, and each colour the game prints there reaches a WCAG contrast ratio of at
least 3 against it, measured against the worst ground pixels (the 98th luminance percentile
for a colour lighter than the ground, the 2nd for a darker one), not the mean. The Options and
Records texts are held to black, white and yellow everywhere; the Ask board's lines to their
own colours: yellow questions, red connection messages, black and white answers.

Text boxes follow the game's printing: a character advances 1.2 world units at scale 1
(spacing included) unless a text gives its own advance, capitals are 1.4 units tall at scale 1
and centred on the text's y, the first character's box starts at the text's x.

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
ANY_OF_THREE = {"black": BLACK, "white": WHITE, "yellow": YELLOW}
PX_PER_UNIT = 50

# (x, y, scale x, scale y, characters): the longest wording the screen is expected to print,
# in any of black, white and yellow.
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

# The Ask board's lines as the game words them, at scale (0.5, 0.5) with spacing 0.1, in their
# own colours: a character advances 0.5 * 1.1 + 0.1 world units.
ASK_ADVANCE = 0.65
ASK_LINES = {
    "yellow": (YELLOW, [("REALLY QUIT?", -3.5, 1), ("CLEAR THE", -2, 1.5), ("SCORES?", -2, 0),
                        ("LEAVE GAME?", -3.3, 1), ("SEND YOUR", -2.1, 2), ("SCORE TO", -2.2, 1),
                        ("THE ONLINE", -2.8, 0), ("TABLE?", -2.2, -1)]),
    "red": (RED, [("SENDING...", -2.5, 1), ("PLEASE WAIT", -3.1, -0.5), ("THE SCORE", -2.4, 2),
                  ("SERVER DID", -3.1, 1), ("NOT ANSWER.", -2.2, 0), ("TRY AGAIN?", -2.7, -1)]),
}
# YES and NO, white when highlighted and black otherwise
ASK_ANSWERS = [("YES", -3.0, -2.5), ("NO", 1.5, -2.5)]
ASK_TEXTS = (
    [((x, y, 0.5, 0.5, len(words), ASK_ADVANCE), {name: colour})
     for name, (colour, lines) in ASK_LINES.items() for words, x, y in lines]
    + [((x, y, 0.5, 0.5, len(words), ASK_ADVANCE), {"black": BLACK, "white": WHITE})
       for words, x, y in ASK_ANSWERS])


def in_black_white_and_yellow(texts):
    return [(text, ANY_OF_THREE) for text in texts]


# picture, its size in world units (centred on the screen), each text with its colours
SCREENS = {
    "options": ("Options.png", 19.2, 19.2, in_black_white_and_yellow(OPTIONS_TEXTS)),
    "high scores": ("Records.png", 19.2, 19.2, in_black_white_and_yellow(RECORDS_TEXTS)),
    "name entry": ("Records.png", 19.2, 19.2, in_black_white_and_yellow(NAME_ENTRY_TEXTS)),
    "help": ("Records.png", 19.2, 19.2, in_black_white_and_yellow(HELP_TEXTS)),
    "confirmation": ("Ask.png", 12.8, 9.6, ASK_TEXTS),
}


def relative_luminance(rgb):
    rgb = np.asarray(rgb, np.float64)
    linear = np.where(rgb <= 0.04045, rgb / 12.92, ((rgb + 0.055) / 1.055) ** 2.4)
    return linear @ np.array([0.2126, 0.7152, 0.0722])


def worst_contrast(colour, ground_luminance):
    """The colour's contrast with its worst ground pixels: the brightest under a colour lighter
    than the ground, the darkest under a darker one. Below 1 when the ground straddles it."""
    text = relative_luminance(colour)
    if text > np.median(ground_luminance):
        return (text + 0.05) / (np.percentile(ground_luminance, 98) + 0.05)
    return (np.percentile(ground_luminance, 2) + 0.05) / (text + 0.05)


def text_box(text, width_units, height_units):
    """Picture pixel box (left, top, right, bottom) of a text, descenders included."""
    x, y, sx, sy, chars, *advance = text
    left, right = x, x + (advance[0] if advance else 1.2 * sx) * chars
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
            for text, _ in texts:
                with self.subTest(screen=screen, text=text):
                    alpha = self.region(picture, width, height, text)[:, 3]
                    self.assertGreaterEqual(alpha.min(), 0.99, "the yard would show through")

    def test_every_text_reads_in_each_of_its_colours(self):
        for screen, (picture, width, height, texts) in SCREENS.items():
            for text, colours in texts:
                luminance = relative_luminance(self.region(picture, width, height, text)[:, :3])
                for name, colour in colours.items():
                    with self.subTest(screen=screen, text=text, colour=name):
                        self.assertGreaterEqual(worst_contrast(colour, luminance), 3.0)

    def test_worst_contrast_takes_the_worst_side_of_the_ground(self):
        mid_tone = np.full(100, 0.15)
        self.assertAlmostEqual(worst_contrast(BLACK, mid_tone), 4.0)
        self.assertAlmostEqual(worst_contrast(WHITE, mid_tone), 5.25)
        # a few light specks under white text count; a ground across red's own luminance fails
        specked = np.concatenate([mid_tone, np.full(5, 0.6)])
        self.assertLess(worst_contrast(WHITE, specked), 2.0)
        self.assertLess(worst_contrast(RED, np.linspace(0.0, 0.5, 100)), 1.0)


if __name__ == "__main__":
    unittest.main()
