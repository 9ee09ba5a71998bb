"""Painting the eggs: an upright egg whose coloured pattern lies on a ball that rolls.

The silhouette never turns (the sprites are not rotated); the pattern is painted on a unit
sphere mapped onto the egg and turned a step per rolling picture, so the egg is seen to roll
down and to the right as the pictures advance (and back as they go back). Each of the nine
colours has its own pattern, so that they also tell apart without colour. The same painter
serves the eggs of the track, the egg in the gun, the hens' eggs and the life icon.
"""
import functools
import math

import numpy as np

from lib.cartoon import array_to_surface
from lib.style import EGG_COLOURS, HIGHLIGHT, OUTLINE, OUTLINE_WIDTH

ROLL_STEPS = 8                       # pictures 1..8 make one full turn
SUPERSAMPLE = 2
LIGHT = np.array([-0.5, -0.7, 0.85])
LIGHT = LIGHT / np.linalg.norm(LIGHT)
HALF = LIGHT + np.array([0.0, 0.0, 1.0])
HALF = HALF / np.linalg.norm(HALF)
EGGINESS = 0.2                       # how much wider the egg is below its middle than above

RAINBOW = [(0.92, 0.2, 0.2), (0.99, 0.58, 0.1), (0.99, 0.88, 0.2), (0.3, 0.72, 0.3),
           (0.2, 0.55, 0.95), (0.62, 0.3, 0.78)]

# Colour of each look's body and of its pattern. The pattern is light on dark bodies and
# darker on the light ones, so that it reads at 40 screen pixels.
LOOKS = {
    "red": ((0.90, 0.22, 0.21), (1.0, 0.93, 0.82)),
    "green": ((0.26, 0.63, 0.28), (0.83, 0.95, 0.55)),
    "blue": ((0.16, 0.71, 0.96), (1.0, 1.0, 1.0)),
    "darkblue": ((0.16, 0.21, 0.58), (1.0, 0.88, 0.35)),
    "yellow": ((0.99, 0.85, 0.21), (0.9, 0.56, 0.06)),
    "pink": ((0.96, 0.56, 0.69), (1.0, 1.0, 1.0)),
    "purple": ((0.56, 0.14, 0.67), (0.93, 0.78, 1.0)),
    "orange": ((0.98, 0.55, 0.0), (1.0, 0.92, 0.55)),
    "mult": ((1.0, 1.0, 1.0), None),
    "bomb": ((0.2, 0.2, 0.25), (0.62, 0.64, 0.7)),
    "50": ((1.0, 0.76, 0.15), (1.0, 0.97, 0.7)),
    "stop": ((0.45, 0.76, 0.98), (0.9, 0.97, 1.0)),
    "gun": ((0.95, 0.32, 0.12), (1.0, 0.85, 0.3)),
    "back": ((0.25, 0.78, 0.66), (0.9, 1.0, 0.95)),
}
PATTERNS = {name: pattern for name, (_, pattern) in EGG_COLOURS.items()}
PATTERNS.update({"bomb": "band", "50": "sparkles", "stop": "frost", "gun": "speed", "back": "swirl"})
COLOUR_LOOKS = list(EGG_COLOURS)
BONUS_LOOKS = ["bomb", "50", "stop", "gun", "back"]


# ---------------------------------------------------------------------------------------------
# Geometry

def half_width(t):
    """Half width of the egg at height t (-1 top .. 1 bottom), as a fraction of rx."""
    return np.sqrt(np.clip(1 - t * t, 0, 1)) * (1 + EGGINESS * t) / (1 + EGGINESS * 0.18)


def outline_points(cx, cy, rx, ry, n=96):
    """The silhouette as a polygon, clockwise from the top."""
    points = []
    for i in range(n):
        a = 2 * math.pi * i / n
        t = -math.cos(a)
        x = math.sin(a) * (1 + EGGINESS * t) / (1 + EGGINESS * 0.18)
        points.append((cx + rx * x, cy + ry * t))
    return points


def egg_path(ctx, cx, cy, rx, ry):
    points = outline_points(cx, cy, rx, ry)
    ctx.new_sub_path()
    ctx.move_to(*points[0])
    for p in points[1:]:
        ctx.line_to(*p)
    ctx.close_path()


