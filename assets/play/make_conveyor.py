"""The conveyor belt along the top of the yard (data/conv1.png, data/conv2.png).

The sprite (scale (18, 3) at (-2.4, 7.6)) covers world x -16.8..12 and y 5.2..10. The hens'
feet tread the belt's top at about y 8.35 (py 83): a dark canvas belt with wooden slats across
it, on a wooden rail with rollers, carried by trestles. Under the rail the belt's return
run comes back, its slats hanging below. The game swaps the two pictures every 0.3 s: between
them the slats on both runs shift by half their spacing and the rollers turn by half a spoke,
so the belt is seen to run.

The clay funnel that takes the eggs into the track is the track pictures' own; it sits under
the rail at world x -10..-9.1, so nothing of the conveyor hangs down there.
"""
import math
import sys
from pathlib import Path

if __name__ == "__main__":
    sys.path.insert(0, str(Path(__file__).resolve().parents[1]))

from lib.cartoon import (canvas, drop_shadow, lighten, linear_lit, lit_gradient,
                         rounded_rect_path, surface_to_array, to_uint8, warm_dark)
from lib.save import save_png
from lib.style import METAL, METAL_DARK, OUTLINE, OUTLINE_WIDTH, WOOD, WOOD_DARK

WIDTH, HEIGHT = 1440, 240
LEFT, TOP = -16.8, 10.0                 # world position of the picture's top-left corner
PX = 50


def px(wx):
    return (wx - LEFT) * PX


BELT_TOP, BELT_FRONT, RAIL_TOP, RAIL_BOTTOM = 66, 88, 96, 126
SLAT_SPACING = 36                       # the belt's period: it moves half of it per picture
SLAT_WIDTH = 22
ROLLER_SPACING = 144                    # a whole number of slat spacings
BELT = (0.3, 0.27, 0.25)
SLAT = (0.86, 0.66, 0.42)
LEGS_AT = [px(x) for x in (-14.0, -6.0, 0.5, 6.5)]


def outline(ctx, width=OUTLINE_WIDTH):
    ctx.set_source_rgb(*OUTLINE)
    ctx.set_line_width(width)
    ctx.stroke()


def shift(frame, spacing):
    """How far the belt's pattern has moved left in this picture."""
    return -(frame - 1) * spacing / 2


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
        rounded_rect_path(ctx, x - 30, 150, 60, 9, 3)
        ctx.set_source(linear_lit(WOOD, 0, 150, 0, 159))
        ctx.fill_preserve()
        outline(ctx, 2.5)


def return_run(ctx, frame):
    """The belt's lower run comes back under the rail, its slats hanging below it."""
    top, bottom = RAIL_BOTTOM - 4, RAIL_BOTTOM + 7
    x = shift(frame, SLAT_SPACING) - SLAT_SPACING
    while x < WIDTH + SLAT_SPACING:
        rounded_rect_path(ctx, x + 1, bottom - 3, SLAT_WIDTH - 2, 9, 2)
        ctx.set_source(linear_lit(warm_dark(SLAT, 0.3), 0, bottom, 0, bottom + 6, light=0.1))
        ctx.fill_preserve()
        outline(ctx, 2)
        x += SLAT_SPACING
    ctx.rectangle(-10, top, WIDTH + 20, bottom - top)
    ctx.set_source(linear_lit(warm_dark(BELT, 0.2), 0, top, 0, bottom, light=0.05))
    ctx.fill_preserve()
    outline(ctx, 2.5)


