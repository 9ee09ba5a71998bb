"""The conveyor belt along the top of the yard (data/conv1.png, data/conv2.png).

The sprite (scale (18, 3) at (-2.4, 7.6)) covers world x -16.8..12 and y 5.2..10. The hens'
feet tread the belt's top at about y 8.35; under the belt a wooden rail on trestle legs, and
a clay funnel above the track's entrance (world x -10..-9.1) where the eggs drop in. The two
pictures differ by half a cleat and an eighth of a roller turn, so the belt runs leftwards.
"""
import math
import sys
from pathlib import Path

if __name__ == "__main__":
    sys.path.insert(0, str(Path(__file__).resolve().parents[1]))

import cairo

from lib.cartoon import (canvas, drop_shadow, lighten, linear_lit, lit_gradient,
                         rounded_rect_path, surface_to_array, to_uint8, warm_dark)
from lib.save import save_png
from lib.style import METAL, METAL_DARK, OUTLINE, OUTLINE_WIDTH, PIPE, WOOD, WOOD_DARK

WIDTH, HEIGHT = 1440, 240
LEFT, TOP = -16.8, 10.0                 # world position of the picture's top-left corner
PX = 50


def px(wx, wy=None):
    x = (wx - LEFT) * PX
    return x if wy is None else (x, (TOP - wy) * PX)


BELT_TOP, BELT_FRONT, RAIL_TOP, RAIL_BOTTOM = 70, 86, 96, 124
CLEAT_SPACING = 40
ROLLER_SPACING = 240
BELT = (0.33, 0.3, 0.28)
CLEAT = (0.52, 0.47, 0.42)
LEGS_AT = [px(x) for x in (-14.0, -6.0, 0.5, 6.5)]
FUNNEL_X = px(-9.55)                    # middle of the track's entrance channel


def outline(ctx, width=OUTLINE_WIDTH):
    ctx.set_source_rgb(*OUTLINE)
    ctx.set_line_width(width)
    ctx.stroke()


def legs(ctx):
    for x in LEGS_AT:
        for dx, lean in ((-26, -10), (26, 10)):
            ctx.move_to(x + dx * 0.4, RAIL_BOTTOM - 4)
            ctx.line_to(x + dx * 0.4 + lean - 7, 178)
            ctx.line_to(x + dx * 0.4 + lean + 7, 178)
            ctx.line_to(x + dx * 0.4 + 12, RAIL_BOTTOM - 4)
            ctx.close_path()
            ctx.set_source(linear_lit(WOOD_DARK, x - 30, 0, x + 30, 0, light=0.25))
            ctx.fill_preserve()
            outline(ctx)
        # a cross brace
        rounded_rect_path(ctx, x - 30, 148, 60, 9, 3)
        ctx.set_source(linear_lit(WOOD, 0, 148, 0, 157))
        ctx.fill_preserve()
        outline(ctx, 2.5)


def funnel(ctx):
    x = FUNNEL_X
    ctx.move_to(x - 40, RAIL_BOTTOM - 6)
    ctx.line_to(x + 40, RAIL_BOTTOM - 6)
    ctx.line_to(x + 24, 146)
    ctx.line_to(x - 24, 146)
    ctx.close_path()
    ctx.set_source(linear_lit(PIPE, x - 40, 0, x + 40, 0, light=0.35, dark=0.35))
    ctx.fill_preserve()
    outline(ctx)
    # the dark mouth at its foot
    ctx.save()
    ctx.translate(x, 146)
    ctx.scale(22, 5)
    ctx.arc(0, 0, 1, 0, 2 * math.pi)
    ctx.restore()
    ctx.set_source_rgb(*warm_dark(PIPE, 0.75))
    ctx.fill_preserve()
    outline(ctx, 2.5)
    for y in (RAIL_BOTTOM + 4, 136):
        ctx.move_to(x - 38 + (y - RAIL_BOTTOM) * 0.55, y)
        ctx.line_to(x + 38 - (y - RAIL_BOTTOM) * 0.55, y)
        outline(ctx, 2)


