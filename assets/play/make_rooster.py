"""The rooster (data/cock.png) who mans the cannon in the lower left corner.

The sprite (scale (3, 4) at (-14, -9)) covers world x -16.4..-11.6 and y -12.2..-5.8; the
cannon's wheels and barrel are drawn over its right half, so the rooster stands at the left,
facing right, his head and raised wing clear above the barrel.
"""
import math
import sys
from pathlib import Path

if __name__ == "__main__":
    sys.path.insert(0, str(Path(__file__).resolve().parents[1]))

from lib.cartoon import (canvas, drop_shadow, ellipse_path, lit_gradient, shine,
                         smooth_closed_path, surface_to_array, to_uint8, warm_dark)
from lib.save import save_png
from lib.style import OUTLINE, OUTLINE_WIDTH

WIDTH, HEIGHT = 240, 320
FEET_Y = 296
BODY = (0.86, 0.36, 0.12)         # russet
HACKLE = (0.98, 0.66, 0.18)       # golden neck feathers
TAIL_DARK = (0.1, 0.32, 0.3)      # glossy green-black sickles
TAIL_BLUE = (0.16, 0.3, 0.55)
COMB = (0.92, 0.16, 0.14)
BEAK = (0.98, 0.72, 0.16)
LEGS = (0.98, 0.66, 0.14)


def outline(ctx, width=OUTLINE_WIDTH):
    ctx.set_source_rgb(*OUTLINE)
    ctx.set_line_width(width)
    ctx.stroke()


def sickle(ctx, base, bend, tip, width, colour):
    ctx.new_path()
    ctx.move_to(base[0] + width, base[1])
    ctx.curve_to(bend[0] + width, bend[1], tip[0] + 6, tip[1] - 6, tip[0], tip[1])
    ctx.curve_to(tip[0] - 10, tip[1] + 4, bend[0] - width, bend[1] + width * 0.6,
                 base[0] - width, base[1] + 6)
    ctx.close_path()
    ctx.set_source(lit_gradient(colour, min(base[0], tip[0]) - 10, min(base[1], tip[1]),
                                max(base[0], tip[0]) + 10, max(base[1], tip[1])))
    ctx.fill_preserve()
    outline(ctx)


def tail(ctx):
    sickle(ctx, (70, 206), (20, 150), (40, 86), 13, TAIL_DARK)
    sickle(ctx, (66, 214), (10, 190), (14, 120), 12, TAIL_BLUE)
    sickle(ctx, (70, 222), (16, 226), (10, 172), 11, TAIL_DARK)
    sickle(ctx, (76, 200), (48, 130), (76, 92), 10, (0.85, 0.3, 0.12))


def legs(ctx):
    for hip, foot in (((108, 250), (98, FEET_Y)), ((132, 250), (140, FEET_Y))):
        for width, colour in ((11, OUTLINE), (6, LEGS)):
            ctx.move_to(*hip)
            ctx.line_to(*foot)
            fx, fy = foot
            for dx in (-14, 0, 12):
                ctx.move_to(fx, fy)
                ctx.line_to(fx + dx + 4, fy + 2 if dx else fy + 3)
            ctx.set_source_rgb(*colour)
            ctx.set_line_width(width)
            ctx.stroke()


def body(ctx):
    smooth_closed_path(ctx, [(62, 206), (84, 168), (130, 156), (170, 176), (176, 214),
                             (152, 254), (104, 262), (70, 240)], 0.7)
    ctx.set_source(lit_gradient(BODY, 58, 150, 180, 266, light=0.3, dark=0.32))
    ctx.fill_preserve()
    outline(ctx)
    # the golden hackle: a cape of pointed feathers over the neck and shoulders
    cape = [(124, 96), (170, 92), (182, 130)]
    tips = [(184, 160), (172, 182), (160, 166), (148, 188), (136, 166), (122, 184),
            (112, 158), (104, 146)]
    ctx.new_path()
    ctx.move_to(*cape[0])
    ctx.curve_to(140, 84, 164, 84, *cape[1])
    ctx.curve_to(182, 104, 188, 120, *cape[2])
    previous = cape[2]
    for i, tip in enumerate(tips):
        notch = ((previous[0] + tip[0]) / 2 + (3 if i % 2 else -3),
                 (previous[1] + tip[1]) / 2 - 14)
        ctx.curve_to(previous[0], previous[1] + 10, notch[0], notch[1], *tip)
        previous = tip
    ctx.curve_to(104, 132, 112, 108, *cape[0])
    ctx.close_path()
    ctx.set_source(lit_gradient(HACKLE, 100, 84, 190, 206, light=0.35, dark=0.35))
    ctx.fill_preserve()
    outline(ctx)
    for x0, y0, x1, y1 in ((150, 118, 158, 164), (166, 116, 174, 154), (134, 120, 140, 160),
                           (120, 122, 122, 150)):
        ctx.move_to(x0, y0)
        ctx.curve_to(x0 + 2, (y0 + y1) / 2, x1 - 2, y1 - 12, x1, y1)
        ctx.set_source_rgba(*warm_dark(HACKLE, 0.45), 0.8)
        ctx.set_line_width(2)
        ctx.stroke()