def rotation(axis, angle):
    axis = np.asarray(axis, float)
    axis = axis / np.linalg.norm(axis)
    x, y, z = axis
    c, s = math.cos(angle), math.sin(angle)
    k = np.array([[0, -z, y], [z, 0, -x], [-y, x, 0]])
    return np.eye(3) * c + s * k + (1 - c) * np.outer(axis, axis)


ROLL_DIRECTION = np.array([1.0, 1.0, 0.0]) / math.sqrt(2)     # on screen: down and right
ROLL_AXIS = np.cross([0.0, 0.0, 1.0], ROLL_DIRECTION)          # turns the near side that way


def body_points(frame):
    """Rotation taking view-space sphere points to the ball's own points at this picture."""
    return rotation(ROLL_AXIS, (frame - 1) * 2 * math.pi / ROLL_STEPS).T


# ---------------------------------------------------------------------------------------------
# Patterns on the unit sphere: each takes body points q (N x 3) and returns coverage 0..1.

def _normalised(v):
    v = np.asarray(v, float)
    return v / np.linalg.norm(v)


def _icosahedron():
    p = (1 + math.sqrt(5)) / 2
    raw = [(-1, p, 0), (1, p, 0), (-1, -p, 0), (1, -p, 0), (0, -1, p), (0, 1, p), (0, -1, -p),
           (0, 1, -p), (p, 0, -1), (p, 0, 1), (-p, 0, -1), (-p, 0, 1)]
    return np.array([_normalised(r) for r in raw])


def _cube_corners():
    return np.array([_normalised((x, y, z)) for x in (-1, 1) for y in (-1, 1) for z in (-1, 1)])


TILT = rotation([0.3, 1.0, 0.2], 0.5)           # turns the spots off the symmetry axes
SPOTS_12 = _icosahedron() @ TILT.T
SPOTS_8 = _cube_corners() @ rotation([1.0, 0.2, 0.4], 0.35).T
BAND_AXIS = _normalised(0.55 * ROLL_AXIS + 0.83 * ROLL_DIRECTION + [0.0, 0.0, 0.1])


def _soft(distance, width):
    """Coverage from a signed distance (negative inside), antialiased over width."""
    return np.clip(0.5 - distance / width, 0, 1)


def _local(q, centre):
    """Angular offset of q from a spot centre, and its tangent-plane coordinates there:
    x to the right and y up, as the spot is seen when the ball stands at picture 1."""
    up = np.array([0.0, -1.0, 0.0])
    if abs(centre @ up) > 0.95:
        up = np.array([0.0, 0.0, 1.0])
    e2 = _normalised(up - (up @ centre) * centre)
    e1 = np.cross(e2, centre)
    rho = np.arccos(np.clip(q @ centre, -1, 1))
    return rho, q @ e1, q @ e2


def _latitude(q, axis=BAND_AXIS):
    return np.arcsin(np.clip(q @ axis, -1, 1))


def _longitude(q, axis=BAND_AXIS):
    ref = _normalised(np.cross(axis, [0.2, 0.1, 1.0]))
    other = np.cross(axis, ref)
    return np.arctan2(q @ other, q @ ref)


def dots(q, aa):
    rho = np.min(np.arccos(np.clip(q @ SPOTS_12.T, -1, 1)), axis=1)
    return _soft(rho - 0.34, aa)


def stripes(q, aa):
    lat = _latitude(q) / math.pi * 7.0          # seven bands from pole to pole
    d = np.abs((lat % 2.0) - 1.0) - 0.5
    return _soft(-d * 0.9, aa * 2.2)


def zigzag(q, aa):
    lon = _longitude(q) / math.pi * 5.0
    tri = np.abs((lon % 2.0) - 1.0) - 0.5
    lat = _latitude(q) + tri * 0.34
    d = np.abs(((lat / math.pi * 5.0) % 2.0) - 1.0) - 0.62
    return _soft(-d * 0.9, aa * 2.5)


def _star_radius(phi, points=5, inner=0.46):
    sector = 2 * math.pi / points
    psi = np.abs(((phi + sector / 2) % sector) - sector / 2)
    a, b = inner * math.cos(sector / 2), inner * math.sin(sector / 2)
    return 1.0 / (np.cos(psi) - np.sin(psi) * (a - 1) / b)


