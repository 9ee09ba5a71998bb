"""Eggs and chicks found in a screenshot of the play field.

Whatever differs from the bare field (the ground and the track's pipe, drawn exactly as the
game draws them) is something on it: eggs, chicks, dust, the flying egg. Each such part is
told apart by its mix of colours, compared with the game's own egg and chick pictures: on
level 1 the eggs are red (white dots), green (light stripes) or blue (white zigzag), and a
bonus egg looks like a bomb, a gold "50", a snowflake or a lightning bolt.
"""
from dataclasses import dataclass
from pathlib import Path

import numpy as np
from PIL import Image

from . import field

EGG_COLOURS = ("red", "green", "blue")
BONUS_LOOKS = ("bomb", "50", "stop", "gun")

# Where chain eggs may be: the track picture (world x -10.6..7.6, y -7.8..5.6) below the
# conveyor, without the snake's corner, which animates over the track's last cells.
TRACK_AREA = (-10.9, 7.7, -7.9, 5.7)
SNAKE_CORNER = (5.2, -3.6)

CHANGED = 80            # sum of the three channel differences that counts as drawn over
EGG_BOX = (20, 26)      # pixels: one egg's changed pixels fit in this box, two never do
ROW_WIDTH = 30          # pixels: eggs that touch in a channel make a part no wider than this
EGG_PIXELS = 320        # changed pixels of one whole egg (a bomb with its fuse: up to 430)
MIN_EGG_PIXELS = 90     # less is dust, a sliver at the track's end, or a hatched shell
STRONG, MIN_STRONG = 200, 30  # an egg or a chick is opaque: some of its pixels differ a lot
MAX_LOOK_DISTANCE = 0.5  # colour mixes further than this from every picture are not eggs:
                         # eggs and chicks come within 0.2, the gun's white puffs and the
                         # hatching dust (faint clouds) much further


def hue_saturation_value(rgb):
    rgb = rgb.astype(np.float32) / 255
    high = rgb.max(axis=-1)
    low = rgb.min(axis=-1)
    spread = np.maximum(high - low, 1e-6)
    red, green, blue = rgb[..., 0], rgb[..., 1], rgb[..., 2]
    hue = np.where(high == red, ((green - blue) / spread) % 6,
                   np.where(high == green, (blue - red) / spread + 2, (red - green) / spread + 4))
    saturation = np.where(high > 0, (high - low) / np.maximum(high, 1e-6), 0)
    return hue * 60, saturation, high