def belt(ctx, frame):
    shift = -(frame - 1) * CLEAT_SPACING / 2
    # top of the belt, seen a little from above
    ctx.rectangle(-10, BELT_TOP, WIDTH + 20, BELT_FRONT - BELT_TOP)
    grad = cairo.LinearGradient(0, BELT_TOP, 0, BELT_FRONT)
    grad.add_color_stop_rgb(0, *lighten(BELT, 0.12))
    grad.add_color_stop_rgb(1, *BELT)
    ctx.set_source(grad)
    ctx.fill()
    ctx.save()
    ctx.rectangle(0, BELT_TOP, WIDTH, BELT_FRONT - BELT_TOP)
    ctx.clip()
    x = shift - CLEAT_SPACING
    while x < WIDTH + CLEAT_SPACING:
        # chevron cleats point the way the belt runs: left
        mid = (BELT_TOP + BELT_FRONT) / 2
        ctx.move_to(x + 8, BELT_TOP + 1)
        ctx.line_to(x + 17, BELT_TOP + 1)
        ctx.line_to(x + 10, mid)
        ctx.line_to(x + 17, BELT_FRONT - 1)
        ctx.line_to(x + 8, BELT_FRONT - 1)
        ctx.line_to(x + 1, mid)
        ctx.close_path()
        ctx.set_source_rgb(*CLEAT)
        ctx.fill_preserve()
        ctx.set_source_rgb(*warm_dark(BELT, 0.5))
        ctx.set_line_width(1.5)
        ctx.stroke()
        x += CLEAT_SPACING
    ctx.restore()
    # the belt's front edge wraps down over the rail
    ctx.rectangle(-10, BELT_FRONT, WIDTH + 20, RAIL_TOP - BELT_FRONT)
    ctx.set_source(linear_lit(warm_dark(BELT, 0.2), 0, BELT_FRONT, 0, RAIL_TOP, light=0.15))
    ctx.fill()
    ctx.move_to(-10, BELT_TOP)
    ctx.line_to(WIDTH + 10, BELT_TOP)
    ctx.move_to(-10, BELT_FRONT)
    ctx.line_to(WIDTH + 10, BELT_FRONT)
    outline(ctx, 2.5)
    ctx.move_to(-10, BELT_TOP + 2.5)
    ctx.line_to(WIDTH + 10, BELT_TOP + 2.5)
    ctx.set_source_rgba(1, 1, 1, 0.25)
    ctx.set_line_width(2)
    ctx.stroke()


def rail(ctx, frame):
    rounded_rect_path(ctx, -10, RAIL_TOP, WIDTH + 20, RAIL_BOTTOM - RAIL_TOP, 4)
    ctx.set_source(linear_lit(WOOD, 0, RAIL_TOP, 0, RAIL_BOTTOM, light=0.3, dark=0.35))
    ctx.fill_preserve()
    outline(ctx)
    # wood grain: a few long calm strokes
    for y, x0, x1 in ((104, 30, 420), (112, 500, 980), (106, 1040, 1400), (116, 150, 610),
                      (101, 690, 1120)):
        ctx.move_to(x0, y)
        ctx.curve_to(x0 + (x1 - x0) * 0.3, y - 2, x0 + (x1 - x0) * 0.7, y + 2, x1, y)
        ctx.set_source_rgba(*WOOD_DARK, 0.45)
        ctx.set_line_width(1.6)
        ctx.stroke()
    # roller caps along the rail turn with the belt
    turn = -(frame - 1) * math.pi / 4
    x = ROLLER_SPACING / 2
    while x < WIDTH + ROLLER_SPACING:
        cy = (RAIL_TOP + RAIL_BOTTOM) / 2
        ctx.arc(x, cy, 10.5, 0, 2 * math.pi)
        ctx.set_source(lit_gradient(METAL, x - 10, cy - 10, x + 10, cy + 10))
        ctx.fill_preserve()
        outline(ctx, 2.5)
        for k in range(3):
            a = turn + k * 2 * math.pi / 3
            ctx.move_to(x, cy)
            ctx.line_to(x + 7.5 * math.cos(a), cy + 7.5 * math.sin(a))
        ctx.set_source_rgb(*METAL_DARK)
        ctx.set_line_width(2.2)
        ctx.stroke()
        ctx.arc(x, cy, 2.5, 0, 2 * math.pi)
        ctx.set_source_rgb(*OUTLINE)
        ctx.fill()
        # bolts half way between the rollers
        for bx in (x + ROLLER_SPACING / 2 - 14, x + ROLLER_SPACING / 2 + 14):
            ctx.arc(bx, cy, 3.2, 0, 2 * math.pi)
            ctx.set_source(lit_gradient(METAL, bx - 3, cy - 3, bx + 3, cy + 3))
            ctx.fill_preserve()
            outline(ctx, 1.5)
        x += ROLLER_SPACING


def conveyor(frame):
    surface, ctx = canvas(WIDTH, HEIGHT)
    legs(ctx)
    funnel(ctx)
    belt(ctx, frame)
    rail(ctx, frame)
    return surface


def build(out_dir: Path) -> None:
    for frame in (1, 2):
        picture = drop_shadow(surface_to_array(conveyor(frame)), dx=5, dy=8, radius=6,
                              strength=0.35)
        save_png(to_uint8(picture), Path(out_dir) / "data" / f"conv{frame}.png")


if __name__ == "__main__":
    build(Path(sys.argv[1] if len(sys.argv) > 1 else "/tmp/play_out"))
