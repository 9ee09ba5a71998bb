"""The egg cannon: its barrel (data/gun.png) and its cart wheel (data/gun_wheel.png).

The barrel turns about the middle of its picture; at orientation 0 it points up and to the
right at 45 degrees (the firing direction is the aim plus 45 degrees). The loaded egg is drawn
under the barrel, at a place that turns by only 0.7 of the aim around a point below and left of
the pivot, and the egg picture's egg lies right of and below the sprite's point. Seen from the
barrel, the egg's middle therefore wanders over a short arc right of the firing line through
the pivot: 88 to 128 px along it, 22 to 32 px right of it. The barrel runs
along that arc, parallel to the firing line, and ends in an open bell mouth whose lips hold the
egg at every aim: the egg shows between them and flies out along the barrel. The lower lip
curls in at its tip to stay inside the picture's corner. A lit fuse rises from the barrel's
upper-left side, where the game sends up its sparks. The wheels (scale 2) turn as the cannon
recoils, so their spokes must show.
"""
import math
import sys
from pathlib import Path

if __name__ == "__main__":
    sys.path.insert(0, str(Path(__file__).resolve().parents[1]))

import cairo

from lib.cartoon import (canvas, drop_shadow, lighten, lit_gradient, rounded_rect_path, shine,
                         surface_to_array, to_uint8, warm_dark)
from lib.save import save_png
from lib.style import METAL, METAL_DARK, OUTLINE, OUTLINE_WIDTH, WOOD, WOOD_DARK

BARREL = (0.2, 0.42, 0.7)
GOLD = (0.98, 0.76, 0.22)
GUN_SIZE = 240
WHEEL_SIZE = 160
AXIS = 22                          # the barrel's axis, px right of the firing line through the pivot
BREECH, THROAT = -50, 80           # along the barrel, px from the pivot: its back, the bell's throat
BORE = 18                          # half width of the barrel's tube
UPPER_TIP, LOWER_TIP = 134, 128    # where the bell's lips end, along the barrel
LIP = 11                           # the lips' thickness

def smoothstep(t):
    t = min(1.0, max(0.0, t))
    return t * t * (3 - 2 * t)


def upper_inner(x):
    """The upper lip's inner edge, px right of the firing line (the pivot's line)."""
    return 14 - 4 * smoothstep((x - THROAT) / 48)


def lower_inner(x):
    """The lower lip's inner edge: it opens wide over the egg's arc and curls in at its tip."""
    return 30 + 6 * smoothstep((x - THROAT) / 14) - 7 * smoothstep((x - 112) / 16)


def outline(ctx, width=OUTLINE_WIDTH):
    ctx.set_source_rgb(*OUTLINE)
    ctx.set_line_width(width)
    ctx.stroke()


def across(colour, top, bottom, light=0.45, dark=0.45):
    """Shading across a tube lying along x from y = top to bottom: lit on its upper-left side."""
    grad = cairo.LinearGradient(0, top, 0, bottom)
    grad.add_color_stop_rgb(0.0, *lighten(colour, 0.15))
    grad.add_color_stop_rgb(0.22, *lighten(colour, light))
    grad.add_color_stop_rgb(0.5, *colour)
    grad.add_color_stop_rgb(1.0, *warm_dark(colour, dark))
    return grad


def lip_path(ctx, inner, outer, start, tip):
    """A lip between the curves inner(x) and outer(x) from start to tip, its tip rounded."""
    steps = [start + (tip - start) * i / 24 for i in range(25)]
    ctx.move_to(start, inner(start))
    for x in steps[1:]:
        ctx.line_to(x, inner(x))
    a, b = inner(tip), outer(tip)
    ctx.curve_to(tip + 4, a, tip + 4, b, tip, b)
    for x in reversed(steps[:-1]):
        ctx.line_to(x, outer(x))
    ctx.close_path()


