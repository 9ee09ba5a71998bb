"""The egg cannon: its barrel (data/gun.png) and its cart wheel (data/gun_wheel.png).

The barrel turns about the middle of its picture; at orientation 0 it points up and to the
right at 45 degrees (the firing direction is the aim plus 45 degrees). The loaded egg sits
just off its muzzle, about 2 world units (100 px) from the pivot. A lit fuse rises from the
barrel's upper-left side, where the game sends up its sparks. The wheels (scale 2) turn as
the cannon recoils, so their spokes must show.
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
BREECH, MUZZLE = -50, 96           # along the barrel, px from the pivot
BORE = 22                          # half width of the barrel at the breech


def outline(ctx, width=OUTLINE_WIDTH):
    ctx.set_source_rgb(*OUTLINE)
    ctx.set_line_width(width)
    ctx.stroke()


def across(colour, half, light=0.45, dark=0.45):
    """Shading across a tube lying along x: lit on its upper-left side (local -y)."""
    grad = cairo.LinearGradient(0, -half, 0, half)
    grad.add_color_stop_rgb(0.0, *lighten(colour, 0.15))
    grad.add_color_stop_rgb(0.22, *lighten(colour, light))
    grad.add_color_stop_rgb(0.5, *colour)
    grad.add_color_stop_rgb(1.0, *warm_dark(colour, dark))
    return grad


def half_width(x):
    """The barrel narrows a little towards the muzzle."""
    t = (x - BREECH) / (MUZZLE - BREECH)
    return BORE * (1 - 0.16 * t)


def barrel(ctx):
    # body
    ctx.move_to(BREECH, -half_width(BREECH))
    ctx.line_to(MUZZLE - 10, -half_width(MUZZLE - 10))
    ctx.line_to(MUZZLE - 10, half_width(MUZZLE - 10))
    ctx.line_to(BREECH, half_width(BREECH))
    ctx.curve_to(BREECH - 16, half_width(BREECH), BREECH - 16, -half_width(BREECH),
                 BREECH, -half_width(BREECH))
    ctx.close_path()
    ctx.set_source(across(BARREL, BORE))
    ctx.fill_preserve()
    outline(ctx)
    # the knob at the back
    ctx.arc(BREECH - 17, 0, 8, 0, 2 * math.pi)
    ctx.set_source(lit_gradient(GOLD, BREECH - 25, -8, BREECH - 9, 8))
    ctx.fill_preserve()
    outline(ctx)
    # golden bands
    for x, w in ((BREECH + 6, 9), (-6, 10), (MUZZLE - 30, 8)):
        h = half_width(x) + 2.5
        rounded_rect_path(ctx, x - w / 2, -h, w, 2 * h, 3)
        ctx.set_source(across(GOLD, h, light=0.5, dark=0.35))
        ctx.fill_preserve()
        outline(ctx, 2.5)
    # a star on the barrel between the bands
    star(ctx, 18, 1, 9)
    # the flared muzzle, and the dark bore seen end-on
    h0, h1 = half_width(MUZZLE - 12) + 2, half_width(MUZZLE) + 8
    ctx.move_to(MUZZLE - 14, -h0)
    ctx.curve_to(MUZZLE - 4, -h0, MUZZLE - 2, -h1, MUZZLE + 2, -h1)
    ctx.line_to(MUZZLE + 2, h1)
    ctx.curve_to(MUZZLE - 2, h1, MUZZLE - 4, h0, MUZZLE - 14, h0)
    ctx.close_path()
    ctx.set_source(across(GOLD, h1, light=0.5, dark=0.35))
    ctx.fill_preserve()
    outline(ctx)
    ctx.save()
    ctx.translate(MUZZLE + 2, 0)
    ctx.scale(7, h1 - 1)
    ctx.arc(0, 0, 1, 0, 2 * math.pi)
    ctx.restore()
    ctx.set_source(lit_gradient(warm_dark(BARREL, 0.75), MUZZLE - 5, -h1, MUZZLE + 9, h1))
    ctx.fill_preserve()
    outline(ctx)
    # shine along the lit side
    ctx.move_to(BREECH + 16, -BORE * 0.55)
    ctx.line_to(MUZZLE - 36, -half_width(MUZZLE - 36) * 0.55)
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
    """A touch hole on the upper-left side near the breech and a short lit fuse."""
    x, y = BREECH + 22, -half_width(BREECH + 22)
    rounded_rect_path(ctx, x - 6, y - 6, 12, 8, 2)
    ctx.set_source(lit_gradient(GOLD, x - 6, y - 6, x + 6, y + 2))
    ctx.fill_preserve()
    outline(ctx, 2.5)
    ctx.move_to(x, y - 5)
    ctx.curve_to(x - 2, y - 14, x + 8, y - 16, x + 5, y - 24)
    ctx.set_source_rgb(*OUTLINE)
    ctx.set_line_width(5)
    ctx.stroke_preserve()
    ctx.set_source_rgb(0.93, 0.85, 0.65)
    ctx.set_line_width(2.2)
    ctx.stroke()
    sx, sy = x + 5, y - 26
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
