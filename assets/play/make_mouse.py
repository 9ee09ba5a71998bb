"""The mouse in the upper right (data/mouse1..4.png, 320 x 320 at (10.7, 6.3)) and the plank it
sits on (data/mouseplace.png, 320 x 40 at (10.7, 3.2)).

The mouse sits up facing left and nibbles an ear of corn: 1 holds it, 2 bites, 3 chews with
its whiskers twitching, 4 chews with an ear flicked. The side panel covers world x > 11.8
(px > 215 in these pictures), so the mouse keeps to the left of that; its feet rest on the
plank's top at world y 3.6 (py 295). The plank runs in under the panel as a shelf fixed to it.
"""
import math
import sys
from pathlib import Path

if __name__ == "__main__":
    sys.path.insert(0, str(Path(__file__).resolve().parents[1]))

from lib.cartoon import (canvas, drop_shadow, ellipse_path, lighten, linear_lit, lit_gradient,
                         rounded_rect_path, shine, smooth_closed_path, smooth_open_path,
                         surface_to_array, to_uint8, warm_dark)
from lib.save import save_png
from lib.style import METAL, METAL_DARK, OUTLINE, OUTLINE_WIDTH, WOOD, WOOD_DARK

SIZE = 320
FUR = (0.68, 0.62, 0.6)
BELLY = (0.93, 0.88, 0.84)
PINK = (0.97, 0.62, 0.68)
CORN = (1.0, 0.8, 0.2)
HUSK = (0.55, 0.75, 0.3)


def outline(ctx, width=OUTLINE_WIDTH):
    ctx.set_source_rgb(*OUTLINE)
    ctx.set_line_width(width)
    ctx.stroke()


def tail(ctx):
    ctx.new_path()
    smooth_open_path(ctx, [(140, 282), (176, 288), (200, 270), (196, 244), (180, 236)])
    for width, colour in ((8, OUTLINE), (4, PINK)):
        ctx.set_source_rgb(*colour)
        ctx.set_line_width(width)
        ctx.stroke_preserve()
    ctx.new_path()


def body(ctx):
    # hind leg and foot
    ellipse_path(ctx, 132, 262, 26, 22)
    ctx.set_source(lit_gradient(FUR, 106, 240, 158, 284))
    ctx.fill_preserve()
    outline(ctx)
    ellipse_path(ctx, 112, 288, 20, 7)
    ctx.set_source(lit_gradient(PINK, 92, 281, 132, 295))
    ctx.fill_preserve()
    outline(ctx)
    # the pear-shaped body sitting up
    smooth_closed_path(ctx, [(104, 160), (136, 170), (152, 220), (146, 268), (112, 286),
                             (80, 276), (70, 236), (80, 190)], 0.6)
    ctx.set_source(lit_gradient(FUR, 66, 156, 156, 290, light=0.3))
    ctx.fill_preserve()
    outline(ctx)
    smooth_closed_path(ctx, [(96, 196), (118, 204), (124, 248), (108, 276), (86, 268),
                             (82, 230)], 0.6)
    ctx.set_source(lit_gradient(BELLY, 80, 192, 126, 278))
    ctx.fill()


def ear(ctx, x, y, r, flick):
    ctx.save()
    ctx.translate(x, y)
    ctx.rotate(flick)
    ellipse_path(ctx, 0, 0, r, r * 1.05)
    ctx.set_source(lit_gradient(FUR, -r, -r, r, r))
    ctx.fill_preserve()
    outline(ctx)
    ellipse_path(ctx, 1, 2, r * 0.66, r * 0.7)
    ctx.set_source(lit_gradient(PINK, -r, -r, r, r, light=0.2))
    ctx.fill()
    ctx.restore()


