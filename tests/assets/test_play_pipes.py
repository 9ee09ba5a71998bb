"""The track pictures line up with the walls the eggs bounce along.

Builds pipe_vert.png and pipe_hor.png, maps every wall of the game's wall tables onto them
(grid (gx, gy) -> world (-10.1 + gx/10, 5.3 - gy/10) -> picture of scale (12, 11) centred on
world (-2, 0)), and checks that the walls fall on the drawn rims and that the middle of the
channel, all along a lone egg's way from the entrance to the snake, is open floor; and that
the funnel over the entrance opens wide just under the conveyor belt (conv1.png).
Run with /usr/bin/python3 (needs Debian's numpy, PIL and cairo).
"""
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

from lib import track  # noqa: E402
from play import make_conveyor, make_pipes  # noqa: E402

PICTURES = {1: "data/pipe_vert.png", 2: "data/pipe_hor.png"}


def picture_pixel(gx, gy):
    """Picture pixel of a grid point, worked out from world units."""
    wx, wy = -10.1 + gx / 10.0, 5.3 - gy / 10.0
    return int(round((wx + 11.6) * 50)), int(round((8.8 - wy) * 50))


def wall_points(wall):
    left, top, right, bottom = wall
    if left == right:
        return [(left, y) for y in range(top, bottom + 1)]
    return [(x, top) for x in range(left, right + 1)]


class TrackPictures(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.tmp = tempfile.TemporaryDirectory()
        game = GAME_DIR
        if game is None:
            game = Path(cls.tmp.name)
            make_pipes.build(game)
            make_conveyor.build(game)
        cls.walls = track.read_walls()
        cls.pictures = {}
        for kind, name in PICTURES.items():
            with Image.open(game / name) as picture:
                cls.pictures[kind] = np.asarray(picture.convert("RGBA"), np.float32) / 255.0
        with Image.open(game / "data/conv1.png") as picture:
            cls.belt = np.asarray(picture.convert("RGBA"), np.float32) / 255.0

    @classmethod
    def tearDownClass(cls):
        cls.tmp.cleanup()

    def samples(self, kind):
        """(wall samples, channel samples): lists of ((gx, gy), rgba)."""
        picture = self.pictures[kind]
        walls = [(p, picture[picture_pixel(*p)[::-1]])
                 for wall in self.walls[kind] for p in wall_points(wall)]
        half = track.EGG_SIZE / 2
        channel = [((gx, gy), picture[picture_pixel(gx + half, gy + half)[::-1]])
                   for gx, gy in track.egg_way(self.walls[kind])]
        return walls, channel

    def test_egg_way_runs_from_entrance_to_snake(self):
        # The middle line below is only as good as this way: the game's figures for a lone egg.
        for kind, steps, exit_point in ((1, 807, (166, 111)), (2, 850, (166, 112))):
            with self.subTest(track=kind):
                way = track.egg_way(self.walls[kind])
                self.assertEqual(len(way) - 1, steps)
                self.assertEqual(way[-1], exit_point)

    def test_walls_fall_on_rims_and_the_channel_middle_is_open_floor(self):
        for kind in PICTURES:
            with self.subTest(track=kind):
                walls, channel = self.samples(kind)
                for point, rgba in walls + channel:
                    self.assertGreater(rgba[3], 0.98, "transparent at grid %s" % (point,))
                rim = np.median([rgba[:3] for _, rgba in walls], axis=0)
                floor = np.median([rgba[:3] for _, rgba in channel], axis=0)
                self.assertGreater(np.linalg.norm(rim - floor), 0.2,
                                   "rims and floor look alike: %s %s" % (rim, floor))
                for point, rgba in walls:
                    near_rim = np.linalg.norm(rgba[:3] - rim) < np.linalg.norm(rgba[:3] - floor)
                    self.assertTrue(near_rim, "wall at grid %s is drawn as floor" % (point,))
                for point, rgba in channel:
                    near_floor = np.linalg.norm(rgba[:3] - floor) < np.linalg.norm(rgba[:3] - rim)
                    self.assertTrue(near_floor, "channel at grid %s is not open floor" % (point,))

    def test_funnel_opens_wide_just_under_the_belt(self):
        # The belt's picture: scale (18, 3) at (-2.4, 7.6), its top-left corner at world
        # (-16.8, 10), 50 px per unit. The entrance chute runs between the walls at grid x 1
        # and 10; its middle is the funnel's.
        middle_x, _ = picture_pixel(5.5, 0)
        belt_column = self.belt[:, int(round((-10.1 + 0.55 + 16.8) * 50)), 3]
        belt_bottom = 10 - (np.flatnonzero(belt_column > 0.6).max() + 1) / 50
        chute_width = (picture_pixel(10, 0)[0] - picture_pixel(1, 0)[0]) / 50
        for kind in PICTURES:
            with self.subTest(track=kind):
                solid = self.pictures[kind][:, :, 3] > 0.6
                top_y = 8.8 - np.flatnonzero(solid[:, middle_x])[0] / 50
                # the lip tucks in under the belt or just below it, never hidden far above
                self.assertLess(top_y, belt_bottom + 0.3)
                self.assertGreater(top_y, belt_bottom - 0.3, "the funnel stands off the belt")
                # within its top half unit the mouth is twice as wide as the chute, centred on it
                top_row = int(round((8.8 - top_y) * 50))
                widest = None
                for row in range(top_row, top_row + 25):
                    edges = np.flatnonzero(np.diff(solid[row].astype(int)))
                    left = edges[edges < middle_x].max() + 1
                    right = edges[edges >= middle_x].min() + 1
                    if widest is None or right - left > widest[1] - widest[0]:
                        widest = (left, right)
                self.assertGreater((widest[1] - widest[0]) / 50, 2 * chute_width)
                self.assertAlmostEqual((widest[0] + widest[1]) / 2, middle_x, delta=5)


if __name__ == "__main__":
    unittest.main()
