"""The play field's pictures have the anchors and animation the game relies on: where the egg
stands in its picture and that it rolls, where the broken shell lies, the cursors' hot spots,
the snake's open mouth, the cannon's direction, the wheel's centre, the belt that runs under
the hens' feet, the rooster clear of the cannon, the mouse on its plank, and the panel's dark
number plates and bare foot. (Sizes of every listed picture are the manifest test's.)

    /usr/bin/python3 tests/assets/test_play_pictures.py [GAME_FOLDER]
"""
import importlib
import math
import sys
import tempfile
import unittest
from pathlib import Path

import numpy as np
from PIL import Image

# The built game folder, given by the test runner; without it the pictures are built here.
GAME_DIR = Path(sys.argv.pop(1)) if len(sys.argv) > 1 else None
ASSETS = Path(__file__).resolve().parents[2] / "assets"
sys.path.insert(0, str(ASSETS))
sys.dont_write_bytecode = True

COLOURS = ["red", "green", "blue", "darkblue", "yellow", "pink", "purple", "orange", "mult"]
BONUSES = ["bomb", "50", "stop", "gun", "back"]
OPAQUE = 0.6          # alpha above the soft drop shadows


def generators():
    return sorted(p.stem for p in (ASSETS / "play").glob("make_*.py"))