def wing(ctx):
    # a folded wing on the side of the body
    smooth_closed_path(ctx, [(78, 204), (100, 186), (140, 186), (164, 200), (158, 222),
                             (136, 236), (100, 238)], 0.55)
    ctx.set_source(lit_gradient(warm_dark(BODY, 0.12), 76, 184, 166, 240))
    ctx.fill_preserve()
    outline(ctx)
    for points in (((100, 222), (126, 220), (152, 210)), ((104, 232), (128, 230), (148, 222))):
        ctx.move_to(*points[0])
        ctx.curve_to(*points[0], *points[1], *points[2])
        outline(ctx, 2)


def head(ctx):
    # tall comb
    for x, y, r in ((128, 54, 10), (142, 44, 12), (158, 46, 11), (170, 58, 9)):
        ctx.arc(x, y, r, 0, 2 * math.pi)
        ctx.set_source(lit_gradient(COMB, x - r, y - r, x + r, y + r))
        ctx.fill_preserve()
        outline(ctx)
    ellipse_path(ctx, 152, 82, 27, 26)
    ctx.set_source(lit_gradient((0.99, 0.78, 0.3), 124, 56, 180, 108))
    ctx.fill_preserve()
    outline(ctx)
    # beak, open in a proud crow-ready grin, pointing right
    ctx.move_to(174, 74)
    ctx.curve_to(186, 74, 196, 80, 202, 86)
    ctx.curve_to(194, 90, 184, 92, 175, 92)
    ctx.close_path()
    ctx.set_source(lit_gradient(BEAK, 174, 72, 202, 92))
    ctx.fill_preserve()
    outline(ctx)
    ctx.move_to(177, 84)
    ctx.line_to(199, 86)
    outline(ctx, 2)
    # wattles
    for x, y in ((172, 104), (164, 108)):
        ellipse_path(ctx, x, y, 6, 10)
        ctx.set_source(lit_gradient(COMB, x - 6, y - 10, x + 6, y + 10))
        ctx.fill_preserve()
        outline(ctx, 2.5)
    # red face patch, determined eye and brow
    ellipse_path(ctx, 162, 82, 11, 10)
    ctx.set_source_rgb(*COMB)
    ctx.fill()
    ctx.arc(164, 78, 6, 0, 2 * math.pi)
    ctx.set_source_rgb(1, 1, 1)
    ctx.fill_preserve()
    outline(ctx, 2)
    ctx.arc(166, 78.5, 3.4, 0, 2 * math.pi)
    ctx.set_source_rgb(*OUTLINE)
    ctx.fill()
    ctx.arc(167.2, 77, 1.2, 0, 2 * math.pi)
    ctx.set_source_rgb(1, 1, 1)
    ctx.fill()
    ctx.move_to(156, 66)
    ctx.curve_to(160, 62, 168, 62, 172, 66)
    outline(ctx, 3.2)


def rooster():
    surface, ctx = canvas(WIDTH, HEIGHT)
    tail(ctx)
    legs(ctx)
    body(ctx)
    head(ctx)
    wing(ctx)
    shine(ctx, 142, 70, 10, 6, alpha=0.6)
    shine(ctx, 96, 190, 14, 7, alpha=0.45)
    return surface


def build(out_dir: Path) -> None:
    picture = drop_shadow(surface_to_array(rooster()), dx=5, dy=6, radius=5, strength=0.3)
    save_png(to_uint8(picture), Path(out_dir) / "data" / "cock.png")


if __name__ == "__main__":
    build(Path(sys.argv[1] if len(sys.argv) > 1 else "/tmp/play_out"))
