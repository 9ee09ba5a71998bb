"""The play field as a screenshot shows it: world and pixel coordinates, the two tracks and
their eggs' way, and the fixed pictures (ground, pipe, conveyor) compared with what is drawn.

The window's client area is the 800 x 600 field, 25 pixels per world unit, x -16..16 and
y -12..12 with y up.
"""
import sys
from pathlib import Path

import numpy as np
from PIL import Image

sys.path.insert(0, str(Path(__file__).resolve().parents[3] / "assets"))
from lib import track  # noqa: E402  (the wall tables and the lone egg's way, read from src/)

PX_PER_UNIT = 25
# An egg picture shows the egg centred this far right of and below its sprite point.
EGG_PICTURE_OFFSET = (0.35, -0.35)


def world_to_pixel(x, y):
    return (x + 16) * PX_PER_UNIT, (12 - y) * PX_PER_UNIT


def pixel_to_world(px, py):
    return px / PX_PER_UNIT - 16, 12 - py / PX_PER_UNIT


def grid_to_world(gx, gy):
    return track.grid_to_world(gx, gy)


def world_to_grid(x, y):
    return (x - track.GRID_ORIGIN[0]) * 10, (track.GRID_ORIGIN[1] - y) * 10


def egg_centre_to_grid(x, y):
    """Grid position of an egg whose picture is centred on world (x, y)."""
    return world_to_grid(x - EGG_PICTURE_OFFSET[0], y - EGG_PICTURE_OFFSET[1])


def grid_to_egg_centre(gx, gy):
    x, y = grid_to_world(gx, gy)
    return x + EGG_PICTURE_OFFSET[0], y + EGG_PICTURE_OFFSET[1]


class Way:
    """Every cell a lone egg passes through on one track, from the entrance to the snake."""

    def __init__(self, kind):
        self.kind = kind
        self.cells = np.array(track.egg_way(track.read_walls()[kind]), dtype=float)

    def nearest(self, gx, gy):
        """(index of the nearest cell, its distance in grid units)."""
        distances = np.hypot(self.cells[:, 0] - gx, self.cells[:, 1] - gy)
        index = int(np.argmin(distances))
        return index, float(distances[index])

    def cell(self, index):
        index = min(max(int(round(index)), 0), len(self.cells) - 1)
        return tuple(self.cells[index])

    def __len__(self):
        return len(self.cells)


WAYS = None


def ways():
    global WAYS
    if WAYS is None:
        WAYS = {1: Way(1), 2: Way(2)}
    return WAYS


def _picture_on_field(path, scale, location):
    """A picture sprite as the engine lays it out: 1.6 x 1.6 world units at scale (1, 1),
    centred on its location; returns (RGBA array at 25 px per unit, left pixel, top pixel)."""
    width = 1.6 * scale[0] * PX_PER_UNIT
    height = 1.6 * scale[1] * PX_PER_UNIT
    left, top = world_to_pixel(location[0] - 0.8 * scale[0], location[1] + 0.8 * scale[1])
    picture = Image.open(path).convert("RGBA").resize((round(width), round(height)), Image.BOX)
    return np.asarray(picture).astype(np.int16), round(left), round(top)


def _difference(shot, picture, left, top, rows):
    """Median absolute difference over the picture's opaque pixels within the pixel rows."""
    height, width = picture.shape[:2]
    y0, y1 = max(top, rows[0]), min(top + height, rows[1], shot.shape[0])
    x0, x1 = max(left, 0), min(left + width, shot.shape[1])
    part = picture[y0 - top:y1 - top, x0 - left:x1 - left]
    opaque = part[:, :, 3] > 250
    if not opaque.any():
        return 255.0
    drawn = shot[y0:y1, x0:x1].astype(np.int16)
    return float(np.median(np.abs(drawn - part[:, :, :3]).sum(axis=2)[opaque]) / 3)


