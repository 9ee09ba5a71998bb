"""The eggs (data/eggs/<look>/1..11.png): nine colours and five bonus looks.

1-8: the egg rolling (its pattern turns a step per picture); 9: cracked; 10: a chick peeps out
under the lifted cap; 11: the broken shell, for a sprite of scale (2, 1).
The sprite stands at the egg's grid corner and the egg's 0.7 x 0.7 rectangle lies right of and
below it, so every egg is centred 0.35 world units (17.5 px) right of and below the middle of
its picture.
"""
import math
import sys
from pathlib import Path

if __name__ == "__main__":
    sys.path.insert(0, str(Path(__file__).resolve().parents[1]))

import cairo

from lib import egg_art
from lib.cartoon import (canvas, drop_shadow, ellipse_path, lighten,
                         surface_to_array, to_uint8, warm_dark)
from lib.lettering import draw_text
from lib.save import save_png
from lib.style import HIGHLIGHT, OUTLINE, OUTLINE_WIDTH

SIZE = 80                       # picture of scale (1, 1)
SHELL_SIZE = (160, 80)          # picture 11, scale (2, 1)
CENTRE = (57.5, 57.5)           # egg centre: 17.5 px right of and below the picture's middle
RX, RY = 16.0, 20.6             # about 0.65 x 0.85 world units
BOMB_RX, BOMB_RY, BOMB_DROP = 17.5, 19.4, 1.2     # the bomb is rounder
CHICK_YELLOW = (1.0, 0.86, 0.25)
BEAK = (0.98, 0.55, 0.1)
SHELL_INSIDE = (1.0, 0.97, 0.88)
SPARK = [(1.0, 1.0, 0.75), (1.0, 0.85, 0.2), (1.0, 0.45, 0.1)]


def egg_shape(look):
    """(cx, cy, rx, ry) of the look's egg in its 80 x 80 picture."""
    if look == "bomb":
        return CENTRE[0], CENTRE[1] + BOMB_DROP, BOMB_RX, BOMB_RY
    return CENTRE[0], CENTRE[1], RX, RY


# ---------------------------------------------------------------------------------------------
# Bonus emblems, drawn upright over the rolling egg

def fuse(ctx, cx, cy, ry, frame):
    top = cy - ry
    ctx.rectangle(cx - 4.5, top - 3.5, 9, 6)
    ctx.set_source_rgb(0.75, 0.6, 0.3)
    ctx.fill_preserve()
    ctx.set_source_rgb(*OUTLINE)
    ctx.set_line_width(2)
    ctx.stroke()
    ctx.move_to(cx, top - 3.5)
    ctx.curve_to(cx + 1, top - 10, cx + 8, top - 9, cx + 8, top - 15)
    ctx.set_source_rgb(*OUTLINE)
    ctx.set_line_width(4.5)
    ctx.stroke_preserve()
    ctx.set_source_rgb(0.93, 0.85, 0.65)
    ctx.set_line_width(2)
    ctx.stroke()
    # the burning tip flickers from picture to picture
    sx, sy = cx + 8, top - 16
    turn = frame * 0.7
    size = 7.5 + 2.0 * math.sin(frame * 2.1)
    for scale, colour in zip((1.0, 0.62, 0.3), reversed(SPARK)):
        ctx.new_path()
        for i in range(16):
            r = size * scale * (1.0 if i % 2 == 0 else 0.45)
            a = turn + i * math.pi / 8
            ctx.line_to(sx + r * math.cos(a), sy + r * math.sin(a))
        ctx.close_path()
        ctx.set_source_rgb(*colour)
        ctx.fill()


def bomb_mark(ctx, cx, cy, rx, ry):
    # a cartoon shine: the bomb's body is nearly black, so give it a crisp white glint
    ctx.save()
    ctx.translate(cx - rx * 0.42, cy - ry * 0.45)
    ctx.rotate(-0.7)
    ctx.scale(4.5, 2.3)
    ctx.arc(0, 0, 1, 0, 2 * math.pi)
    ctx.restore()
    ctx.set_source_rgba(1, 1, 1, 0.85)
    ctx.fill()


def fifty(ctx, cx, cy, rx, ry):
    draw_text(ctx, "50", cx + 0.5, cy + 1.5, 20, fill=(1.0, 1.0, 0.96), outline=OUTLINE,
              outline_width=4.2, shadow=0, fill_bottom=(1.0, 0.9, 0.6))


