"""The track pictures line up with the walls the eggs bounce along.

Builds pipe_vert.png and pipe_hor.png, maps every wall of the game's wall tables onto them
(grid (gx, gy) -> world (-10.1 + gx/10, 5.3 - gy/10) -> picture of scale (12, 11) centred on
world (-2, 0)), and checks that the walls fall on the drawn rims and that the middle of the
channel, all along a lone egg's way from the entrance to the snake, is open floor.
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
from play import make_pipes  # noqa: E402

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
        cls.walls = track.read_walls()
        cls.pictures = {}
        for kind, name in PICTURES.items():
            with Image.open(game / name) as picture:
                cls.pictures[kind] = np.asarray(picture.convert("RGBA"), np.float32) / 255.0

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


if __name__ == "__main__":
    unittest.main()
