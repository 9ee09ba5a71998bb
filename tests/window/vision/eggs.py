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
# Where chicks run: up from the track over the belt, right of the rooster and the gun, left of
# the mouse.
CHICK_AREA = (-11.5, 8.4, -7.9, 12.0)

CHANGED = 80            # sum of the three channel differences that counts as drawn over
EGG_BOX = (20, 26)      # pixels: one egg's changed pixels fit in this box, two never do
ROW_WIDTH = 30          # pixels: eggs that touch in a channel make a part no wider than this
EGG_PIXELS = 320        # changed pixels of one whole egg (a bomb with its fuse: up to 430)
CHICK_PIXELS = 520      # changed pixels of one chick
MIN_EGG_PIXELS = 90     # less is dust, a sliver at the track's end, or a hatched shell
STRONG, MIN_STRONG = 200, 30  # an egg or a chick is opaque: some of its pixels differ a lot
MAX_LOOK_DISTANCE = 0.5  # colour mixes further than this from every picture are not eggs:
                         # eggs and chicks come within 0.4, the gun's white puffs and the
                         # hatching dust (faint clouds) beyond 0.9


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
    """Share of pixels in 27 kinds: 12 hues of 30 degrees, each vivid or muted, and dark,
    white, grey. Vivid and muted apart, a chick's yellow is not the tan of a white puff
    blended over the clay."""
    hue, saturation, value = hue_saturation_value(rgb.reshape(-1, 3))
    hues = (hue // 30).astype(int) % 12
    kind = np.where(value < 0.3, 24,
                    np.where(saturation < 0.25, np.where(value > 0.7, 25, 26),
                             np.where(saturation >= 0.6, hues, hues + 12)))
    return np.bincount(kind, minlength=27) / max(len(kind), 1)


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


def _runs(mask):
    """Horizontal runs of a mask's pixels: arrays of row, first column, column after last."""
    padded = np.zeros((mask.shape[0], mask.shape[1] + 2), dtype=np.int8)
    padded[:, 1:-1] = mask
    steps = np.diff(padded, axis=1)
    starts = np.argwhere(steps == 1)
    ends = np.argwhere(steps == -1)
    return starts[:, 0], starts[:, 1], ends[:, 1]


def connected_runs(mask):
    """The mask's 4-connected parts, each a list of run indices, with the runs themselves."""
    rows, firsts, afters = _runs(mask)
    parent = list(range(len(rows)))

    def root(i):
        while parent[i] != i:
            parent[i] = parent[parent[i]]
            i = parent[i]
        return i

    above_start = above_end = 0  # the runs of the row above the current one
    row_start = 0
    for i in range(len(rows)):
        if i == 0 or rows[i] != rows[i - 1]:
            above_start, above_end = (row_start, i) if i and rows[i - 1] == rows[i] - 1 else (i, i)
            row_start = i
        for j in range(above_start, above_end):
            if firsts[j] < afters[i] and firsts[i] < afters[j]:
                parent[root(j)] = root(i)
    groups = {}
    for i in range(len(rows)):
        groups.setdefault(root(i), []).append(i)
    return list(groups.values()), (rows, firsts, afters)


def parts(mask, grow=1):
    """Pixel lists (ys, xs) of the parts of a mask, parts within `grow` pixels of each other
    joined, and parts that fit in one egg's box together merged (a pattern or an outline can
    cut one egg in two)."""
    groups, (rows, firsts, afters) = connected_runs(_dilate(mask, grow))
    found = []
    for group in groups:
        ys = np.concatenate([np.full(afters[i] - firsts[i], rows[i]) for i in group])
        xs = np.concatenate([np.arange(firsts[i], afters[i]) for i in group])
        inside = mask[ys, xs]
        if inside.any():
            found.append([ys[inside], xs[inside]])
    boxes = [(xs.min(), xs.max(), ys.min(), ys.max()) for ys, xs in found]
    merged = True
    while merged:
        merged = False
        for i in range(len(found)):
            for j in range(i + 1, len(found)):
                box = (min(boxes[i][0], boxes[j][0]), max(boxes[i][1], boxes[j][1]),
                       min(boxes[i][2], boxes[j][2]), max(boxes[i][3], boxes[j][3]))
                if box[1] - box[0] < EGG_BOX[0] and box[3] - box[2] < EGG_BOX[1]:
                    found[i] = [np.concatenate((found[i][0], found[j][0])),
                                np.concatenate((found[i][1], found[j][1]))]
                    boxes[i] = box
                    del found[j], boxes[j]
                    merged = True
                    break
            if merged:
                break
    return [tuple(part) for part in found]


def _split(ys, xs, count):
    """Cuts a part holding `count` eggs that touch into equal slices along its longer side."""
    axis = xs if np.ptp(xs) >= np.ptp(ys) else ys
    order = np.argsort(axis, kind="stable")
    return [(ys[chunk], xs[chunk]) for chunk in np.array_split(order, count)]


def area_box(area):
    """Client pixel box (left, top, right, bottom) of a world area (x0, x1, y0, y1)."""
    left, top = field.world_to_pixel(area[0], area[3])
    right, bottom = field.world_to_pixel(area[1], area[2])
    return max(int(left), 0), max(int(top), 0), min(int(right), 800), min(int(bottom), 600)


def track_area_box():
    return area_box(TRACK_AREA)


def in_area(x, y, area):
    return area[0] <= x <= area[1] and area[2] <= y <= area[3]


def difference_from(shot, backgrounds, box):
    """Sum of the three channels' differences from the bare field within a pixel box; with
    several pictures of the bare field (the belt runs), the smallest."""
    left, top, right, bottom = box
    drawn = shot[top:bottom, left:right].astype(np.int16)
    return np.min([np.abs(drawn - background[top:bottom, left:right]).sum(axis=2)
                   for background in backgrounds], axis=0)


def find_things(shot, backgrounds, looks, box=None, names=None):
    """Everything drawn over the bare field within a pixel box (the track area by default):
    [(look, world x, world y, changed pixels)], chicks included. `backgrounds` is one picture
    of the bare field or a list of them."""
    if isinstance(backgrounds, np.ndarray):
        backgrounds = [backgrounds]
    box = box or track_area_box()
    left, top = box[0], box[1]
    difference = difference_from(shot, backgrounds, box)
    mask = difference > CHANGED
    snake_x, snake_y = (int(v) for v in field.world_to_pixel(*SNAKE_CORNER))
    mask[max(snake_y - top, 0):, max(snake_x - left, 0):] = False
    found = []
    for ys, xs in parts(mask):
        if len(xs) < MIN_EGG_PIXELS or (difference[ys, xs] > STRONG).sum() < MIN_STRONG:
            continue
        pieces = [(ys, xs)]
        whole, _ = looks.nearest(shot[ys + top, xs + left], names)
        count = int(round(len(xs) / (CHICK_PIXELS if whole == "chick" else EGG_PIXELS)))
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
    """Splits what find_things found into the eggs on the track and the chicks' centres."""
    found = [Egg(look, x, y) for look, x, y, _ in things
             if look != "chick" and in_area(x, y, TRACK_AREA)]
    chicks = [(x, y) for look, x, y, _ in things if look == "chick"]
    return found, chicks


def find_eggs(shot, background, looks):
    """The eggs on the track, each with its look and the centre of its picture."""
    return eggs_and_chicks(find_things(shot, background, looks))[0]
