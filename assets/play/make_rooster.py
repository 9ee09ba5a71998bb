"""The rooster (data/cock.png) who mans the cannon in the lower left corner.

The sprite (scale (3, 4) at (-14, -9)) covers world x -16.4..-11.6 and y -12.2..-5.8; the
cannon's wheels (their tops at about picture y 135 right of x 95) and the barrel, which
sweeps the part right of x 185 below y 85, are drawn over it, and the screen's edge cuts off
x < 20 and y > 310. So the rooster stands high on a straw bale at the left, facing right: his
comb, head, hackle and arching tail stand clear above and beside the cannon, the bale's right
end tucks in behind the wheels.
"""
import math
import sys
from pathlib import Path

if __name__ == "__main__":
    sys.path.insert(0, str(Path(__file__).resolve().parents[1]))

import cairo

from lib.cartoon import (canvas, drop_shadow, ellipse_path, lighten, lit_gradient,
                         rounded_rect_path, shine, smooth_closed_path, surface_to_array,
                         to_uint8, warm_dark)
from lib.save import save_png
from lib.shapes import seeded
from lib.style import OUTLINE, OUTLINE_WIDTH, STRAW

WIDTH, HEIGHT = 240, 320
BODY = (0.86, 0.36, 0.12)         # russet
HACKLE = (0.98, 0.66, 0.18)       # golden neck feathers
TAIL_DARK = (0.1, 0.36, 0.33)     # glossy green-black sickles
TAIL_BLUE = (0.18, 0.34, 0.62)
COMB = (0.92, 0.16, 0.14)
BEAK = (0.98, 0.72, 0.16)
LEGS = (0.98, 0.66, 0.14)
TWINE = (0.7, 0.25, 0.18)
BALE = (22, 212, 132, 90)         # the straw bale: x, y, width, height
FEET = ((64, 216), (94, 214))     # where the toes grip the bale's top


def outline(ctx, width=OUTLINE_WIDTH):
    ctx.set_source_rgb(*OUTLINE)
    ctx.set_line_width(width)
    ctx.stroke()


def spline(points, samples=12):
    """Points along a Catmull-Rom curve through the given points."""
    out = []
    n = len(points)
    for i in range(n - 1):
        p0, p1 = points[max(i - 1, 0)], points[i]
        p2, p3 = points[i + 1], points[min(i + 2, n - 1)]
        for k in range(samples):
            t = k / samples
            t2, t3 = t * t, t * t * t
            out.append(tuple(0.5 * (2 * b + (-a + c) * t + (2 * a - 5 * b + 4 * c - d) * t2
                                    + (-a + 3 * b - 3 * c + d) * t3)
                             for a, b, c, d in zip(p0, p1, p2, p3)))
    out.append(points[-1])
    return out


def feather_path(ctx, points, width):
    """A long feather along the curve through the points: full width at its root, narrowing
    to a point at its tip."""
    line = spline(points)
    left, right = [], []
    for i, (x, y) in enumerate(line):
        ax, ay = line[max(i - 1, 0)]
        bx, by = line[min(i + 1, len(line) - 1)]
        dx, dy = bx - ax, by - ay
        norm = math.hypot(dx, dy) or 1.0
        t = i / (len(line) - 1)
        half = width / 2 * (1 - t ** 1.6) * (0.75 + 0.25 * math.sin(math.pi * min(t * 1.6, 1)))
        left.append((x - dy / norm * half, y + dx / norm * half))
        right.append((x + dy / norm * half, y - dx / norm * half))
    ctx.new_path()
    ctx.move_to(*left[0])
    for p in left[1:]:
        ctx.line_to(*p)
    for p in reversed(right):
        ctx.line_to(*p)
    ctx.close_path()


