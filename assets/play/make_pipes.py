"""The two egg tracks (data/pipe_vert.png, data/pipe_hor.png): clay troughs seen from above.

The troughs are drawn from the game's wall tables: every wall line is the crest of a clay rim,
and the open floor is the part of the yard that a rolling egg sweeps, widened up to the walls.
So the picture and the eggs' way cannot drift apart.

Above the entrance stands the clay funnel the hens drop their eggs into, its mouth just under
the conveyor belt and its spout over the top of the entrance chute. It ends above the walls'
first grid row, so it hides nothing of the channel.
"""
import sys
from pathlib import Path

if __name__ == "__main__":
    sys.path.insert(0, str(Path(__file__).resolve().parents[1]))

import numpy as np

from lib import track
from lib.cartoon import (blur_mask, canvas, drop_shadow, over, smooth_field, smoothstep,
                         surface_alpha, surface_to_array, to_uint8)
from lib.funnel import draw_funnel
from lib.save import save_png
from lib.style import OUTLINE, OUTLINE_WIDTH, PIPE

PICTURES = {1: "data/pipe_vert.png", 2: "data/pipe_hor.png"}

PX_PER_GRID = 5                 # picture pixels per grid unit
WALL_THICKNESS = 3              # raster width of a wall line, wide enough to stop the floor fill
FLOOR_REACH = 12                # the floor spreads this far (px) from the eggs' way, up to walls
RIM_HALF_WIDTH = 8.0            # px from a wall line to either edge of its rim
CHUTE_TOP = -2                  # grid y up to which the entrance runs, under the funnel's spout
FUNNEL_MOUTH = -16              # grid y of the middle of the funnel's mouth, under the belt
CHUTE_END = 174                 # grid x up to which the exit runs, into the snake's mouth

FLOOR = (0.52, 0.33, 0.2)       # inside of the trough: darker clay, so the eggs stand out
RIM = PIPE
LIGHT = np.array([-0.45, -0.6, 0.66])     # from the top left and above (x right, y down, z up)
LIGHT = (LIGHT / np.linalg.norm(LIGHT)).astype(np.float32)


def drawn_walls(walls):
    """The wall lines to draw: the table's walls, with a wall that is a single point joined
    to the ends of its neighbours in the table (where they line up), and the walls at the
    entrance and the exit carried on along the chutes."""
    lines = []
    for i, (left, top, right, bottom) in enumerate(walls):
        if left == right and top == bottom:
            for j in (i - 1, i + 1):
                if 0 <= j < len(walls):
                    ends = [(walls[j][0], walls[j][1]), (walls[j][2], walls[j][3])]
                    ex, ey = min(ends, key=lambda e: abs(e[0] - left) + abs(e[1] - top))
                    if ex == left or ey == top:
                        lines.append((min(ex, left), min(ey, top), max(ex, left), max(ey, top)))
            continue
        if left == right and top <= track.ENTRANCE[1] - 1:
            top = CHUTE_TOP
        if top == bottom and right == track.EXIT_X:
            right = CHUTE_END
        lines.append((left, top, right, bottom))
    return lines


def to_px(gx, gy):
    x, y = track.grid_to_picture(gx, gy)
    return int(round(x)), int(round(y))


def wall_mask(lines, shape, thickness):
    mask = np.zeros(shape, bool)
    half = thickness // 2
    for left, top, right, bottom in lines:
        x0, y0 = to_px(left, top)
        x1, y1 = to_px(right, bottom)
        mask[max(y0 - half, 0): y1 + half + 1, max(x0 - half, 0): x1 + half + 1] = True
    return mask


def sweep_mask(way, shape):
    """Pixels covered by a rolling egg's rectangle anywhere along its way."""
    mask = np.zeros(shape, bool)
    for gx, gy in way:
        x0, y0 = to_px(gx, gy)
        x1, y1 = to_px(gx + track.EGG_SIZE, gy + track.EGG_SIZE)
        mask[max(y0, 0): y1 + 1, max(x0, 0): x1 + 1] = True
    return mask


def grow_within(mask, blocked, steps):
    """Grows the mask by one pixel per step (4-neighbourhood) without entering blocked pixels."""
    free = ~blocked
    for _ in range(steps):
        grown = mask.copy()
        grown[1:, :] |= mask[:-1, :]
        grown[:-1, :] |= mask[1:, :]
        grown[:, 1:] |= mask[:, :-1]
        grown[:, :-1] |= mask[:, 1:]
        mask = grown & free
    return mask