def outlined_stroke(ctx, fill, width):
    ctx.set_source_rgb(*OUTLINE)
    ctx.set_line_width(width + 3.2)
    ctx.stroke_preserve()
    ctx.set_source_rgb(*fill)
    ctx.set_line_width(width)
    ctx.stroke()


def snowflake(ctx, cx, cy, rx, ry):
    r = 11.5
    for pass_ in (0, 1):
        ctx.new_path()
        for i in range(6):
            a = i * math.pi / 3 + math.pi / 2
            ex, ey = cx + r * math.cos(a), cy + 1 + r * math.sin(a)
            ctx.move_to(cx, cy + 1)
            ctx.line_to(ex, ey)
            mx, my = cx + r * 0.6 * math.cos(a), cy + 1 + r * 0.6 * math.sin(a)
            for side in (-1, 1):
                b = a + side * 0.8
                ctx.move_to(mx, my)
                ctx.line_to(mx + 4.5 * math.cos(b), my + 4.5 * math.sin(b))
        if pass_ == 0:
            ctx.set_source_rgb(*OUTLINE)
            ctx.set_line_width(5.6)
        else:
            ctx.set_source_rgb(1, 1, 1)
            ctx.set_line_width(2.4)
        ctx.stroke()


def bolt(ctx, cx, cy, rx, ry):
    points = [(3, -15), (-7, 2), (-0.5, 2), (-4, 15), (7, -3), (0.5, -3), (4, -15)]
    ctx.new_path()
    for x, y in points:
        ctx.line_to(cx + x, cy + 1 + y)
    ctx.close_path()
    grad = cairo.LinearGradient(cx - 6, cy - 14, cx + 6, cy + 14)
    grad.add_color_stop_rgb(0, 1.0, 1.0, 0.7)
    grad.add_color_stop_rgb(1, 1.0, 0.8, 0.1)
    ctx.set_source(grad)
    ctx.fill_preserve()
    ctx.set_source_rgb(*OUTLINE)
    ctx.set_line_width(2.6)
    ctx.stroke()


def back_arrow(ctx, cx, cy, rx, ry):
    ctx.new_path()
    ctx.arc(cx, cy + 1, 8.5, -0.4, math.pi * 1.05)
    outlined_stroke(ctx, (1, 1, 1), 3.2)
    # arrow head at the arc's left end, pointing back up
    hx, hy = cx - 8.5, cy - 1
    ctx.new_path()
    ctx.move_to(hx - 6, hy + 2)
    ctx.line_to(hx, hy - 6)
    ctx.line_to(hx + 6, hy + 2)
    ctx.close_path()
    ctx.set_source_rgb(1, 1, 1)
    ctx.fill_preserve()
    ctx.set_source_rgb(*OUTLINE)
    ctx.set_line_width(2.2)
    ctx.stroke()


EMBLEMS = {"bomb": bomb_mark, "50": fifty, "stop": snowflake, "gun": bolt, "back": back_arrow}


def draw_egg(ctx, look, frame, cx, cy, rx, ry, emblem=True):
    """A whole egg with outline (and its bonus emblem) in any context."""
    egg_art.paint_body(ctx, look, frame, cx, cy, rx, ry)
    egg_art.outline_egg(ctx, cx, cy, rx, ry)
    if emblem and look in EMBLEMS:
        EMBLEMS[look](ctx, cx, cy, rx, ry)
    if look == "bomb":
        fuse(ctx, cx, cy, ry, frame)


# ---------------------------------------------------------------------------------------------
# Cracking

def crack_line(cx, cy, rx):
    """A jagged line across the egg a little above its middle, left to right."""
    teeth = [0.0, -3.6, 2.8, -3.0, 3.4, -2.6, 3.0, -2.0, 0.0]
    n = len(teeth) - 1
    return [(cx - rx - 3 + (2 * rx + 6) * i / n, cy - 3.5 + teeth[i]) for i in range(n + 1)]


def region_path(ctx, line, above):
    far = -200 if above else 200
    ctx.new_path()
    ctx.move_to(line[0][0] - 20, line[0][1])
    for p in line:
        ctx.line_to(*p)
    ctx.line_to(line[-1][0] + 20, line[-1][1])
    ctx.line_to(line[-1][0] + 20, line[-1][1] + far)
    ctx.line_to(line[0][0] - 20, line[0][1] + far)
    ctx.close_path()