def barrel(ctx):
    top, bottom = AXIS - BORE, AXIS + BORE
    # body
    ctx.move_to(BREECH, top)
    ctx.line_to(THROAT - 6, top)
    ctx.line_to(THROAT - 6, bottom)
    ctx.line_to(BREECH, bottom)
    ctx.curve_to(BREECH - 16, bottom, BREECH - 16, top, BREECH, top)
    ctx.close_path()
    ctx.set_source(across(BARREL, top, bottom))
    ctx.fill_preserve()
    outline(ctx)
    # the knob at the back
    ctx.arc(BREECH - 17, AXIS, 8, 0, 2 * math.pi)
    ctx.set_source(lit_gradient(GOLD, BREECH - 25, AXIS - 8, BREECH - 9, AXIS + 8))
    ctx.fill_preserve()
    outline(ctx)
    # golden bands
    for x, w in ((BREECH + 6, 9), (20, 10)):
        rounded_rect_path(ctx, x - w / 2, top - 2.5, w, 2 * BORE + 5, 3)
        ctx.set_source(across(GOLD, top - 2.5, bottom + 2.5, light=0.5, dark=0.35))
        ctx.fill_preserve()
        outline(ctx, 2.5)
    # a star on the barrel between the bands
    star(ctx, 50, AXIS + 1, 9)
    # the bell: the dark bore at its throat, then two golden lips with nothing between them,
    # where the loaded egg (drawn under the barrel) shows
    ctx.save()
    ctx.translate(THROAT - 2, (upper_inner(THROAT) + lower_inner(THROAT)) / 2)
    ctx.scale(7, (lower_inner(THROAT) - upper_inner(THROAT)) / 2 + 1)
    ctx.arc(0, 0, 1, 0, 2 * math.pi)
    ctx.restore()
    ctx.set_source(lit_gradient(warm_dark(BARREL, 0.75), THROAT - 9, top, THROAT + 5, bottom))
    ctx.fill_preserve()
    outline(ctx)
    start = THROAT - 8
    lip_path(ctx, upper_inner, lambda x: upper_inner(x) - LIP - 4 * smoothstep((x - start) / 40), start,
             UPPER_TIP)
    ctx.set_source(across(GOLD, upper_inner(start) - LIP - 2, upper_inner(start), light=0.5, dark=0.2))
    ctx.fill_preserve()
    outline(ctx)
    # thinner at its tip, which reaches into the picture's corner
    lip_path(ctx, lower_inner, lambda x: lower_inner(x) + LIP - 3 * smoothstep((x - 112) / 16), start,
             LOWER_TIP)
    ctx.set_source(across(GOLD, lower_inner(start) - 4, lower_inner(start) + LIP, light=0.3, dark=0.5))
    ctx.fill_preserve()
    outline(ctx)
    # the ring where the bell meets the tube
    rounded_rect_path(ctx, start - 5, upper_inner(start) - LIP - 3, 9,
                      lower_inner(start) - upper_inner(start) + 2 * LIP + 6, 3)
    ctx.set_source(across(GOLD, top - 4, bottom + 4, light=0.5, dark=0.35))
    ctx.fill_preserve()
    outline(ctx, 2.5)
    # shine along the lit side
    ctx.move_to(BREECH + 16, top + BORE * 0.45)
    ctx.line_to(THROAT - 26, top + BORE * 0.45)
    ctx.set_source_rgba(1, 1, 1, 0.55)
    ctx.set_line_width(4)
    ctx.stroke()


def star(ctx, x, y, r):
    ctx.new_path()
    for i in range(10):
        a = -math.pi / 2 + i * math.pi / 5
        rr = r if i % 2 == 0 else r * 0.45
        ctx.line_to(x + rr * math.cos(a), y + rr * math.sin(a))
    ctx.close_path()
    ctx.set_source_rgb(*lighten(GOLD, 0.2))
    ctx.fill_preserve()
    outline(ctx, 2)


def fuse(ctx):
    """A touch hole on the upper-left side near the breech and a lit fuse rising from it to the
    place where the game sends up its sparks, 48 px left of the firing line."""
    x, y = BREECH + 22, AXIS - BORE
    rise = y + 48 - 26  # beyond the fuse's own 26 px
    rounded_rect_path(ctx, x - 6, y - 6, 12, 8, 2)
    ctx.set_source(lit_gradient(GOLD, x - 6, y - 6, x + 6, y + 2))
    ctx.fill_preserve()
    outline(ctx, 2.5)
    ctx.move_to(x, y - 5)
    ctx.curve_to(x - 4, y - 14 - rise / 2, x + 10, y - 16 - rise / 2, x + 5, y - 24 - rise)
    ctx.set_source_rgb(*OUTLINE)
    ctx.set_line_width(5)
    ctx.stroke_preserve()
    ctx.set_source_rgb(0.93, 0.85, 0.65)
    ctx.set_line_width(2.2)
    ctx.stroke()
    sx, sy = x + 5, y - 26 - rise
    for r, colour in ((7, (1.0, 0.45, 0.1)), (4.5, (1.0, 0.85, 0.2)), (2, (1.0, 1.0, 0.8))):
        ctx.new_path()
        for i in range(12):
            rr = r if i % 2 == 0 else r * 0.5
            a = i * math.pi / 6
            ctx.line_to(sx + rr * math.cos(a), sy + rr * math.sin(a))
        ctx.close_path()
        ctx.set_source_rgb(*colour)
        ctx.fill()


