"""The two egg tracks as the game knows them: wall tables, grid mapping and the eggs' way.

The walls are read from the game's own source (src/gameplay/track_walls.inc), so the track
pictures are drawn from the very lines the eggs bounce along.
"""
import re
from pathlib import Path

WALLS_SOURCE = Path(__file__).resolve().parents[2] / "src" / "gameplay" / "track_walls.inc"

GRID_ORIGIN = (-10.1, 5.3)    # world position of grid point (0, 0); grid y grows downwards
EGG_SIZE = 7                  # an egg's rectangle on the grid is 7 x 7 units
ENTRANCE = (2, 2)
EXIT_X = 165                  # an egg whose grid x exceeds this has reached the snake

# The track pictures: scale (12, 11) centred on world (-2, 0), 50 picture pixels per unit.
PICTURE_SIZE = (960, 880)
PICTURE_LEFT, PICTURE_TOP = -11.6, 8.8
PX_PER_UNIT = 50


def read_walls(path=WALLS_SOURCE):
    """{1: [(left, top, right, bottom), ...], 2: [...]} in table order."""
    text = Path(path).read_text()
    tables = {}
    for kind in (1, 2):
        match = re.search(r"#define\s+COOPWARD_TRACK%d_WALLS((?:[^\n]*\\\n)*[^\n]*)" % kind, text)
        if not match:
            raise ValueError("no wall table %d in %s" % (kind, path))
        numbers = re.findall(r"\{\s*(-?\d+)\s*,\s*(-?\d+)\s*,\s*(-?\d+)\s*,\s*(-?\d+)\s*\}",
                             match.group(1))
        tables[kind] = [tuple(int(v) for v in row) for row in numbers]
    return tables


def grid_to_world(gx, gy):
    return GRID_ORIGIN[0] + gx / 10.0, GRID_ORIGIN[1] - gy / 10.0


def grid_to_picture(gx, gy):
    """Pixel of a grid point in a track picture (5 pixels per grid unit)."""
    wx, wy = grid_to_world(gx, gy)
    return (wx - PICTURE_LEFT) * PX_PER_UNIT, (PICTURE_TOP - wy) * PX_PER_UNIT


def rects_touch(a, b):
    """The game's collision test of two grid rectangles (bounds inclusive)."""
    def corner_in(p, q):
        return ((q[0] <= p[0] <= q[2] or q[0] <= p[2] <= q[2])
                and (q[1] <= p[1] <= q[3] or q[1] <= p[3] <= q[3]))
    return corner_in(b, a) or corner_in(a, b)


_MOVES = {1: (0, -1), 2: (1, 0), 3: (0, 1), 4: (-1, 0)}
_REVERSE = {1: 3, 2: 4, 3: 1, 4: 2}


def egg_way(walls):
    """Grid positions of a lone egg from the entrance until it leaves the track (inclusive).

    Each step takes the first of up, right, down, left that does not turn back and whose
    moved rectangle touches no wall."""
    x, y = ENTRANCE
    direction = 3
    way = [(x, y)]
    for _ in range(5000):
        for k in (1, 2, 3, 4):
            if k == _REVERSE[direction]:
                continue
            dx, dy = _MOVES[k]
            moved = (x + dx, y + dy, x + dx + EGG_SIZE, y + dy + EGG_SIZE)
            if not any(rects_touch(moved, wall) for wall in walls):
                direction = k
                x, y = x + dx, y + dy
                break
        else:
            raise ValueError("the egg is stuck at (%d, %d)" % (x, y))
        way.append((x, y))
        if x > EXIT_X:
            return way
    raise ValueError("the egg never leaves the track")