def _spot_shapes(q, centres, shape, aa):
    cover = np.zeros(len(q))
    for c in centres:
        rho, x, y = _local(q, c)
        near = rho < 0.8
        if not near.any():
            continue
        cover[near] = np.maximum(cover[near], shape(rho[near], x[near], y[near], aa))
    return cover


def stars(q, aa):
    def star(rho, x, y, aa_):
        phi = np.arctan2(y, x) + math.pi / 2
        return _soft(rho - 0.42 * _star_radius(phi), aa_)
    return _spot_shapes(q, SPOTS_8, star, aa)


def hearts(q, aa):
    def heart(rho, x, y, aa_):
        size = 0.29
        norm = np.maximum(np.sqrt(x * x + y * y), 1e-9)
        u = x / norm * rho / size * 1.15
        v = y / norm * rho / size * 1.15 - 0.12
        f = (u * u + v * v - 1) ** 3 - u * u * v ** 3
        return (f < 0).astype(float)
    return _spot_shapes(q, SPOTS_12, heart, aa)


def rings(q, aa):
    rho = np.min(np.arccos(np.clip(q @ SPOTS_8.T, -1, 1)), axis=1)
    return _soft(np.abs(rho - 0.3) - 0.09, aa)


def checks(q, aa):
    """A chequer of latitude rows and longitude columns about the rolling axis: its two
    pinched poles stay on the egg's outline, where nobody sees them, while the squares roll
    across the face (a step is one and a half columns, so each picture differs)."""
    rows = np.floor(_latitude(q, ROLL_AXIS) / (math.pi / 6))
    columns = np.floor(_longitude(q, ROLL_AXIS) / (2 * math.pi / 12))
    return ((rows + columns) % 2 == 0).astype(float)


def waves(q, aa):
    lat = _latitude(q) + np.sin(_longitude(q) * 5.0) * 0.16
    d = np.abs(((lat / math.pi * 5.0) % 2.0) - 1.0) - 0.6
    return _soft(-d * 0.9, aa * 2.5)


def frost(q, aa):
    rho = np.min(np.arccos(np.clip(q @ SPOTS_12.T, -1, 1)), axis=1)
    return _soft(rho - 0.3, aa) * 0.9


def sparkles(q, aa):
    def sparkle(rho, x, y, aa_):
        phi = np.arctan2(y, x)
        return _soft(rho - 0.42 * _star_radius(phi, 4, 0.34), aa_)
    return _spot_shapes(q, SPOTS_12, sparkle, aa)


def band(q, aa):
    lat = np.abs(_latitude(q))
    rivets = np.min(np.arccos(np.clip(q @ _BAND_RIVETS.T, -1, 1)), axis=1)
    return np.maximum(_soft(lat - 0.2, aa), _soft(rivets - 0.1, aa) * 0.0)


def speed(q, aa):
    lat = _latitude(q) / math.pi * 9.0
    d = np.abs((lat % 2.0) - 1.0) - 0.78
    return _soft(-d, aa * 4.0) * 0.6


def swirl(q, aa):
    lat = _latitude(q) + _longitude(q) * 0.16
    d = np.abs(((lat / math.pi * 6.0) % 2.0) - 1.0) - 0.6
    return _soft(-d * 0.9, aa * 2.5) * 0.55


_BAND_RIVETS = np.array([_normalised(np.cos(a) * _normalised(np.cross(BAND_AXIS, [0.2, 0.1, 1.0]))
                                     + np.sin(a) * np.cross(BAND_AXIS, _normalised(
                                         np.cross(BAND_AXIS, [0.2, 0.1, 1.0]))))
                         for a in np.linspace(0, 2 * math.pi, 10, endpoint=False)])

PATTERN_FUNCTIONS = {
    "dots": dots, "stripes": stripes, "zigzag": zigzag, "stars": stars, "checks": checks,
    "hearts": hearts, "rings": rings, "waves": waves, "frost": frost, "sparkles": sparkles,
    "band": band, "speed": speed, "swirl": swirl,
}


def _rainbow(q):
    lat = (_latitude(q) / math.pi + 0.5) * len(RAINBOW) * 1.0
    index = np.clip(np.floor(lat).astype(int), 0, len(RAINBOW) - 1)
    return np.array(RAINBOW)[index], lat