def head(ctx, frame):
    tilt = {1: 0.0, 2: -0.08, 3: 0.0, 4: 0.02}[frame]
    ctx.save()
    ctx.translate(100, 150)
    ctx.rotate(tilt)
    ctx.translate(-100, -150)
    ear(ctx, 118, 104, 25, 0.25 if frame == 4 else 0.0)
    ear(ctx, 80, 110, 19, 0.0)
    # head: a rounded wedge with the snout to the left
    smooth_closed_path(ctx, [(130, 118), (140, 150), (122, 176), (84, 178), (52, 162),
                             (62, 140), (90, 120)], 0.6)
    ctx.set_source(lit_gradient(FUR, 48, 114, 142, 182, light=0.3))
    ctx.fill_preserve()
    outline(ctx)
    # cheeks puff while it chews
    if frame in (2, 3):
        ellipse_path(ctx, 92, 163, 13, 9)
        ctx.set_source(lit_gradient(lighten(FUR, 0.25), 79, 154, 105, 172))
        ctx.fill_preserve()
        ctx.set_source_rgba(*OUTLINE, 0.6)
        ctx.set_line_width(1.6)
        ctx.stroke()
    # nose, eye, whiskers
    ellipse_path(ctx, 52, 158, 6.5, 5.5)
    ctx.set_source(lit_gradient(PINK, 46, 152, 58, 164, light=0.4))
    ctx.fill_preserve()
    outline(ctx, 2.2)
    ellipse_path(ctx, 86, 140, 6.5, 8)
    ctx.set_source_rgb(*OUTLINE)
    ctx.fill()
    ctx.arc(84, 137, 2.4, 0, 2 * math.pi)
    ctx.set_source_rgb(1, 1, 1)
    ctx.fill()
    lift = {1: 0, 2: -6, 3: 5, 4: -2}[frame]
    for dy, spread in ((-3, -8), (1, 0), (5, 8)):
        ctx.move_to(60, 158 + dy)
        ctx.curve_to(46, 156 + dy + lift, 34, 152 + dy + spread + lift, 22,
                     150 + dy + spread * 1.4 + lift)
    ctx.set_source_rgb(*OUTLINE)
    ctx.set_line_width(1.6)
    ctx.stroke()
    ctx.restore()


def corn(ctx, frame):
    """An ear of corn held in both paws; it is raised to the mouth for the bite."""
    x, y, turn = {1: (76, 206, -0.5), 2: (66, 182, -0.9), 3: (74, 200, -0.55),
                  4: (76, 204, -0.5)}[frame]
    ctx.save()
    ctx.translate(x, y)
    ctx.rotate(turn)
    ctx.scale(1.35, 1.35)
    # husk leaves at the bottom
    for side in (-1, 1):
        ctx.move_to(0, 22)
        ctx.curve_to(side * 14, 26, side * 16, 8, side * 10, -4)
        ctx.curve_to(side * 6, 10, side * 3, 16, 0, 22)
        ctx.close_path()
        ctx.set_source(lit_gradient(HUSK, -16, -4, 16, 28))
        ctx.fill_preserve()
        outline(ctx, 2.4)
    # the cob, with its rows of kernels (a bite missing once it has been bitten)
    rounded_rect_path(ctx, -9, -28, 18, 46, 9)
    ctx.set_source(lit_gradient(CORN, -9, -28, 9, 18))
    ctx.fill_preserve()
    outline(ctx, 2.6)
    for row in range(6):
        for column in (-4.5, 0, 4.5):
            ky = -22 + row * 7
            if frame != 1 and row == 0 and column > 0:
                continue
            ellipse_path(ctx, column, ky, 2.2, 2.8)
            ctx.set_source_rgba(*warm_dark(CORN, 0.35), 0.7)
            ctx.fill()
    ctx.restore()
    # the paws round it
    for px, py in ((x + 6, y + 4), (x - 8, y + 10)):
        ellipse_path(ctx, px, py, 7, 6)
        ctx.set_source(lit_gradient(PINK, px - 7, py - 6, px + 7, py + 6))
        ctx.fill_preserve()
        outline(ctx, 2.2)


def mouse(frame):
    surface, ctx = canvas(SIZE, SIZE)
    tail(ctx)
    body(ctx)
    head(ctx, frame)
    corn(ctx, frame)
    shine(ctx, 96, 130, 12, 6, alpha=0.45)
    if frame == 2:
        # crumbs fly off the bite
        for cx, cy in ((44, 178), (38, 190), (50, 196)):
            ctx.arc(cx, cy, 2.3, 0, 2 * math.pi)
            ctx.set_source_rgb(*CORN)
            ctx.fill_preserve()
            outline(ctx, 1.2)
    return surface


