"""The menu scene's pictures: the loading picture and the help pages are solid, every
highlighted menu sign covers its plain sign, the animals face the way they move, and the cow
fills its small picture and walks on four thin legs.
(Sizes and formats of every listed picture are checked by the manifest's test.)

    /usr/bin/python3 tests/assets/test_menu_pictures.py [GAME_FOLDER]
"""
import sys
import tempfile
import unittest
from pathlib import Path

import numpy as np
from PIL import Image

# The built game folder, given by the test runner; without it the pictures are built here.
GAME_DIR = Path(sys.argv.pop(1)) if len(sys.argv) > 1 else None
ROOT = Path(__file__).resolve().parents[2]
sys.path.insert(0, str(ROOT / "assets"))
sys.dont_write_bytecode = True

from menu import (make_animals, make_background, make_boards, make_help_pages,  # noqa: E402
                  make_loading, make_menu_items)

GENERATORS = [make_animals, make_background, make_boards, make_help_pages, make_loading,
              make_menu_items]
ITEMS = ["Start", "Options", "Help", "Highscores", "Web", "Exit"]


class MenuPictures(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.tmp = tempfile.TemporaryDirectory()
        cls.game = GAME_DIR
        if cls.game is None:
            cls.game = Path(cls.tmp.name)
            for generator in GENERATORS:
                generator.build(cls.game)

    @classmethod
    def tearDownClass(cls):
        cls.tmp.cleanup()

    def rgba(self, name):
        return np.asarray(Image.open(self.game / name).convert("RGBA"), np.float64) / 255.0

    def test_full_screen_pictures_and_help_pages_are_solid(self):
        self.assertEqual(Image.open(self.game / "data/background.jpg").mode, "RGB")
        self.assertEqual(self.rgba("data/loading.png")[:, :, 3].min(), 1.0)
        for page in range(1, 7):
            with self.subTest(page=page):
                alpha = self.rgba(f"data/over{page}.png")[:, :, 3]
                inner = alpha[30:-30, 30:-30]  # the card's rounded corners may be clear
                self.assertEqual(inner.min(), 1.0)

    def test_highlighted_signs_cover_the_plain_ones(self):
        for item in ITEMS:
            with self.subTest(item=item):
                plain = self.rgba(f"data/PMM{item}.png")
                lit = self.rgba(f"data/AMM{item}.png")
                solid_plain = plain[:, :, 3] > 0.5
                self.assertGreater(solid_plain.mean(), 0.6)
                self.assertTrue((lit[:, :, 3][solid_plain] > 0.99).all(), "the plain sign shows through")
                brightness = lambda p: (p[:, :, :3].sum(axis=2) * p[:, :, 3]).sum()  # noqa: E731
                self.assertGreater(brightness(lit), brightness(plain) * 1.1)

    def test_animals_face_the_way_they_move(self):
        """The cow's pink muzzle, the bird's yellow beak and the snail's white eyes lead."""
        def mask_of(name, colour_test):
            p = self.rgba(f"data/{name}.png")
            r, g, b, a = (p[:, :, i] for i in range(4))
            return colour_test(r, g, b) & (a > 0.9)

        muzzle = lambda r, g, b: (r > 0.85) & (g > 0.55) & (g < 0.8) & (b > 0.55) & (b < 0.8)  # noqa: E731
        beak = lambda r, g, b: (r > 0.9) & (g > 0.7) & (g < 0.86) & (b < 0.25)  # noqa: E731
        eyes = lambda r, g, b: (r > 0.95) & (g > 0.95) & (b > 0.95)  # noqa: E731
        cases = [("cow1", muzzle, "left"), ("cow2", muzzle, "left"), ("cow3", muzzle, "right"),
                 ("cow4", muzzle, "right"), ("snail1", eyes, "left"), ("snail2", eyes, "right")]
        cases += [(f"bird{i}", beak, "left") for i in range(1, 5)]
        for name, colour_test, side in cases:
            with self.subTest(picture=name):
                mask = mask_of(name, colour_test)
                self.assertGreater(mask.sum(), 8, "feature not found")
                centre = np.nonzero(mask)[1].mean() / mask.shape[1]
                self.assertLess(centre, 0.4) if side == "left" else self.assertGreater(centre, 0.6)

    def test_cow_fills_its_picture_and_strides_on_four_slender_legs(self):
        for name in ("cow1", "cow2", "cow3", "cow4"):
            with self.subTest(picture=name):
                solid = self.rgba(f"data/{name}.png")[:, :, 3] > 0.5
                ys, xs = np.nonzero(solid)
                self.assertGreaterEqual(xs.max() + 1 - xs.min(), 68, "narrow in its picture")
                self.assertGreaterEqual(ys.max() + 1 - ys.min(), 66, "short in its picture")
                # Below the belly, above the hooves, every leg shows on its own, and thin.
                for row in range(68, 73):
                    padded = np.concatenate([[0], solid[row], [0]]).astype(int)
                    edges = np.flatnonzero(np.diff(padded))
                    widths = edges[1::2] - edges[::2]
                    self.assertEqual(len(widths), 4, f"row {row}: {len(widths)} legs")
                    self.assertLessEqual(widths.max(), 9, f"row {row}: a leg {widths.max()} px")
        # Each step moves the legs: the lower quarter changes between the two pictures.
        for first, second in (("cow1", "cow2"), ("cow3", "cow4")):
            with self.subTest(frames=(first, second)):
                legs = [self.rgba(f"data/{name}.png")[56:, :, 3] > 0.5 for name in (first, second)]
                self.assertGreater((legs[0] != legs[1]).sum(), 80)

    def test_animation_frames_differ(self):
        for first, second in (("cow1", "cow2"), ("cow3", "cow4"), ("bird1", "bird2"),
                              ("bird2", "bird3"), ("bird1", "bird3")):
            with self.subTest(frames=(first, second)):
                difference = np.abs(self.rgba(f"data/{first}.png") - self.rgba(f"data/{second}.png"))
                self.assertGreater((difference[:, :, 3] > 0.5).sum(), 40)


if __name__ == "__main__":
    unittest.main()