def feather(ctx, points, width, colour, shaft=True):
    feather_path(ctx, points, width)
    xs = [p[0] for p in points]
    ys = [p[1] for p in points]
    ctx.set_source(lit_gradient(colour, min(xs) - 8, min(ys) - 8, max(xs) + 8, max(ys) + 8,
                                light=0.4, dark=0.35))
    ctx.fill_preserve()
    outline(ctx, 2.6)
    if shaft:
        # a glossy sheen along the feather
        line = spline(points)
        ctx.move_to(*line[1])
        for p in line[2:len(line) * 3 // 4]:
            ctx.line_to(*p)
        ctx.set_source_rgba(*lighten(colour, 0.55), 0.55)
        ctx.set_line_width(1.8)
        ctx.stroke()


def straw_texture(ctx, rng, x0, y0, x1, y1, count):
    """Short straws lying along the bale: dark ones, then light ones on top."""
    for colour, alpha, width, share in ((warm_dark(STRAW, 0.45), 0.5, 1.5, 1.0),
                                        (lighten(STRAW, 0.5), 0.75, 1.3, 0.4)):
        for _ in range(int(count * share)):
            sx, sy = rng.uniform(x0 - 8, x1), rng.uniform(y0, y1)
            a = rng.uniform(-0.3, 0.3)
            length = rng.uniform(8, 15)
            ctx.move_to(sx, sy)
            ctx.line_to(sx + length * math.cos(a), sy + length * math.sin(a))
        ctx.set_source_rgba(*colour, alpha)
        ctx.set_line_width(width)
        ctx.stroke()


def bale(ctx):
    """A straw bale bound with red twine, seen a little from above."""
    x, y, w, h = BALE
    rng = seeded("rooster bale")
    top, skew = 14, 10
    # the top face, lit
    ctx.move_to(x + 4, y + top)
    ctx.curve_to(x + 4, y + 6, x + skew - 2, y, x + skew + 6, y)
    ctx.line_to(x + w - 6, y)
    ctx.curve_to(x + w, y, x + w, y + 4, x + w, y + top)
    ctx.close_path()
    ctx.set_source(lit_gradient(lighten(STRAW, 0.2), x, y - 30, x + w, y + top + 30, light=0.3))
    ctx.fill_preserve()
    ctx.save()
    ctx.clip()
    straw_texture(ctx, rng, x, y, x + w, y + top, 22)
    ctx.restore()
    # the front face
    rounded_rect_path(ctx, x, y + top, w, h - top, 8)
    grad = cairo.LinearGradient(x, y + top, x + w * 0.5, y + h)
    grad.add_color_stop_rgb(0, *STRAW)
    grad.add_color_stop_rgb(0.6, *warm_dark(STRAW, 0.1))
    grad.add_color_stop_rgb(1, *warm_dark(STRAW, 0.3))
    ctx.set_source(grad)
    ctx.fill_preserve()
    ctx.save()
    ctx.clip_preserve()
    ctx.new_path()
    straw_texture(ctx, rng, x, y + top, x + w, y + h, 70)
    ctx.rectangle(x, y + top, w, 6)   # the top's edge throws a little shade
    ctx.set_source_rgba(*warm_dark(STRAW, 0.5), 0.3)
    ctx.fill()
    ctx.restore()
    outline(ctx)
    ctx.move_to(x + 4, y + top)
    ctx.curve_to(x + 4, y + 6, x + skew - 2, y, x + skew + 6, y)
    ctx.line_to(x + w - 6, y)
    ctx.curve_to(x + w, y, x + w, y + 4, x + w, y + top)
    outline(ctx)
    # twine round the bale, over the top and down the front
    for bx in (x + w * 0.3, x + w * 0.75):
        ctx.move_to(bx + 7, y)
        ctx.line_to(bx + 3, y + top)
        ctx.line_to(bx + 3, y + h - 1)
        ctx.line_to(bx - 3, y + h - 1)
        ctx.line_to(bx - 3, y + top)
        ctx.line_to(bx + 1, y)
        ctx.close_path()
        ctx.set_source(lit_gradient(TWINE, bx - 6, y, bx + 6, y + h))
        ctx.fill_preserve()
        outline(ctx, 2)
    # straws poking out along the top and out of the left end
    for _ in range(14):
        sx = rng.uniform(x + 14, x + w - 8)
        ctx.move_to(sx, y + 2)
        ctx.line_to(sx + rng.uniform(-9, 9), y - rng.uniform(4, 10))
    for _ in range(8):
        sy = rng.uniform(y + top + 6, y + h - 8)
        ctx.move_to(x + 2, sy)
        ctx.line_to(x - rng.uniform(4, 9), sy + rng.uniform(-6, 6))
    ctx.set_source_rgb(*warm_dark(STRAW, 0.25))
    ctx.set_line_width(1.8)
    ctx.stroke()


def tail(ctx):
    """Broad sickle feathers rise from the rump in a fountain and arch back over it; short
    saddle feathers cover their roots."""
    sickles = [
        ([(56, 160), (40, 140), (30, 114), (34, 94)], 18, TAIL_BLUE),
        ([(60, 152), (58, 100), (56, 54), (46, 22), (32, 22), (28, 42)], 24, TAIL_DARK),
        ([(58, 154), (46, 110), (42, 76), (34, 58), (32, 76)], 20, TAIL_BLUE),
        ([(64, 150), (72, 104), (76, 66), (70, 42), (56, 44)], 20, TAIL_DARK),
    ]
    for points, width, colour in sickles:
        feather(ctx, points, width, colour)
    for points, width, colour in (([(66, 156), (50, 134), (42, 118)], 18, warm_dark(BODY, 0.15)),
                                  ([(68, 160), (60, 138), (60, 120)], 16, BODY),
                                  ([(62, 168), (44, 156), (34, 142)], 16, TAIL_DARK)):
        feather(ctx, points, width, colour, shaft=False)


def legs(ctx):
    for hip, (fx, fy) in (((74, 182), FEET[0]), ((96, 182), FEET[1])):
        for width, colour in ((10, OUTLINE), (5.5, LEGS)):
            ctx.move_to(*hip)
            ctx.line_to(fx, fy - 2)
            # three toes forward gripping the bale's edge, a spur and one toe back
            for dx, dy in ((14, 1), (10, 5), (5, 7)):
                ctx.move_to(fx, fy - 2)
                ctx.line_to(fx + dx, fy - 2 + dy)
            ctx.move_to(fx, fy - 2)
            ctx.line_to(fx - 9, fy)
            ctx.move_to(fx - 1, fy - 14)
            ctx.line_to(fx - 6, fy - 14)
            ctx.set_source_rgb(*colour)
            ctx.set_line_width(width)
            ctx.stroke()


def body(ctx):
    points = [(42, 154), (70, 128), (116, 114), (146, 128), (156, 150), (144, 176),
              (112, 192), (74, 192), (48, 178)]
    smooth_closed_path(ctx, points, 0.7)
    ctx.set_source(lit_gradient(BODY, 38, 110, 160, 196, light=0.3, dark=0.32))
    ctx.fill_preserve()
    outline(ctx)
    # the dark breast of a red junglefowl cock
    ctx.save()
    smooth_closed_path(ctx, points, 0.7)
    ctx.clip()
    smooth_closed_path(ctx, [(130, 140), (162, 136), (166, 190), (118, 200), (112, 170)], 0.6)
    ctx.set_source(lit_gradient(warm_dark(TAIL_DARK, 0.1), 110, 130, 166, 200, light=0.25))
    ctx.fill()
    ctx.restore()
    smooth_closed_path(ctx, points, 0.7)
    outline(ctx)


def hackle(ctx):
    """The golden cape of long pointed feathers over the neck, hanging onto the shoulders."""
    ctx.new_path()
    ctx.move_to(110, 60)
    ctx.curve_to(120, 44, 146, 44, 152, 62)
    ctx.curve_to(156, 82, 158, 100, 156, 114)
    tips = [(158, 134), (146, 122), (140, 142), (130, 126), (122, 146), (114, 128),
            (104, 144), (98, 124), (86, 136), (90, 114)]
    previous = (156, 114)
    for i, tip in enumerate(tips):
        if i % 2 == 0:   # down to a feather's tip
            ctx.curve_to(previous[0], previous[1] + 8, tip[0] + 2, tip[1] - 8, *tip)
        else:            # back up into the notch between two feathers
            ctx.curve_to(tip[0] + 6, tip[1] + 6, tip[0] + 2, tip[1] + 2, *tip)
        previous = tip
    ctx.curve_to(96, 98, 102, 76, 110, 60)
    ctx.close_path()
    ctx.set_source(lit_gradient(HACKLE, 84, 44, 160, 150, light=0.45, dark=0.4))
    ctx.fill_preserve()
    outline(ctx)
    for x0, y0, x1, y1 in ((146, 92, 150, 128), (134, 96, 136, 136), (122, 96, 120, 138),
                           (108, 96, 104, 136), (96, 100, 92, 128), (142, 78, 146, 104)):
        ctx.move_to(x0, y0)
        ctx.curve_to(x0 + 1, (y0 + y1) / 2, x1 - 1, y1 - 10, x1, y1)
        ctx.set_source_rgba(*warm_dark(HACKLE, 0.45), 0.75)
        ctx.set_line_width(2)
        ctx.stroke()


def wing(ctx):
    """A folded wing on the side of the body, its flight feathers pointing back."""
    smooth_closed_path(ctx, [(70, 150), (96, 136), (132, 140), (142, 156), (128, 176),
                             (96, 184), (62, 176), (54, 164)], 0.55)
    ctx.set_source(lit_gradient(warm_dark(BODY, 0.18), 54, 134, 144, 186))
    ctx.fill_preserve()
    outline(ctx)
    # the wing bar and the primaries' edges
    ctx.move_to(82, 156)
    ctx.curve_to(100, 148, 122, 148, 136, 156)
    ctx.set_source_rgba(*lighten(BODY, 0.35), 0.8)
    ctx.set_line_width(3)
    ctx.stroke()
    for (x0, y0), (x1, y1) in (((126, 170), (74, 170)), ((112, 180), (70, 177)),
                               ((124, 160), (64, 163))):
        ctx.move_to(x0, y0)
        ctx.curve_to((x0 + x1) / 2, y0 + 2, (x0 + x1) / 2, y1 + 1, x1, y1)
        outline(ctx, 2)


def head(ctx):
    # a tall serrated comb
    for x, y, r in ((108, 44, 9), (116, 30, 11), (130, 22, 12.5), (145, 26, 11),
                    (155, 38, 9)):
        ctx.arc(x, y, r, 0, 2 * math.pi)
        ctx.set_source(lit_gradient(COMB, x - r, y - r, x + r, y + r))
        ctx.fill_preserve()
        outline(ctx)
    ellipse_path(ctx, 132, 62, 26, 25)
    ctx.set_source(lit_gradient((0.99, 0.76, 0.28), 106, 37, 158, 87))
    ctx.fill_preserve()
    outline(ctx)
    # beak, open a little: he is about to crow
    ctx.move_to(154, 54)
    ctx.curve_to(166, 52, 176, 56, 184, 62)
    ctx.curve_to(174, 64, 164, 64, 156, 64)
    ctx.close_path()
    ctx.set_source(lit_gradient(BEAK, 154, 50, 184, 66))
    ctx.fill_preserve()
    outline(ctx)
    ctx.move_to(156, 66)
    ctx.curve_to(164, 66, 172, 68, 178, 72)
    ctx.curve_to(170, 74, 162, 74, 155, 72)
    ctx.close_path()
    ctx.set_source(lit_gradient(warm_dark(BEAK, 0.1), 154, 64, 178, 74))
    ctx.fill_preserve()
    outline(ctx, 2.6)
    # wattles
    for x, y, rx, ry in ((152, 86, 7, 12), (143, 90, 6, 10)):
        ellipse_path(ctx, x, y, rx, ry)
        ctx.set_source(lit_gradient(COMB, x - rx, y - ry, x + rx, y + ry))
        ctx.fill_preserve()
        outline(ctx, 2.6)
    # the red face, a bold eye and a proud brow
    ellipse_path(ctx, 144, 63, 12, 11)
    ctx.set_source_rgb(*COMB)
    ctx.fill()
    ellipse_path(ctx, 128, 70, 6, 5)   # white ear lobe
    ctx.set_source_rgb(0.99, 0.96, 0.9)
    ctx.fill_preserve()
    outline(ctx, 1.8)
    ctx.arc(145, 58, 6.5, 0, 2 * math.pi)
    ctx.set_source_rgb(1, 1, 1)
    ctx.fill_preserve()
    outline(ctx, 2)
    ctx.arc(147, 58.5, 3.6, 0, 2 * math.pi)
    ctx.set_source_rgb(*OUTLINE)
    ctx.fill()
    ctx.arc(148.2, 57, 1.3, 0, 2 * math.pi)
    ctx.set_source_rgb(1, 1, 1)
    ctx.fill()
    ctx.move_to(136, 47)
    ctx.curve_to(141, 43, 149, 43, 154, 48)
    outline(ctx, 3.2)


def foot_shadow(ctx):
    ellipse_path(ctx, 82, BALE[1] + 6, 34, 5)
    ctx.set_source_rgba(*warm_dark(STRAW, 0.8), 0.35)
    ctx.fill()


def rooster():
    surface, ctx = canvas(WIDTH, HEIGHT)
    bale(ctx)
    foot_shadow(ctx)
    tail(ctx)
    legs(ctx)
    body(ctx)
    wing(ctx)
    hackle(ctx)
    head(ctx)
    shine(ctx, 122, 48, 10, 6, alpha=0.6)
    shine(ctx, 90, 132, 14, 6, alpha=0.4)
    return surface


def build(out_dir: Path) -> None:
    picture = drop_shadow(surface_to_array(rooster()), dx=5, dy=6, radius=5, strength=0.3)
    save_png(to_uint8(picture), Path(out_dir) / "data" / "cock.png")


if __name__ == "__main__":
    build(Path(sys.argv[1] if len(sys.argv) > 1 else "/tmp/play_out"))