def trace_crack(ctx, line):
    """A new path along the crack line."""
    ctx.new_path()
    ctx.move_to(*line[0])
    for p in line[1:]:
        ctx.line_to(*p)


def cracked(look, cx, cy, rx, ry):
    surface, ctx = canvas(SIZE, SIZE)
    draw_egg(ctx, look, 1, cx, cy, rx, ry, emblem=False)
    line = crack_line(cx, cy, rx)
    ctx.save()
    egg_art.egg_path(ctx, cx, cy, rx, ry)
    ctx.clip()
    # the crack, with a thin light edge below it as if the shell splits
    trace_crack(ctx, line)
    ctx.move_to(line[3][0], line[3][1])
    ctx.line_to(line[3][0] + 3, line[3][1] + 6)
    ctx.line_to(line[3][0] + 1, line[3][1] + 10)
    ctx.move_to(line[6][0], line[6][1])
    ctx.line_to(line[6][0] - 2, line[6][1] - 6)
    ctx.set_source_rgba(*HIGHLIGHT, 0.8)
    ctx.set_line_width(4.2)
    ctx.stroke_preserve()
    ctx.set_source_rgb(*OUTLINE)
    ctx.set_line_width(2.2)
    ctx.stroke()
    ctx.restore()
    egg_art.outline_egg(ctx, cx, cy, rx, ry)
    return surface


def piece(ctx, look, cx, cy, rx, ry, above, body_surface=None):
    """One half of the shell, drawn in the current transform: the egg clipped above or below
    the crack, with the hollow inside showing along the break."""
    line = crack_line(cx, cy, rx)
    ctx.save()
    region_path(ctx, line, above)
    ctx.clip()
    egg_art.paint_body(ctx, look, 1, cx, cy, rx, ry)
    egg_art.outline_egg(ctx, cx, cy, rx, ry)
    ctx.restore()
    ctx.save()
    egg_art.egg_path(ctx, cx, cy, rx, ry)
    ctx.clip()
    trace_crack(ctx, line)
    ctx.set_source_rgb(*OUTLINE)
    ctx.set_line_width(3.2)
    ctx.stroke()
    ctx.restore()


def chick_head(ctx, x, y, r):
    ellipse_path(ctx, x, y, r, r * 0.95)
    grad = cairo.RadialGradient(x - r * 0.4, y - r * 0.5, r * 0.1, x, y, r * 1.1)
    grad.add_color_stop_rgb(0, *lighten(CHICK_YELLOW, 0.5))
    grad.add_color_stop_rgb(1, *warm_dark(CHICK_YELLOW, 0.15))
    ctx.set_source(grad)
    ctx.fill_preserve()
    ctx.set_source_rgb(*OUTLINE)
    ctx.set_line_width(OUTLINE_WIDTH)
    ctx.stroke()
    # a tuft, the eyes and the beak
    ctx.move_to(x - 1, y - r + 1)
    ctx.curve_to(x - 3, y - r - 5, x + 2, y - r - 5, x + 1, y - r - 1)
    ctx.set_line_width(2.2)
    ctx.stroke()
    for ex in (x - 4.2, x + 3.8):
        ctx.arc(ex, y - 1.5, 1.9, 0, 2 * math.pi)
        ctx.set_source_rgb(*OUTLINE)
        ctx.fill()
        ctx.arc(ex + 0.6, y - 2.2, 0.65, 0, 2 * math.pi)
        ctx.set_source_rgb(1, 1, 1)
        ctx.fill()
    ctx.move_to(x - 3, y + 2.2)
    ctx.line_to(x + 3, y + 2.2)
    ctx.line_to(x, y + 6.2)
    ctx.close_path()
    ctx.set_source_rgb(*BEAK)
    ctx.fill_preserve()
    ctx.set_source_rgb(*OUTLINE)
    ctx.set_line_width(1.5)
    ctx.stroke()


def peeping(look, cx, cy, rx, ry):
    surface, ctx = canvas(SIZE, SIZE)
    # the chick's head rises out of the lower half; the cap tips up and back
    chick_head(ctx, cx, cy - 6, 10.5)
    piece(ctx, look, cx, cy, rx, ry, above=False)
    ctx.save()
    pivot = (cx + rx, cy - 3.5)
    ctx.translate(pivot[0] + 1, pivot[1] - 9)
    ctx.rotate(0.38)
    ctx.translate(-pivot[0], -pivot[1])
    piece(ctx, look, cx, cy, rx, ry, above=True)
    ctx.restore()
    return surface