class FieldPictures:
    """The game's own pictures where the game places them, to compare screenshots with."""

    def __init__(self, game_dir):
        data = Path(game_dir) / "data"
        # The pipe picture: scale (12, 11) at (-2, 0). The conveyor: scale (18, 3) at (-2.4, 7.6).
        self.pipes = {1: _picture_on_field(data / "pipe_vert.png", (12, 11), (-2, 0)),
                      2: _picture_on_field(data / "pipe_hor.png", (12, 11), (-2, 0))}
        self.conveyors = [_picture_on_field(data / name, (18, 3), (-2.4, 7.6))
                          for name in ("conv1.png", "conv2.png")]
        ground = Image.open(data / "gameground.jpg").convert("RGB").resize((800, 600), Image.BOX)
        self.ground = np.asarray(ground).astype(np.int16)
        self.panel = _picture_on_field(data / "panel.png", (2.6, 15), (13.9, 0))
        # The main menu's Start item, plain or highlighted: scale (6, 1) at (6, 8).
        self.start_items = [_picture_on_field(data / name, (6, 1), (6, 8))
                            for name in ("PMMStart.png", "AMMStart.png")]

    def background(self, kind):
        """The field as drawn with nothing on it but the ground and the pipe of track `kind`."""
        return self._composite(self.ground, self.pipes[kind])

    @staticmethod
    def _composite(under, placed):
        picture, left, top = placed
        result = under.astype(np.float32)
        height, width = picture.shape[:2]
        y0, x0 = max(top, 0), max(left, 0)
        y1, x1 = min(top + height, result.shape[0]), min(left + width, result.shape[1])
        part = picture[y0 - top:y1 - top, x0 - left:x1 - left].astype(np.float32)
        alpha = part[:, :, 3:4] / 255
        result[y0:y1, x0:x1] = part[:, :, :3] * alpha + result[y0:y1, x0:x1] * (1 - alpha)
        return np.round(result).astype(np.int16)

    def backgrounds_with_belt(self, kind):
        """The field with the pipe of track `kind` and the belt over it, once for each of the
        belt's two pictures: what chicks run over on their way up."""
        under = self.background(kind)
        return [self._composite(under, picture) for picture in self.conveyors]

    def conveyor_backgrounds(self):
        """The ground with each of the belt's two pictures on it."""
        return [self._composite(self.ground, picture) for picture in self.conveyors]

    # Below the conveyor (y < 6.4), where hens never walk.
    PIPE_ROWS = (int(world_to_pixel(0, 6.2)[1]), 600)

    def pipe_differences(self, shot):
        return {kind: _difference(shot, *picture, self.PIPE_ROWS)
                for kind, picture in self.pipes.items()}

    def track_shown(self, shot, tolerance=12.0):
        """1 or 2 when that track's picture is clearly the one drawn, else None."""
        differences = self.pipe_differences(shot)
        best = min(differences, key=differences.get)
        other = differences[3 - best]
        if differences[best] <= tolerance and other > differences[best] + 2 * tolerance:
            return best
        return None

    def main_menu_shown(self, shot, tolerance=8.0):
        """The main menu's Start item is drawn (not the loading picture, not the black of a
        window that has not drawn yet)."""
        return min(_difference(shot, *item, (0, 600)) for item in self.start_items) <= tolerance

    def conveyor_difference(self, shot):
        return min(_difference(shot, *picture, (0, 600)) for picture in self.conveyors)

    def panel_difference(self, shot):
        return _difference(shot, *self.panel, (0, 600))

    def ground_difference(self, shot):
        """Median difference from the yard's ground in a strip of open ground left of the
        track, where nothing else is drawn."""
        x0, x1 = (round(v) for v in (world_to_pixel(-15.5, 0)[0], world_to_pixel(-12.5, 0)[0]))
        y0, y1 = (round(v) for v in (world_to_pixel(0, 5)[1], world_to_pixel(0, -3)[1]))
        drawn = shot[y0:y1, x0:x1].astype(np.int16)
        return float(np.median(np.abs(drawn - self.ground[y0:y1, x0:x1]).sum(axis=2)) / 3)