class PlayPictures(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.tmp = tempfile.TemporaryDirectory()
        cls.out = GAME_DIR
        if cls.out is None:
            cls.out = Path(cls.tmp.name)
            for name in generators():
                importlib.import_module("play." + name).build(cls.out)

    @classmethod
    def tearDownClass(cls):
        cls.tmp.cleanup()

    def load(self, name):
        with Image.open(self.out / name) as picture:
            return np.asarray(picture.convert("RGBA"), np.float32) / 255.0

    def opaque(self, name):
        return self.load(name)[:, :, 3] > OPAQUE

    def test_egg_stands_right_of_and_below_the_sprite_point(self):
        # The egg's 0.7 x 0.7 rectangle lies right of and below the sprite's centre: the egg is
        # centred at (57.5, 57.5), about 42 px tall and 32 px wide (outline included: +3).
        for look in COLOURS + BONUSES:
            for frame in range(1, 11):
                with self.subTest(look=look, frame=frame):
                    ys, xs = np.nonzero(self.opaque(f"data/eggs/{look}/{frame}.png"))
                    self.assertAlmostEqual((xs.min() + xs.max() + 1) / 2, 57.5, delta=1.5)
                    self.assertAlmostEqual(xs.max() + 1 - xs.min(), 35, delta=4)
                    if frame <= 8 and look != "bomb":   # the bomb's fuse and the lifted cap rise higher
                        self.assertAlmostEqual((ys.min() + ys.max() + 1) / 2, 57.5, delta=1.5)
                        self.assertAlmostEqual(ys.max() + 1 - ys.min(), 45, delta=4)
                    self.assertGreaterEqual(ys.max(), 76, "the egg's foot is not at the grid line")

    def test_eggs_roll_without_moving(self):
        for look in COLOURS + BONUSES:
            with self.subTest(look=look):
                frames = [self.load(f"data/eggs/{look}/{i}.png") for i in range(1, 9)]
                body = frames[0][40:, :, 3] > OPAQUE         # below the bomb's flickering fuse
                for i in range(8):
                    current, following = frames[i], frames[(i + 1) % 8]
                    np.testing.assert_allclose(current[40:, :, 3], following[40:, :, 3], atol=0.02)
                    change = np.abs(current[40:, :, :3] - following[40:, :, :3]).sum(axis=2)[body]
                    self.assertGreater(change.mean(), 0.03,
                                       f"pictures {i + 1} and {(i + 1) % 8 + 1} look the same")

    def test_colours_differ_without_colour(self):
        # Players who cannot tell the hues apart tell the patterns apart: in grey, every pair of
        # the nine eggs must still look clearly different.
        grey = {}
        for look in COLOURS:
            rgba = self.load(f"data/eggs/{look}/1.png")
            grey[look] = (rgba[:, :, :3] @ np.array([0.299, 0.587, 0.114])) * (rgba[:, :, 3] > OPAQUE)
        area = (grey["red"] > 0).sum()
        for i, a in enumerate(COLOURS):
            for b in COLOURS[i + 1:]:
                with self.subTest(pair=(a, b)):
                    self.assertGreater(np.abs(grey[a] - grey[b]).sum() / area, 0.035)

    def test_broken_shell_lies_where_the_egg_was(self):
        for look in COLOURS + BONUSES:
            with self.subTest(look=look):
                ys, xs = np.nonzero(self.opaque(f"data/eggs/{look}/11.png"))
                # at scale (2, 1) the egg's centre is 17.5 px right of and below the middle (80, 40)
                self.assertAlmostEqual(xs.mean() + 0.5, 97.5, delta=8)
                self.assertAlmostEqual(ys.mean() + 0.5, 57.5, delta=8)

    def test_cursor_hot_spots_are_the_picture_middle(self):
        ys, xs = np.nonzero(self.opaque("data/cursor.png"))
        self.assertGreaterEqual(xs.min(), 38, "the arrow reaches left of its tip")
        self.assertGreaterEqual(ys.min(), 38, "the arrow reaches above its tip")
        self.assertTrue(self.opaque("data/cursor.png")[40:43, 40:43].any(), "no tip at the middle")
        ys, xs = np.nonzero(self.opaque("data/curshoot.png"))
        self.assertAlmostEqual(xs.mean() + 0.5, 40, delta=1)
        self.assertAlmostEqual(ys.mean() + 0.5, 40, delta=1)

    def test_snake_opens_its_mouth_at_the_track_exit(self):
        for frame, is_open in ((1, False), (2, False), (3, False), (4, True), (5, True)):
            with self.subTest(frame=frame):
                rgba = self.load(f"data/snake{frame}.png")
                r, g, b, a = (rgba[:, :, i] for i in range(4))
                mouth = (a > 0.9) & (r > 0.4) & (g < 0.25) & (b < 0.3)
                if not is_open:
                    self.assertLess(mouth.sum(), 150)
                    continue
                ys, xs = np.nonzero(mouth)
                self.assertGreater(len(xs), 1000)
                # world (7.3, -5.7): 100 px left of and above the middle of the 400 x 400 picture
                self.assertLess(math.hypot(xs.mean() + 0.5 - 100, ys.mean() + 0.5 - 100), 25)

    def test_cannon_points_up_and_right_at_45_degrees(self):
        ys, xs = np.nonzero(self.opaque("data/gun.png"))
        x, y = xs + 0.5 - 120, 120 - (ys + 0.5)
        far = np.argmax(np.hypot(x, y))
        self.assertAlmostEqual(math.degrees(math.atan2(y[far], x[far])), 45, delta=10)
        _, vectors = np.linalg.eigh(np.cov(np.stack([x, y])))
        axis = math.degrees(math.atan2(vectors[1, 1], vectors[0, 1])) % 180
        self.assertAlmostEqual(axis, 45, delta=5)

    def test_loaded_egg_sits_in_the_barrels_mouth_at_every_aim(self):
        # The game places the loaded egg's sprite on a circle of radius 3 about (-12.8, -10.4),
        # turned by 0.7 of the aim (phi = 0.7 aim + pi/4), and the egg lies 0.35 right of and
        # below the sprite's point; the barrel (240 px for 4.8 units) turns by the aim about
        # (-12.2, -9.6), counter-clockwise. The egg is drawn under the barrel: its middle must
        # show, with the barrel's lips on both sides of it across the firing line within the
        # egg's own size (about 20 px), and the barrel behind it within the bell's depth.
        gun = self.load("data/gun.png")[:, :, 3] > OPAQUE
        reach, depth = np.arange(2, 31), np.arange(2, 51)
        for aim in np.linspace(math.atan(-math.pi / 4), math.pi / 4 - 0.001, 25):
            with self.subTest(aim=round(float(aim), 3)):
                phi = 0.7 * aim + math.pi / 4
                dx = 3 * math.cos(phi) - 12.8 + 0.35 + 12.2
                dy = 3 * math.sin(phi) - 10.4 - 0.35 + 9.6
                # into the unturned picture: turn back by the aim
                ux = dx * math.cos(-aim) - dy * math.sin(-aim)
                uy = dx * math.sin(-aim) + dy * math.cos(-aim)
                px, py = 120 + 50 * ux, 120 - 50 * uy

                def solid(along, side):
                    """Opaque barrel at these distances (px) from the egg's middle: along the
                    firing line (up and right in the picture) and across it (to its left)."""
                    x = px + (along - side) / math.sqrt(2)
                    y = py - (along + side) / math.sqrt(2)
                    inside = (x >= 0) & (x < 240) & (y >= 0) & (y < 240)
                    hit = np.zeros(np.shape(x), bool)
                    hit[inside] = gun[y[inside].astype(int), x[inside].astype(int)]
                    return hit.any()

                self.assertTrue(0 <= px < 240 and 0 <= py < 240)
                self.assertFalse(gun[int(py), int(px)], "the barrel hides the egg's middle")
                self.assertTrue(solid(0, reach), "no lip left of the egg")
                self.assertTrue(solid(0, -reach), "no lip right of the egg")
                self.assertTrue(solid(-depth, 0), "no barrel behind the egg")

    def test_wheel_turns_about_its_middle(self):
        ys, xs = np.nonzero(self.opaque("data/gun_wheel.png"))
        self.assertAlmostEqual(xs.mean() + 0.5, 80, delta=1)
        self.assertAlmostEqual(ys.mean() + 0.5, 80, delta=1)

    def test_belt_moves_half_a_slat_between_its_two_pictures(self):
        first, second = (self.load(f"data/conv{i}.png") for i in (1, 2))
        for picture in (first, second):
            # the hens' feet tread the belt's top at py 83 (world 8.35), with their little hop
            self.assertTrue((picture[76:91, :, 3] > 0.98).all(), "the belt has a gap")
        # The belt's top as a strip of columns; its pattern repeats with the slats.
        strips = [p[70:86, 40:-40, :3].mean(axis=(0, 2)) for p in (first, second)]
        wave = strips[0] - strips[0].mean()
        lags = np.arange(8, 200)
        match = np.array([np.dot(wave[:-lag], wave[lag:]) / (len(wave) - lag) for lag in lags])
        self.assertGreater(match.max(), 0.5 * np.dot(wave, wave) / len(wave), "no repeating pattern")
        # the period: the best lag near the first strong one (not one of its multiples)
        first = np.flatnonzero(match > 0.8 * match.max())[0]
        near = match[first: first + lags[first] // 2]
        period = int(lags[first + int(np.argmax(near))])

        def moved_by(shift):
            return np.abs(strips[1][:-200] - strips[0][shift:shift - 200]).mean()

        still = moved_by(0)
        half = min(moved_by(period // 2), moved_by((period + 1) // 2))
        self.assertGreater(still, 0.05, "the belt looks the same in both pictures")
        self.assertLess(half, still * 0.2,
                        f"the second picture is not the first moved by {period / 2} px")

    def test_rooster_shows_above_and_beside_the_cannon(self):
        """The cannon is drawn over the rooster: his head and comb must stay clear of its wheels
        and of the barrel at any aim, and on the screen."""
        rooster = self.load("data/cock.png")
        height, width = rooster.shape[:2]
        left, top = -16.4, -5.8                 # world position of the picture's corner

        def cover(name, x, y, degrees=0.0):
            picture = Image.open(self.out / name).convert("RGBA")
            picture = picture.rotate(degrees, resample=Image.BILINEAR, expand=True)
            solid = np.asarray(picture)[:, :, 3] > 128
            x0 = round((x - left) * 50 - picture.width / 2)
            y0 = round((top - y) * 50 - picture.height / 2)
            covered = np.zeros((height, width), bool)
            ys, xs = np.nonzero(solid)
            ys, xs = ys + y0, xs + x0
            inside = (xs >= 0) & (xs < width) & (ys >= 0) & (ys < height)
            covered[ys[inside], xs[inside]] = True
            return covered

        hidden = cover("data/gun_wheel.png", -13, -10) | cover("data/gun_wheel.png", -12, -10.5)
        for degrees in range(-45, 46, 5):     # the barrel turns up to 45 degrees either way
            hidden |= cover("data/gun.png", -12.2, -9.6, degrees)
        hidden[:, :20] = True                 # left of the screen's edge (world x -16)
        hidden[310:, :] = True                # below the screen's edge (world y -12)
        r, g, b, a = (rooster[:, :, i] for i in range(4))
        comb = (r > 0.75) & (g < 0.25) & (b < 0.25) & (a > 0.9)
        self.assertGreater(comb.sum(), 400, "no red comb and wattles")
        self.assertLess((comb & hidden).sum(), comb.sum() * 0.02, "the cannon hides his head")
        tail = (b > r + 0.1) & (a > 0.9)
        self.assertGreater(tail.sum(), 1500, "no dark green and blue tail")
        self.assertLess((tail & hidden).sum(), tail.sum() * 0.15, "the cannon hides his tail")

    def test_mouse_sits_on_its_plank(self):
        # Both pictures are 320 px wide at world x 7.5..13.9, 50 px per unit: the same columns.
        # The mouse's top is at world y 9.5, the plank's at 3.6.
        plank = self.opaque("data/mouseplace.png")
        for frame in range(1, 5):
            with self.subTest(frame=frame):
                mouse = self.opaque(f"data/mouse{frame}.png")
                rows = np.flatnonzero(mouse.any(axis=1))
                feet = mouse[rows[-1] - 3: rows[-1] + 1].any(axis=0)
                feet_y = 9.5 - (rows[-1] + 1) / 50
                under = plank[:, feet]
                self.assertTrue(under.any(axis=0).all(), "a foot has no plank under it")
                plank_y = 3.6 - np.argmax(under, axis=0).max() / 50
                self.assertAlmostEqual(feet_y, plank_y, delta=0.08)
        # the plank runs from left of the mouse in under the side panel (x > 11.8, px 215)
        self.assertTrue(plank[16, 20:216].all())

    def test_panel_numbers_sit_on_dark_plates_and_the_logo_shows_below(self):
        panel = self.load("data/panel.png")

        def region(x0, x1, y0, y1):
            """Panel pixels of a world rectangle (the panel spans x 11.82..15.98, y 12..-12)."""
            return panel[round((12 - y1) * 50): round((12 - y0) * 50),
                         round((x0 - 11.82) * 50): round((x1 - 11.82) * 50)]

        # yellow digits, 0.4 wide each: the level ends at x 14.5, the score at 14.8 (six digits)
        for name, digits in (("level", region(13.7, 14.5, 8.75, 9.25)),
                             ("score", region(12.4, 14.8, 3.75, 4.25))):
            with self.subTest(number=name):
                self.assertTrue((digits[:, :, 3] > 0.98).all())
                luminance = digits[:, :, :3] @ np.array([0.299, 0.587, 0.114])
                self.assertLess(luminance.max(), 0.35, "yellow digits would not read here")
        # the logo at (13.7, -10) is drawn before the panel: the panel must leave it bare
        self.assertLess(region(12.0, 15.8, -11.4, -8.6)[:, :, 3].max(), 0.05)


if __name__ == "__main__":
    unittest.main()
