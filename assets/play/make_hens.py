"""The hens on the belt (data/hens/<colour>hen.png): a plump white hen walking left, hugging
under its wing the egg it brings, with a neckerchief in the egg's colour.

The sprite is centred at y 9.7 with scale (2, 2); its feet stand 68 px below the picture's
middle, on the conveyor belt's top.
"""
import math
import sys
from pathlib import Path

if __name__ == "__main__":
    sys.path.insert(0, str(Path(__file__).resolve().parents[1]))

import cairo

from lib import egg_art
from lib.cartoon import (canvas, drop_shadow, ellipse_path, lit_gradient,
                         shine, smooth_closed_path, surface_to_array, to_uint8, warm_dark)
from lib.save import save_png
from lib.style import OUTLINE, OUTLINE_WIDTH

SIZE = 160
FEET_Y = 148
FEATHERS = (0.98, 0.95, 0.88)
COMB = (0.9, 0.18, 0.15)
BEAK = (0.98, 0.7, 0.15)
LEGS = (0.98, 0.62, 0.12)
HEN_COLOURS = ["red", "green", "blue", "darkblue", "yellow", "pink", "purple", "orange", "mult"]


def outline(ctx, width=OUTLINE_WIDTH):
    ctx.set_source_rgb(*OUTLINE)
    ctx.set_line_width(width)
    ctx.stroke()


def legs(ctx):
    # walking: the front leg reaches forward (left), the back leg pushes off behind
    for hip, knee, foot, toes in (((78, 118), (70, 133), (62, FEET_Y), -1),
                                  ((98, 118), (104, 133), (112, FEET_Y - 2), -1)):
        for width, colour in ((9, OUTLINE), (4.5, LEGS)):
            ctx.move_to(*hip)
            ctx.line_to(*knee)
            ctx.line_to(*foot)
            fx, fy = foot
            ctx.move_to(fx + 7, fy)
            ctx.line_to(fx - 9, fy)
            ctx.move_to(fx, fy)
            ctx.line_to(fx - 6, fy + 3)
            ctx.set_source_rgb(*colour)
            ctx.set_line_width(width)
            ctx.stroke()


def tail(ctx):
    """Three curved plumes rising behind the body, the longest at the back."""
    plumes = [((110, 92), (118, 48), (138, 28), 9), ((116, 96), (134, 60), (156, 48), 9),
              ((118, 100), (140, 80), (158, 76), 8)]
    for base, bend, tip, width in reversed(plumes):
        ctx.new_path()
        ctx.move_to(base[0] - width, base[1])
        ctx.curve_to(bend[0] - width, bend[1], tip[0] - 8, tip[1] + 2, tip[0], tip[1])
        ctx.curve_to(tip[0] + 2, tip[1] + 12, bend[0] + width, bend[1] + width, base[0] + width,
                     base[1] + 4)
        ctx.close_path()
        ctx.set_source(lit_gradient(warm_dark(FEATHERS, 0.06), base[0] - 10, tip[1],
                                    tip[0] + 6, base[1] + 6))
        ctx.fill_preserve()
        outline(ctx)


def body(ctx):
    smooth_closed_path(ctx, [(40, 92), (60, 66), (96, 60), (124, 72), (132, 96), (118, 122),
                             (84, 128), (54, 118)], 0.7)
    ctx.set_source(lit_gradient(FEATHERS, 36, 56, 136, 130, light=0.25, dark=0.28))
    ctx.fill_preserve()
    outline(ctx)