def extended_way(way):
    """The eggs' way with the entrance chute before it and the exit chute after it."""
    first_x, first_y = way[0]
    last_x, last_y = way[-1]
    before = [(first_x, y) for y in range(CHUTE_TOP + 2, first_y)]
    after = [(x, last_y) for x in range(last_x + 1, CHUTE_END - track.EGG_SIZE)]
    return before + list(way) + after


def stroke_mask(lines, shape, width):
    """Coverage (0..1) of the wall lines stroked at the given width with round ends."""
    surface, ctx = canvas(shape[1], shape[0])
    ctx.set_line_width(width)
    for left, top, right, bottom in lines:
        ctx.move_to(*track.grid_to_picture(left, top))
        ctx.line_to(*track.grid_to_picture(right, bottom))
    ctx.stroke()
    return surface_alpha(surface)


def render(walls, size=track.PICTURE_SIZE):
    width, height = size
    shape = (height, width)
    lines = drawn_walls(walls)
    walls_px = wall_mask(lines, shape, WALL_THICKNESS)
    way = extended_way(track.egg_way(walls))
    floor_px = grow_within(sweep_mask(way, shape) & ~walls_px, walls_px, FLOOR_REACH)
    floor = blur_mask(floor_px.astype(np.float32), 0.8)

    rims = stroke_mask(lines, shape, 2 * RIM_HALF_WIDTH)
    inner_edge = stroke_mask(lines, shape, 2 * RIM_HALF_WIDTH + 3.0)
    solid = np.maximum(rims, floor)
    outlined = np.maximum(stroke_mask(lines, shape, 2 * (RIM_HALF_WIDTH + OUTLINE_WIDTH)),
                          smoothstep(0.02, 0.2, blur_mask(floor_px.astype(np.float32), OUTLINE_WIDTH)))
    open_floor = floor * (1 - rims)
    inner_line = np.clip(inner_edge - rims, 0, 1) * floor

    # Height: raised rounded rims and a hollow floor; lit from the top left.
    height_map = smooth_field(rims, 3.5) * 1.0 - smooth_field(open_floor, 6.0) * 0.6
    gy, gx = np.gradient(height_map)
    normal = np.stack([-gx * 7.0, -gy * 7.0, np.ones_like(gx)], axis=2).astype(np.float32)
    normal /= np.linalg.norm(normal, axis=2, keepdims=True)
    lambert = np.clip(normal @ LIGHT, 0, 1)
    half_vector = LIGHT + np.array([0, 0, 1.0])
    half_vector /= np.linalg.norm(half_vector)
    specular = np.clip(normal @ half_vector, 0, 1) ** 30

    rim_colour = np.array(RIM, np.float32)
    floor_colour = np.array(FLOOR, np.float32)
    on_floor = open_floor[..., None]
    base = rim_colour * (1 - on_floor) + floor_colour * on_floor
    shade = (0.42 + 0.7 * lambert)[..., None]
    rgb = base * shade + specular[..., None] * 0.3 * (1 - on_floor)
    line = inner_line[..., None] * 0.6
    rgb = rgb * (1 - line) + np.array(OUTLINE, np.float32) * line
    solid3 = solid[..., None]
    rgb = rgb * solid3 + np.array(OUTLINE, np.float32) * (1 - solid3)

    picture = np.concatenate([np.clip(rgb, 0, 1), outlined[..., None]], axis=2).astype(np.float32)
    picture = over(funnel(walls, size), picture)
    return drop_shadow(picture, dx=5, dy=7, radius=6, strength=0.38)


def funnel(walls, size):
    """The funnel over the entrance chute, centred between its two walls."""
    sides = [left for left, top, right, bottom in walls
             if left == right and top <= track.ENTRANCE[1] - 1]
    left, _ = track.grid_to_picture(min(sides), 0)
    right, _ = track.grid_to_picture(max(sides), 0)
    _, mouth = track.grid_to_picture(0, FUNNEL_MOUTH)
    _, spout = track.grid_to_picture(0, CHUTE_TOP + 1)
    surface, ctx = canvas(*size)
    draw_funnel(ctx, (left + right) / 2, mouth, spout, (right - left) / 2 + RIM_HALF_WIDTH)
    return surface_to_array(surface)


def build(out_dir: Path) -> None:
    tables = track.read_walls()
    for kind, name in PICTURES.items():
        save_png(to_uint8(render(tables[kind])), Path(out_dir) / name)


if __name__ == "__main__":
    build(Path(sys.argv[1] if len(sys.argv) > 1 else "/tmp/play_out"))