def colour_mix(rgb):
    """Share of pixels in 15 kinds: 12 hues of 30 degrees, dark, white, grey."""
    hue, saturation, value = hue_saturation_value(rgb.reshape(-1, 3))
    kind = np.where(value < 0.3, 12,
                    np.where(saturation < 0.25, np.where(value > 0.7, 13, 14),
                             (hue // 30).astype(int) % 12))
    return np.bincount(kind, minlength=15) / max(len(kind), 1)


class Looks:
    """The colour mixes of the game's pictures: the rolling eggs (pictures 1 to 8 of each
    look) as they appear at 40 x 40 pixels, and the chick."""

    def __init__(self, game_dir, names=EGG_COLOURS + BONUS_LOOKS):
        data = Path(game_dir) / "data"
        self.mixes = {}
        for name in names:
            mixes = [self._mix(data / "eggs" / name / ("%d.png" % frame)) for frame in range(1, 9)]
            self.mixes[name] = np.mean(mixes, axis=0)
        self.mixes["chick"] = np.mean([self._mix(data / ("chick%d.png" % frame))
                                       for frame in (1, 2)], axis=0)

    @staticmethod
    def _mix(path):
        picture = np.asarray(Image.open(path).convert("RGBA").resize((40, 40), Image.BOX))
        return colour_mix(picture[picture[:, :, 3] > 200][:, :3])

    def nearest(self, rgb, names=None):
        """(name of the look closest to these pixels, its distance)."""
        mix = colour_mix(rgb)
        names = names or list(self.mixes)
        distances = {name: float(np.abs(self.mixes[name] - mix).sum()) for name in names}
        best = min(distances, key=distances.get)
        return best, distances[best]


@dataclass
class Egg:
    look: str  # "red", "green", "blue" or a bonus look
    x: float   # world position of the egg picture's centre
    y: float

    @property
    def grid(self):
        return field.egg_centre_to_grid(self.x, self.y)

    @property
    def bonus(self):
        return self.look in BONUS_LOOKS


def _dilate(mask, steps):
    grown = mask.copy()
    for _ in range(steps):
        shifted = grown.copy()
        shifted[1:, :] |= grown[:-1, :]
        shifted[:-1, :] |= grown[1:, :]
        shifted[:, 1:] |= grown[:, :-1]
        shifted[:, :-1] |= grown[:, 1:]
        grown = shifted
    return grown


def label(mask):
    """Connected parts (4-neighbour) of a boolean mask: an int array, 0 outside the mask."""
    height, width = mask.shape
    labels = np.where(mask, np.arange(1, height * width + 1).reshape(height, width), 0)
    big = height * width + 1
    while True:
        spread = np.where(mask, labels, big)
        smallest = spread.copy()
        smallest[1:, :] = np.minimum(smallest[1:, :], spread[:-1, :])
        smallest[:-1, :] = np.minimum(smallest[:-1, :], spread[1:, :])
        smallest[:, 1:] = np.minimum(smallest[:, 1:], spread[:, :-1])
        smallest[:, :-1] = np.minimum(smallest[:, :-1], spread[:, 1:])
        smallest = np.where(mask, smallest, 0)
        if np.array_equal(smallest, labels):
            return labels
        # Follow each label to the label of the pixel it names, so long parts settle quickly.
        flat = np.concatenate(([0], smallest.ravel()))
        labels = np.where(mask, flat[smallest], 0)


def parts(mask, grow=1):
    """Pixel lists (ys, xs) of the parts of a mask, with parts that fit in one egg's box
    together merged (a pattern or an outline can cut one egg in two)."""
    labels = label(_dilate(mask, grow)) * mask
    found = [np.nonzero(labels == part) for part in np.unique(labels[labels > 0])]
    merged = True
    while merged:
        merged = False
        for i in range(len(found)):
            for j in range(i + 1, len(found)):
                ys = np.concatenate((found[i][0], found[j][0]))
                xs = np.concatenate((found[i][1], found[j][1]))
                if np.ptp(xs) < EGG_BOX[0] and np.ptp(ys) < EGG_BOX[1]:
                    found[i] = (ys, xs)
                    del found[j]
                    merged = True
                    break
            if merged:
                break
    return found


def _split(ys, xs, count):
    """Cuts a part holding `count` eggs that touch into equal slices along its longer side."""
    axis = xs if np.ptp(xs) >= np.ptp(ys) else ys
    order = np.argsort(axis, kind="stable")
    return [(ys[chunk], xs[chunk]) for chunk in np.array_split(order, count)]


def track_area_box():
    left, top = field.world_to_pixel(TRACK_AREA[0], TRACK_AREA[3])
    right, bottom = field.world_to_pixel(TRACK_AREA[1], TRACK_AREA[2])
    return int(left), int(top), int(right), int(bottom)


def difference_from(shot, background, box):
    """Sum of the three channels' differences from the bare field, within a pixel box."""
    left, top, right, bottom = box
    return np.abs(shot[top:bottom, left:right].astype(np.int16)
                  - background[top:bottom, left:right]).sum(axis=2)


def find_things(shot, background, looks, box=None, names=None):
    """Everything drawn over the bare field within a pixel box (the track area by default):
    [(look, world x, world y, changed pixels)], chicks included."""
    box = box or track_area_box()
    left, top = box[0], box[1]
    difference = difference_from(shot, background, box)
    mask = difference > CHANGED
    snake_x, snake_y = (int(v) for v in field.world_to_pixel(*SNAKE_CORNER))
    mask[max(snake_y - top, 0):, max(snake_x - left, 0):] = False
    found = []
    for ys, xs in parts(mask):
        if len(xs) < MIN_EGG_PIXELS or (difference[ys, xs] > STRONG).sum() < MIN_STRONG:
            continue
        pieces = [(ys, xs)]
        count = int(round(len(xs) / EGG_PIXELS))
        # Eggs touch only in a line along a channel; a wide cloud is dust or a puff.
        if count > 1 and min(np.ptp(xs), np.ptp(ys)) < ROW_WIDTH:
            pieces = _split(ys, xs, count)
        for piece_ys, piece_xs in pieces:
            rgb = shot[piece_ys + top, piece_xs + left]
            look, distance = looks.nearest(rgb, names)
            if distance > MAX_LOOK_DISTANCE:
                continue
            x, y = field.pixel_to_world(piece_xs.mean() + left + 0.5, piece_ys.mean() + top + 0.5)
            found.append((look, x, y, len(piece_xs)))
    return found


def eggs_and_chicks(things):
    """Splits what find_things found into the eggs and the chicks' centres."""
    found = [Egg(look, x, y) for look, x, y, _ in things if look != "chick"]
    chicks = [(x, y) for look, x, y, _ in things if look == "chick"]
    return found, chicks


def find_eggs(shot, background, looks):
    """The eggs on the track, each with its look and the centre of its picture."""
    return eggs_and_chicks(find_things(shot, background, looks))[0]