def head(ctx):
    # neck
    smooth_closed_path(ctx, [(40, 56), (60, 46), (70, 66), (62, 92), (44, 94), (36, 74)], 0.6)
    ctx.set_source(lit_gradient(FEATHERS, 30, 40, 72, 96))
    ctx.fill_preserve()
    outline(ctx)
    # comb: three round lobes
    for (x, y, r) in ((38, 30, 7.5), (48, 26, 8.5), (58, 31, 7)):
        ctx.arc(x, y, r, 0, 2 * math.pi)
        ctx.set_source(lit_gradient(COMB, x - r, y - r, x + r, y + r))
        ctx.fill_preserve()
        outline(ctx, 2.6)
    # head
    ellipse_path(ctx, 48, 50, 19, 18)
    ctx.set_source(lit_gradient(FEATHERS, 29, 32, 67, 68))
    ctx.fill_preserve()
    outline(ctx)
    # beak, pointing left
    ctx.move_to(32, 44)
    ctx.curve_to(24, 46, 18, 50, 16, 54)
    ctx.curve_to(22, 57, 28, 58, 33, 57)
    ctx.close_path()
    ctx.set_source(lit_gradient(BEAK, 16, 42, 34, 58))
    ctx.fill_preserve()
    outline(ctx, 2.6)
    ctx.move_to(17, 54)
    ctx.line_to(31, 52)
    outline(ctx, 1.6)
    # wattle
    ellipse_path(ctx, 33, 64, 5, 7.5, 0.2)
    ctx.set_source(lit_gradient(COMB, 28, 56, 38, 72))
    ctx.fill_preserve()
    outline(ctx, 2.4)
    # eye with a glint, and a rosy cheek
    ctx.arc(42, 45, 4.6, 0, 2 * math.pi)
    ctx.set_source_rgb(*OUTLINE)
    ctx.fill()
    ctx.arc(40.6, 43.4, 1.7, 0, 2 * math.pi)
    ctx.set_source_rgb(1, 1, 1)
    ctx.fill()
    ellipse_path(ctx, 50, 54, 4.5, 3)
    ctx.set_source_rgba(1.0, 0.55, 0.55, 0.55)
    ctx.fill()


def scarf(ctx, look):
    """A neckerchief in the egg's colour: a band round the neck and a knot with a tip."""
    colour = egg_art.egg_colour(look)
    if look == "mult":
        fill = cairo.LinearGradient(40, 70, 70, 100)
        for i, c in enumerate(egg_art.RAINBOW):
            fill.add_color_stop_rgb(i / (len(egg_art.RAINBOW) - 1), *c)
    else:
        fill = lit_gradient(colour, 34, 66, 72, 104, light=0.3, dark=0.3)
    smooth_closed_path(ctx, [(38, 74), (52, 80), (68, 74), (70, 84), (54, 92), (38, 86)], 0.5)
    ctx.set_source(fill)
    ctx.fill_preserve()
    outline(ctx)
    # the tip hangs over the chest
    ctx.move_to(44, 84)
    ctx.curve_to(40, 94, 42, 102, 48, 108)
    ctx.curve_to(52, 100, 58, 94, 60, 88)
    ctx.close_path()
    ctx.set_source(fill)
    ctx.fill_preserve()
    outline(ctx)
    if look != "mult":
        # white polka dots make the scarf read as cloth
        for x, y in ((48, 84), (60, 82), (48, 96), (44, 77)):
            ctx.arc(x, y, 1.8, 0, 2 * math.pi)
            ctx.set_source_rgba(1, 1, 1, 0.8)
            ctx.fill()


def egg_and_wing(ctx, look):
    cx, cy, rx, ry = 85, 86, 16, 20
    ctx.save()
    ctx.translate(cx, cy)
    ctx.rotate(-0.25)
    egg_art.paint_body(ctx, look, 2, 0, 0, rx, ry)
    egg_art.outline_egg(ctx, 0, 0, rx, ry)
    ctx.restore()
    # the wing wraps round the egg from behind and below
    smooth_closed_path(ctx, [(74, 108), (92, 103), (108, 92), (124, 88), (127, 102),
                             (112, 118), (86, 120)], 0.6)
    ctx.set_source(lit_gradient(warm_dark(FEATHERS, 0.06), 72, 82, 128, 120))
    ctx.fill_preserve()
    outline(ctx)
    for points in (((96, 111), (108, 107), (119, 99)), ((92, 116), (106, 114), (119, 106))):
        ctx.move_to(*points[0])
        ctx.curve_to(*points[0], *points[1], *points[2])
        outline(ctx, 1.8)


def hen(look):
    surface, ctx = canvas(SIZE, SIZE)
    legs(ctx)
    tail(ctx)
    body(ctx)
    shine(ctx, 78, 72, 18, 8, angle=-0.3, alpha=0.6)
    head(ctx)
    scarf(ctx, look)
    egg_and_wing(ctx, look)
    return surface


def build(out_dir: Path) -> None:
    for look in HEN_COLOURS:
        picture = drop_shadow(surface_to_array(hen(look)), dx=3, dy=3, radius=3, strength=0.3)
        save_png(to_uint8(picture), Path(out_dir) / "data" / "hens" / f"{look}hen.png")


if __name__ == "__main__":
    build(Path(sys.argv[1] if len(sys.argv) > 1 else "/tmp/play_out"))