def gun():
    surface, ctx = canvas(GUN_SIZE, GUN_SIZE)
    ctx.translate(GUN_SIZE / 2, GUN_SIZE / 2)
    ctx.rotate(-math.pi / 4)            # picture y points down: -45 degrees is up and right
    barrel(ctx)
    fuse(ctx)
    # the trunnion pin the barrel turns on
    ctx.arc(0, 0, 9, 0, 2 * math.pi)
    ctx.set_source(lit_gradient(METAL, -9, -9, 9, 9))
    ctx.fill_preserve()
    outline(ctx)
    return surface


def wheel():
    surface, ctx = canvas(WHEEL_SIZE, WHEEL_SIZE)
    c = WHEEL_SIZE / 2
    outer, inner = 70, 56
    # spokes first, under the rim and the hub
    for i in range(8):
        a = i * math.pi / 4
        ctx.save()
        ctx.translate(c, c)
        ctx.rotate(a)
        ctx.move_to(12, -5.5)
        ctx.line_to(inner + 2, -4)
        ctx.line_to(inner + 2, 4)
        ctx.line_to(12, 5.5)
        ctx.close_path()
        ctx.restore()
        ctx.set_source(lit_gradient(WOOD, c - outer, c - outer, c + outer, c + outer))
        ctx.fill_preserve()
        outline(ctx, 2.5)
    # wooden felloe with an iron tyre
    ctx.new_path()
    ctx.arc(c, c, outer, 0, 2 * math.pi)
    ctx.new_sub_path()
    ctx.arc_negative(c, c, inner, 2 * math.pi, 0)
    ctx.set_fill_rule(cairo.FILL_RULE_EVEN_ODD)
    ctx.set_source(lit_gradient(WOOD, c - outer, c - outer, c + outer, c + outer))
    ctx.fill_preserve()
    outline(ctx)
    ctx.set_fill_rule(cairo.FILL_RULE_WINDING)
    ctx.new_path()
    ctx.arc(c, c, outer - 4, 0, 2 * math.pi)
    ctx.set_source_rgb(*METAL_DARK)
    ctx.set_line_width(7)
    ctx.stroke()
    ctx.arc(c, c, outer - 4, math.pi * 1.05, math.pi * 1.45)
    ctx.set_source_rgba(1, 1, 1, 0.45)
    ctx.set_line_width(2.5)
    ctx.stroke()
    ctx.arc(c, c, outer, 0, 2 * math.pi)
    outline(ctx)
    # grain joints between the felloe's pieces
    for i in range(4):
        a = i * math.pi / 2 + math.pi / 8
        ctx.move_to(c + (inner + 1) * math.cos(a), c + (inner + 1) * math.sin(a))
        ctx.line_to(c + (outer - 8) * math.cos(a), c + (outer - 8) * math.sin(a))
        ctx.set_source_rgb(*WOOD_DARK)
        ctx.set_line_width(2)
        ctx.stroke()
    # hub with a golden cap and its bolts, which show the turn
    ctx.arc(c, c, 17, 0, 2 * math.pi)
    ctx.set_source(lit_gradient(WOOD_DARK, c - 17, c - 17, c + 17, c + 17))
    ctx.fill_preserve()
    outline(ctx)
    ctx.arc(c, c, 10, 0, 2 * math.pi)
    ctx.set_source(lit_gradient(GOLD, c - 10, c - 10, c + 10, c + 10))
    ctx.fill_preserve()
    outline(ctx, 2.5)
    for i in range(4):
        a = i * math.pi / 2 + math.pi / 4
        bx, by = c + 13.5 * math.cos(a), c + 13.5 * math.sin(a)
        ctx.arc(bx, by, 2.2, 0, 2 * math.pi)
        ctx.set_source_rgb(*METAL)
        ctx.fill_preserve()
        outline(ctx, 1.2)
    shine(ctx, c - 4, c - 4, 4, 2.5, alpha=0.8)
    return surface


def build(out_dir: Path) -> None:
    out_dir = Path(out_dir)
    picture = drop_shadow(surface_to_array(gun()), dx=4, dy=5, radius=4, strength=0.35)
    save_png(to_uint8(picture), out_dir / "data" / "gun.png")
    picture = drop_shadow(surface_to_array(wheel()), dx=3, dy=4, radius=3, strength=0.3)
    save_png(to_uint8(picture), out_dir / "data" / "gun_wheel.png")


if __name__ == "__main__":
    build(Path(sys.argv[1] if len(sys.argv) > 1 else "/tmp/play_out"))
