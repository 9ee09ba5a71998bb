"""Every text the game prints on its boards reads, whatever lies under it.

For every text place of every board (the options, the high-score table and its items, the name
entry, the help pages' page turners, the question board) and each colour the game prints
there, the text is drawn as the engine draws it in an 800 x 600 window: the board scaled to
its place, then the game font's halos in the colour the engine picks for the print colour,
then the glyphs multiplied by the print colour (tools/text_preview.py draws as the engine
does). The glyphs' colour is compared with the pixels immediately around the glyphs: those
that touch a glyph pixel (8-neighbours) and carry no ink of their own. Their worst pixels
(the 98th luminance percentile when the text is lighter than them, the 2nd when darker) must
reach a contrast ratio of 7:1 by the web's guidelines. Pure red (1, 0, 0) cannot: its relative
luminance is 0.2126, so no colour beside it gives more than 5.25:1 (black); red is held to 5:1,
next to that bound. The figures per board and colour are printed with -v.

The boards must also stay opaque under every text, or the yard would show through.

Text boxes follow the game's printing: a character advances 1.2 world units at scale 1
(spacing included) unless a text gives its own advance, capitals are 1.4 units tall at scale 1
and centred on the text's y, the first character's box starts at the text's x.

    /usr/bin/python3 tests/assets/test_menu_board_contrast.py [GAME_FOLDER] [-v]
"""
import dataclasses
import sys
import tempfile
import unittest
from pathlib import Path

import numpy as np
from PIL import Image

# The built game folder, given by the test runner; without it the boards and the font are built here.
GAME_DIR = Path(sys.argv.pop(1)) if len(sys.argv) > 1 and not sys.argv[1].startswith("-") else None
ASSETS = Path(__file__).resolve().parents[2] / "assets"
sys.path.insert(0, str(ASSETS))
sys.dont_write_bytecode = True

from font import make_font  # noqa: E402
from formats import wid  # noqa: E402
from menu import make_boards  # noqa: E402
from tools.text_preview import FIELD_UNITS_X, FIELD_UNITS_Y, Font, contrast, print_text, relative_luminance  # noqa: E402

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


WINDOW = (800, 600)  # the smallest screen the game draws: the thinnest halos
PX_PER_UNIT = 50  # the boards' pictures
SAMPLE = b"HAMWgQ8y@jOa"  # wide, round, accented-height and descending glyphs, repeated
LEAST_CONTRAST = 7.0
LEAST_FOR_RED = 5.0  # pure red reaches 5.25 at best


def worst_contrast(colour, ground_luminance):
    """The colour's contrast with its worst ground pixels: the brightest under a colour lighter
    than the ground, the darkest under a darker one. Below 1 when the ground straddles it."""
    text = relative_luminance(colour)
    if text > np.median(ground_luminance):
        return (text + 0.05) / (np.percentile(ground_luminance, 98) + 0.05)
    return (np.percentile(ground_luminance, 2) + 0.05) / (text + 0.05)


def least_contrast_for(colour) -> float:
    return LEAST_FOR_RED if tuple(colour) == RED else LEAST_CONTRAST


def text_box(text, width_units, height_units):
    """Picture pixel box (left, top, right, bottom) of a text, descenders included."""
    x, y, sx, sy, chars, *advance = text
    left, right = x, x + (advance[0] if advance else 1.2 * sx) * chars
    top, bottom = y + 0.7 * sy + 0.1, y - 0.7 * sy - 0.45 * sy
    to_px = lambda wx, wy: ((wx + width_units / 2) * PX_PER_UNIT,  # noqa: E731
                            (height_units / 2 - wy) * PX_PER_UNIT)
    (l, t), (r, b) = to_px(left, top), to_px(right, bottom)
    return int(l), int(t), int(np.ceil(r)), int(np.ceil(b))


def board_on_screen(picture: np.ndarray, width_units: float, height_units: float) -> np.ndarray:
    """The window's field (RGB) with the board, centred, over mid grey."""
    screen = np.full((WINDOW[1], WINDOW[0], 3), 0.5)
    px = WINDOW[0] / FIELD_UNITS_X
    w, h = round(width_units * px), round(height_units * px)
    board = Image.fromarray(np.round(picture * 255).astype(np.uint8), "RGBA").resize((w, h), Image.BOX)
    board = np.asarray(board, np.float64) / 255.0
    left, top = (WINDOW[0] - w) // 2, (WINDOW[1] - h) // 2
    region = screen[top : top + h, left : left + w]
    region[:] = board[:, :, :3] * board[:, :, 3:] + region * (1 - board[:, :, 3:])
    return screen