# ---------------------------------------------------------------------------------------------
# Painting

@functools.lru_cache(maxsize=64)
def egg_body(look, frame, rx, ry):
    """The lit, patterned egg without outline, as float RGBA of size (2*ry+4) x (2*rx+4)
    pixels with the egg's centre at the middle. Returns (rgba, (ox, oy)): the offset of the
    array's top-left corner from the egg's centre."""
    ss = SUPERSAMPLE
    w = int(math.ceil(rx)) + 2
    h = int(math.ceil(ry)) + 2
    xs = (np.arange(-w * ss, w * ss) + 0.5) / ss
    ys = (np.arange(-h * ss, h * ss) + 0.5) / ss
    gx, gy = np.meshgrid(xs, ys)
    t = gy / ry
    hw = half_width(t) * rx
    inside = (np.abs(t) < 1) & (np.abs(gx) < hw)
    u = np.where(inside, gx / np.maximum(hw, 1e-6), 0)
    s = np.sqrt(np.clip(1 - t * t, 0, 1))
    p = np.stack([u * s, np.clip(t, -1, 1), s * np.sqrt(np.clip(1 - u * u, 0, 1))], axis=-1)
    flat = p[inside]

    base, pattern_colour = LOOKS[look]
    q = flat @ body_points(frame).T
    aa = 1.6 / (ss * min(rx, ry))
    if look == "mult":
        colour, _ = _rainbow(q)
    else:
        cover = PATTERN_FUNCTIONS[PATTERNS[look]](q, aa)[:, None]
        colour = np.array(base) * (1 - cover) + np.array(pattern_colour) * cover

    diffuse = np.clip(flat @ LIGHT, 0, 1)[:, None]
    rim = (1 - flat[:, 2:3]) ** 3
    shine = np.clip(flat @ HALF, 0, 1)[:, None] ** 28
    glow = np.clip(flat @ HALF, 0, 1)[:, None] ** 6
    metal = look in ("50", "bomb")
    lit = colour * (0.5 + 0.62 * diffuse) - rim * 0.12
    lit = lit + (np.array(HIGHLIGHT) - lit) * (shine * (0.95 if metal else 0.8) + glow * 0.12)
    rgb = np.zeros(p.shape, np.float32)
    rgb[inside] = np.clip(lit, 0, 1)
    alpha = inside.astype(np.float32)

    # Average the supersampled pixels (premultiplied).
    premult = rgb * alpha[..., None]
    H, W = alpha.shape
    alpha_s = alpha.reshape(H // ss, ss, W // ss, ss).mean(axis=(1, 3))
    rgb_s = premult.reshape(H // ss, ss, W // ss, ss, 3).mean(axis=(1, 3))
    rgb_s = rgb_s / np.maximum(alpha_s, 1e-6)[..., None]
    return np.concatenate([rgb_s, alpha_s[..., None]], axis=2), (-w, -h)


@functools.lru_cache(maxsize=64)
def _body_surface(look, frame, rx, ry):
    rgba, offset = egg_body(look, frame, rx, ry)
    return array_to_surface(rgba), offset


def paint_body(ctx, look, frame, cx, cy, rx, ry):
    """Paints the egg's body (no outline) centred on (cx, cy) in the current context. The
    centre may fall between pixels: the body is placed with sub-pixel accuracy."""
    surface, (ox, oy) = _body_surface(look, frame, rx, ry)
    ctx.save()
    ctx.set_source_surface(surface, cx + ox, cy + oy)
    egg_path(ctx, cx, cy, rx, ry)
    ctx.clip()
    ctx.paint()
    ctx.restore()
    return surface


def outline_egg(ctx, cx, cy, rx, ry, width=OUTLINE_WIDTH):
    egg_path(ctx, cx, cy, rx, ry)
    ctx.set_source_rgb(*OUTLINE)
    ctx.set_line_width(width)
    ctx.stroke()


def egg_colour(look):
    """A representative colour of the look (for scarves, dust and the like)."""
    return LOOKS[look][0] if look != "mult" else RAINBOW[0]


def body_colour(look):
    return LOOKS[look][0]


def pattern_colour(look):
    return LOOKS[look][1]