def belt(ctx, frame):
    offset = shift(frame, SLAT_SPACING)
    # the belt's top, seen a little from above, and its front edge
    ctx.rectangle(-10, BELT_TOP, WIDTH + 20, BELT_FRONT - BELT_TOP)
    ctx.set_source(linear_lit(BELT, 0, BELT_TOP, 0, BELT_FRONT, light=0.18, dark=0.25))
    ctx.fill()
    ctx.rectangle(-10, BELT_FRONT, WIDTH + 20, RAIL_TOP - BELT_FRONT)
    ctx.set_source(linear_lit(warm_dark(BELT, 0.3), 0, BELT_FRONT, 0, RAIL_TOP, light=0.1))
    ctx.fill()
    # wooden slats across the belt, each with its end showing on the front edge
    x = offset - SLAT_SPACING
    while x < WIDTH + SLAT_SPACING:
        rounded_rect_path(ctx, x, BELT_TOP + 2, SLAT_WIDTH, BELT_FRONT - BELT_TOP - 3, 3)
        ctx.set_source(linear_lit(SLAT, x, BELT_TOP, x + SLAT_WIDTH * 0.7, BELT_FRONT,
                                  light=0.3, dark=0.25))
        ctx.fill_preserve()
        ctx.set_source_rgb(*warm_dark(SLAT, 0.72))
        ctx.set_line_width(2)
        ctx.stroke()
        ctx.move_to(x + 4, BELT_TOP + 5)
        ctx.line_to(x + SLAT_WIDTH - 4, BELT_TOP + 5)
        ctx.set_source_rgba(1, 0.97, 0.88, 0.55)
        ctx.set_line_width(1.6)
        ctx.stroke()
        rounded_rect_path(ctx, x + 1, BELT_FRONT - 1, SLAT_WIDTH - 2, 6, 1.5)
        ctx.set_source_rgb(*warm_dark(SLAT, 0.35))
        ctx.fill_preserve()
        ctx.set_source_rgb(*warm_dark(SLAT, 0.72))
        ctx.set_line_width(1.4)
        ctx.stroke()
        # the nails that hold the slat to the belt, one at each end
        for y in (BELT_TOP + 6.5, BELT_FRONT - 5):
            ctx.arc(x + SLAT_WIDTH / 2, y, 1.6, 0, 2 * math.pi)
            ctx.set_source_rgb(*METAL_DARK)
            ctx.fill()
        x += SLAT_SPACING
    ctx.move_to(-10, BELT_TOP)
    ctx.line_to(WIDTH + 10, BELT_TOP)
    ctx.move_to(-10, RAIL_TOP)
    ctx.line_to(WIDTH + 10, RAIL_TOP)
    outline(ctx, 2.5)


def roller(ctx, x, cy, frame):
    """A roller's end cap on the rail; four spokes, turned half a spoke in the second picture."""
    turn = (frame - 1) * math.pi / 4
    ctx.arc(x, cy, 11, 0, 2 * math.pi)
    ctx.set_source(lit_gradient(METAL, x - 11, cy - 11, x + 11, cy + 11))
    ctx.fill_preserve()
    outline(ctx, 2.5)
    for k in range(2):
        a = turn + k * math.pi / 2
        ctx.move_to(x - 8 * math.cos(a), cy - 8 * math.sin(a))
        ctx.line_to(x + 8 * math.cos(a), cy + 8 * math.sin(a))
    ctx.set_source_rgb(*METAL_DARK)
    ctx.set_line_width(2.6)
    ctx.stroke()
    ctx.arc(x, cy, 3, 0, 2 * math.pi)
    ctx.set_source(lit_gradient(lighten(METAL, 0.2), x - 3, cy - 3, x + 3, cy + 3))
    ctx.fill_preserve()
    outline(ctx, 1.5)


def rail(ctx, frame):
    rounded_rect_path(ctx, -10, RAIL_TOP, WIDTH + 20, RAIL_BOTTOM - RAIL_TOP, 4)
    ctx.set_source(linear_lit(WOOD, 0, RAIL_TOP, 0, RAIL_BOTTOM, light=0.3, dark=0.35))
    ctx.fill_preserve()
    outline(ctx)
    # wood grain: a few long calm strokes
    for y, x0, x1 in ((104, 30, 420), (113, 500, 980), (107, 1040, 1400), (118, 150, 610),
                      (102, 690, 1120)):
        ctx.move_to(x0, y)
        ctx.curve_to(x0 + (x1 - x0) * 0.3, y - 2, x0 + (x1 - x0) * 0.7, y + 2, x1, y)
        ctx.set_source_rgba(*WOOD_DARK, 0.45)
        ctx.set_line_width(1.6)
        ctx.stroke()
    cy = (RAIL_TOP + RAIL_BOTTOM) / 2
    x = ROLLER_SPACING / 2
    while x < WIDTH + ROLLER_SPACING:
        roller(ctx, x, cy, frame)
        # bolts half way between the rollers
        for bx in (x + ROLLER_SPACING / 2 - 12, x + ROLLER_SPACING / 2 + 12):
            ctx.arc(bx, cy, 3.2, 0, 2 * math.pi)
            ctx.set_source(lit_gradient(METAL, bx - 3, cy - 3, bx + 3, cy + 3))
            ctx.fill_preserve()
            outline(ctx, 1.5)
        x += ROLLER_SPACING


def conveyor(frame):
    surface, ctx = canvas(WIDTH, HEIGHT)
    return_run(ctx, frame)
    legs(ctx)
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