def sample_text(chars: int) -> bytes:
    return (SAMPLE * (chars // len(SAMPLE) + 1))[:chars]


def glyph_contrast(font: Font, ground: np.ndarray, text, colour) -> float:
    """The text drawn on ground in colour; its colour's contrast with the pixels around its glyphs."""
    x, y, sx, sy, chars, *advance = text
    spacing = advance[0] - 1.1 * sx if advance else 0.1
    words = sample_text(chars)
    screen = ground.copy()
    print_text(screen, font, words, x, y, (sx, sy), spacing, colour)
    key = (id(font), tuple(text))
    if key not in _AROUND:
        ink = np.zeros_like(ground)
        print_text(ink, font, words, x, y, (sx, sy), spacing, (1, 1, 1, 1), halos=False)
        coverage = ink[:, :, 0]
        glyph = coverage >= 0.5
        touching = np.zeros_like(glyph)
        for dy in (-1, 0, 1):
            for dx in (-1, 0, 1):
                touching |= np.roll(np.roll(glyph, dy, axis=0), dx, axis=1)
        _AROUND[key] = touching & (coverage < 0.02)
    around = screen[_AROUND[key]]
    return worst_contrast(colour, relative_luminance(around)) if len(around) else 0.0  # no glyph drawn


_AROUND = {}  # the pixels around a text's glyphs, by font and text: the same in every colour


class BoardContrast(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.tmp = tempfile.TemporaryDirectory()
        game = GAME_DIR
        if game is None:
            game = Path(cls.tmp.name)
            make_boards.build(game)
            make_font.build(game)
        cls.pictures = {}
        for name in ("Options.png", "Records.png", "Ask.png"):
            image = Image.open(game / "data" / name).convert("RGBA")
            cls.pictures[name] = np.asarray(image, np.float64) / 255.0
        metrics, _, atlas = wid.decode((game / "data" / "_font" / "CyrillicHover.wid").read_bytes())
        cls.font = Font(metrics, atlas)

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

    def test_every_text_place_reads_in_each_of_its_colours(self):
        figures = {}
        for screen, (picture, width, height, texts) in SCREENS.items():
            ground = board_on_screen(self.pictures[picture], width, height)
            for text, colours in texts:
                for name, colour in colours.items():
                    ratio = glyph_contrast(self.font, ground, text, colour)
                    key = (screen, name)
                    figures[key] = min(figures.get(key, np.inf), ratio)
                    with self.subTest(screen=screen, text=text, colour=name):
                        self.assertGreaterEqual(ratio, least_contrast_for(colour))
        if "-v" in sys.argv or "--verbose" in sys.argv:
            for (screen, name), ratio in figures.items():
                print(f"  {screen:13} {name:7} least {ratio:5.2f}:1", file=sys.stderr)

    def test_the_measure_finds_a_text_without_halos_on_a_ground_like_its_own(self):
        # Black glyphs straight on a dark board, as before the halos, and on black itself.
        bare = Font(dataclasses.replace(self.font.metrics, flags=0), self.font.atlas * 255)
        dark_board = np.full((WINDOW[1], WINDOW[0], 3), 0.15)
        text = (-5.7, 4.5, 0.5, 0.5, 20)
        self.assertLess(glyph_contrast(bare, dark_board, text, BLACK), 3.0)
        self.assertLess(glyph_contrast(bare, np.zeros_like(dark_board), text, BLACK), 1.1)
        self.assertGreater(glyph_contrast(self.font, dark_board, text, BLACK), LEAST_CONTRAST)

    def test_worst_contrast_takes_the_worst_side_of_the_ground(self):
        mid_tone = np.full(100, 0.15)
        self.assertAlmostEqual(worst_contrast(BLACK, mid_tone), 4.0)
        self.assertAlmostEqual(worst_contrast(WHITE, mid_tone), 5.25)
        # a few light specks under white text count; a ground across red's own luminance fails
        specked = np.concatenate([mid_tone, np.full(5, 0.6)])
        self.assertLess(worst_contrast(WHITE, specked), 2.0)
        self.assertLess(worst_contrast(RED, np.linspace(0.0, 0.5, 100)), 1.0)
        self.assertAlmostEqual(float(contrast(relative_luminance(RED), 0.0)), 5.25, places=2)


if __name__ == "__main__":
    unittest.main()