def broken(look, cx, cy, rx, ry):
    """Picture 11 (160 x 80): the two halves lying apart around where the egg was."""
    surface, ctx = canvas(*SHELL_SIZE)
    ex, ey = 97.5, 57.5
    # each half is turned about its own middle (the lower half's lies below the egg's centre)
    for dx, dy, turn, above, middle in ((-11, 2, -0.45, False, 8.0), (14, 0, 2.75, True, -11.0)):
        ctx.save()
        ctx.translate(ex + dx, ey + dy)
        ctx.rotate(turn)
        ctx.translate(-cx, -(cy + middle))
        half_shell(ctx, look, cx, cy, rx, ry, above)
        ctx.restore()
    # a few crumbs of shell
    colour = egg_art.body_colour(look) if look != "mult" else egg_art.RAINBOW[2]
    for x, y, r, a in ((ex - 33, ey + 14, 3.0, 0.3), (ex + 36, ey - 12, 2.6, 1.2),
                       (ex + 1, ey - 18, 2.3, 2.0)):
        ctx.new_path()
        for i, k in enumerate((1.0, 0.7, 1.1, 0.6)):
            b = a + i * math.pi / 2
            ctx.line_to(x + r * k * math.cos(b), y + r * k * math.sin(b))
        ctx.close_path()
        ctx.set_source_rgb(*colour)
        ctx.fill_preserve()
        ctx.set_source_rgb(*OUTLINE)
        ctx.set_line_width(1.5)
        ctx.stroke()
    return surface


def half_shell(ctx, look, cx, cy, rx, ry, above):
    """Half a shell as a cup: its outside, and the cream inside seen below the jagged rim."""
    piece(ctx, look, cx, cy, rx, ry, above)
    line = crack_line(cx, cy, rx)
    depth = 4.5 if not above else -4.5
    ctx.save()
    egg_art.egg_path(ctx, cx, cy, rx, ry)
    ctx.clip()
    ctx.new_path()
    ctx.move_to(*line[0])
    for p in line[1:]:
        ctx.line_to(*p)
    # the far wall of the hollow: a curve a little way into the half
    ctx.curve_to(line[-1][0], line[-1][1] + depth, cx + rx * 0.5, line[4][1] + depth * 1.5,
                 cx, line[4][1] + depth * 1.4)
    ctx.curve_to(cx - rx * 0.5, line[4][1] + depth * 1.5, line[0][0], line[0][1] + depth,
                 line[0][0], line[0][1])
    ctx.close_path()
    grad = cairo.LinearGradient(0, line[4][1], 0, line[4][1] + depth * 1.5)
    grad.add_color_stop_rgb(0, *warm_dark(SHELL_INSIDE, 0.25))
    grad.add_color_stop_rgb(1, *SHELL_INSIDE)
    ctx.set_source(grad)
    ctx.fill_preserve()
    ctx.set_source_rgb(*OUTLINE)
    ctx.set_line_width(2.4)
    ctx.stroke()
    ctx.restore()


# ---------------------------------------------------------------------------------------------

def rolling(look, frame):
    surface, ctx = canvas(SIZE, SIZE)
    draw_egg(ctx, look, frame, *egg_shape(look))
    return surface


def with_shadow(surface):
    return to_uint8(drop_shadow(surface_to_array(surface), dx=2, dy=2, radius=2.5, strength=0.3))


def build(out_dir: Path) -> None:
    for look in egg_art.COLOUR_LOOKS + egg_art.BONUS_LOOKS:
        folder = Path(out_dir) / "data" / "eggs" / look
        shape = egg_shape(look)
        for frame in range(1, 9):
            save_png(with_shadow(rolling(look, frame)), folder / f"{frame}.png")
        save_png(with_shadow(cracked(look, *shape)), folder / "9.png")
        save_png(with_shadow(peeping(look, *shape)), folder / "10.png")
        save_png(with_shadow(broken(look, *shape)), folder / "11.png")


if __name__ == "__main__":
    build(Path(sys.argv[1] if len(sys.argv) > 1 else "/tmp/play_out"))