def plank():
    """The shelf the mouse sits on: a thick board seen a little from above, running in under
    the side panel (x > 215), held up by a wooden corbel and an iron strap at the panel."""
    surface, ctx = canvas(SIZE, 40)
    top, front, bottom = 2, 12, 29
    # the corbel under the board, against the panel
    ctx.move_to(228, bottom - 2)
    ctx.line_to(168, bottom - 2)
    ctx.curve_to(176, bottom + 4, 190, 38, 228, 38)
    ctx.close_path()
    ctx.set_source(linear_lit(WOOD_DARK, 168, bottom, 228, 38, light=0.3))
    ctx.fill_preserve()
    outline(ctx, 2.5)
    # the top face, lit
    ctx.move_to(10, front)
    ctx.curve_to(10, top + 3, 12, top, 18, top)
    ctx.line_to(SIZE + 10, top)
    ctx.line_to(SIZE + 10, front)
    ctx.close_path()
    ctx.set_source(linear_lit(lighten(WOOD, 0.22), 0, top, 0, front, light=0.25, dark=0.1))
    ctx.fill_preserve()
    outline(ctx)
    # the front face, with a rounded end
    rounded_rect_path(ctx, 6, front, SIZE + 20, bottom - front, 6)
    ctx.set_source(linear_lit(WOOD, 0, front, 0, bottom, light=0.15, dark=0.35))
    ctx.fill_preserve()
    ctx.save()
    ctx.clip_preserve()
    ctx.new_path()
    # grain streaming round a knot
    knot_x, knot_y = 132, 21
    for y, bend in ((16, -1.5), (19.5, -3.5), (23.5, 3.5), (26.5, 1.5)):
        ctx.move_to(8, y)
        ctx.curve_to(knot_x - 40, y, knot_x - 22, y + bend, knot_x, y + bend)
        ctx.curve_to(knot_x + 22, y + bend, knot_x + 40, y, SIZE, y)
    ctx.set_source_rgba(*WOOD_DARK, 0.5)
    ctx.set_line_width(1.3)
    ctx.stroke()
    ellipse_path(ctx, knot_x, knot_y, 6, 2.6)
    ctx.set_source_rgb(*warm_dark(WOOD, 0.4))
    ctx.fill_preserve()
    ctx.set_source_rgba(*OUTLINE, 0.7)
    ctx.set_line_width(1.2)
    ctx.stroke()
    # end grain on the cut end: growth rings
    for r in (4, 7.5, 11):
        ctx.arc(6, 21, r, -0.9, 0.9)
        ctx.set_source_rgba(*WOOD_DARK, 0.55)
        ctx.set_line_width(1.2)
        ctx.stroke()
    ctx.restore()
    outline(ctx)
    # a bright bevel along the front's top edge
    ctx.move_to(14, front + 2.5)
    ctx.line_to(SIZE, front + 2.5)
    ctx.set_source_rgba(1, 0.95, 0.8, 0.4)
    ctx.set_line_width(1.6)
    ctx.stroke()
    # the iron strap, nailed over the board where it meets the panel
    ctx.move_to(194, top)
    ctx.line_to(206, top)
    ctx.line_to(206, bottom + 1)
    ctx.line_to(194, bottom + 1)
    ctx.close_path()
    ctx.set_source(linear_lit(METAL, 194, 0, 206, 0, light=0.35))
    ctx.fill_preserve()
    outline(ctx, 2)
    for y in (7, 21):
        ctx.arc(200, y, 2.2, 0, 2 * math.pi)
        ctx.set_source(lit_gradient(lighten(METAL_DARK, 0.2), 198, y - 2, 202, y + 2))
        ctx.fill_preserve()
        outline(ctx, 1)
    # a nail near the cut end
    ctx.arc(24, 21, 2.6, 0, 2 * math.pi)
    ctx.set_source(lit_gradient(METAL, 21, 18, 27, 24))
    ctx.fill_preserve()
    outline(ctx, 1.2)
    # the mouse's leftovers: a husk leaf over the edge and a few kernels
    ctx.move_to(44, top + 3)
    ctx.curve_to(56, top + 1, 66, 10, 64, 24)
    ctx.curve_to(63, 30, 60, 34, 57, 36)
    ctx.curve_to(58, 26, 54, 16, 40, top + 6)
    ctx.close_path()
    ctx.set_source(lit_gradient(HUSK, 40, top, 66, 36))
    ctx.fill_preserve()
    outline(ctx, 2)
    ctx.move_to(48, top + 5)
    ctx.curve_to(56, 9, 60, 18, 59, 30)
    ctx.set_source_rgba(*warm_dark(HUSK, 0.4), 0.7)
    ctx.set_line_width(1.2)
    ctx.stroke()
    for x, y in ((30, 7), (78, 6), (86, 9), (172, 6)):
        ellipse_path(ctx, x, y, 3.2, 2.4)
        ctx.set_source(lit_gradient(CORN, x - 3, y - 2, x + 3, y + 2))
        ctx.fill_preserve()
        outline(ctx, 1.1)
    return surface


def build(out_dir: Path) -> None:
    data = Path(out_dir) / "data"
    for frame in range(1, 5):
        picture = drop_shadow(surface_to_array(mouse(frame)), dx=4, dy=4, radius=3, strength=0.3)
        save_png(to_uint8(picture), data / f"mouse{frame}.png")
    picture = drop_shadow(surface_to_array(plank()), dx=3, dy=3, radius=2, strength=0.3)
    save_png(to_uint8(picture), data / "mouseplace.png")


if __name__ == "__main__":
    build(Path(sys.argv[1] if len(sys.argv) > 1 else "/tmp/play_out"))
