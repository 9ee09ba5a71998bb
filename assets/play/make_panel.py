"""The side panel (data/panel.png), its life icon (data/life.png) and the game's logo on the
panel's foot (data/logo.png).

The panel (208 x 1200 at (13.9, 0), scale (2.6, 15)) spans world x 11.82..15.98 and the full
height. The game prints the level at y 9 and the score at y 4 in yellow, their digits ending
at x 14.5 and 14.8 and growing to the left, so both sit on dark plates, each under its small
label. The life icons are sprites of their own at (14, 0), (14, -3) and (14, -6): the panel
shows a straw nest at each, which stays empty when a life is gone. The logo (drawn before
the panel, so under it) stands below the panel's foot, where the panel leaves the ground bare.
"""
import math
import sys
from pathlib import Path

if __name__ == "__main__":
    sys.path.insert(0, str(Path(__file__).resolve().parents[1]))

import cairo

from lib import egg_art
from lib.cartoon import (canvas, drop_shadow, ellipse_path, lighten, linear_lit, lit_gradient,
                         rounded_rect_path, shine, surface_to_array, to_uint8, warm_dark)
from lib.lettering import draw_text
from lib.save import save_png
from lib.style import OUTLINE, OUTLINE_WIDTH, STRAW, TEXT_BOARD, WOOD, WOOD_DARK
from menu.title import title

PANEL_SIZE = (208, 1200)
PANEL_LEFT = 13.9 - 2.08
LABELS = (("LEVEL", 10.2, 9.0), ("SCORE", 5.2, 4.0))     # label y, number y (world)
PLATE_LEFT, PLATE_RIGHT = 12.15, 15.65                     # world x of the number plates
LIVES = ((14, 0), (14, -3), (14, -6))
FOOT_Y = -8.2                  # world y of the panel's foot: the logo below it must show
PLATE = warm_dark(TEXT_BOARD, 0.45)
CREAM = (1.0, 0.97, 0.86)
HEART = (0.93, 0.18, 0.25)


def px(wx, wy):
    return (wx - PANEL_LEFT) * 50, (12 - wy) * 50


def outline(ctx, width=OUTLINE_WIDTH):
    ctx.set_source_rgb(*OUTLINE)
    ctx.set_line_width(width)
    ctx.stroke()


def planks(ctx, w, h):
    """Three upright planks in a dark frame."""
    edges = [6, 72, 138, w - 6]
    for i in range(3):
        x0, x1 = edges[i], edges[i + 1]
        shade = (0.0, 0.06, -0.03)[i]
        colour = lighten(WOOD, shade) if shade >= 0 else warm_dark(WOOD, -shade)
        ctx.rectangle(x0, 0, x1 - x0, h)
        ctx.set_source(linear_lit(colour, x0, 0, x1, 0, light=0.18, dark=0.18))
        ctx.fill()
        # long calm grain lines
        for k, offset in enumerate((0.3, 0.62, 0.82)):
            gx = x0 + (x1 - x0) * offset
            ctx.move_to(gx, 0)
            for y in range(0, h + 60, 60):
                ctx.line_to(gx + 2.5 * math.sin(y * 0.011 + i * 2 + k), y)
            ctx.set_source_rgba(*WOOD_DARK, 0.35)
            ctx.set_line_width(1.5)
            ctx.stroke()
        ctx.move_to(x0, 0)
        ctx.line_to(x0, h)
        outline(ctx, 2.5)
    # the frame: darker rails down both sides
    for x in (0, w - 10):
        rounded_rect_path(ctx, x, -4, 10, h + 8, 3)
        ctx.set_source(linear_lit(WOOD_DARK, x, 0, x + 10, 0, light=0.25))
        ctx.fill_preserve()
        outline(ctx, 2.5)


def nail(ctx, x, y):
    ctx.arc(x, y, 3.2, 0, 2 * math.pi)
    ctx.set_source(lit_gradient((0.6, 0.6, 0.62), x - 3, y - 3, x + 3, y + 3, light=0.5))
    ctx.fill_preserve()
    outline(ctx, 1.4)


def plate(ctx, label, label_y, number_y):
    x0, y0 = px(PLATE_LEFT, number_y + 0.68)
    x1, y1 = px(PLATE_RIGHT, number_y - 0.68)
    # the label on a little cream-edged tab above the plate
    lx, ly = px(13.9, label_y)
    rounded_rect_path(ctx, lx - 62, ly - 17, 124, 34, 10)
    ctx.set_source(linear_lit(warm_dark(WOOD, 0.25), 0, ly - 17, 0, ly + 17, light=0.2))
    ctx.fill_preserve()
    outline(ctx)
    draw_text(ctx, label, lx, ly, 24, fill=CREAM, fill_bottom=(1.0, 0.85, 0.55),
              outline_width=4.5, shadow=1.5)
    # the dark plate, sunk into the wood: a lit lower edge and a shadowed upper one
    rounded_rect_path(ctx, x0 - 4, y0 - 4, x1 - x0 + 8, y1 - y0 + 8, 14)
    ctx.set_source(linear_lit((0.85, 0.72, 0.45), 0, y0, 0, y1, light=0.3))
    ctx.fill_preserve()
    outline(ctx)
    rounded_rect_path(ctx, x0, y0, x1 - x0, y1 - y0, 11)
    grad = cairo.LinearGradient(0, y0, 0, y1)
    grad.add_color_stop_rgb(0, *warm_dark(PLATE, 0.5))
    grad.add_color_stop_rgb(0.25, *PLATE)
    grad.add_color_stop_rgb(1, *lighten(PLATE, 0.05))
    ctx.set_source(grad)
    ctx.fill_preserve()
    outline(ctx, 2.5)
    for nx in (x0 + 2, x1 - 2):
        nail(ctx, nx, (y0 + y1) / 2)


def nest(ctx, x, y):
    """A round straw nest, seen from a little above, for a life egg to sit in."""
    cx, cy = x, y + 14
    ellipse_path(ctx, cx, cy, 42, 26)
    ctx.set_source(lit_gradient(warm_dark(STRAW, 0.2), cx - 42, cy - 26, cx + 42, cy + 26))
    ctx.fill_preserve()
    outline(ctx)
    ellipse_path(ctx, cx, cy - 4, 29, 15)
    ctx.set_source(lit_gradient(warm_dark(STRAW, 0.6), cx - 29, cy - 19, cx + 29, cy + 11,
                                light=0.0, dark=0.2))
    ctx.fill_preserve()
    outline(ctx, 2)
    # straws round the rim
    for i in range(22):
        a = i * 2 * math.pi / 22 + 0.2
        r0, r1 = 30, 43
        ctx.move_to(cx + r0 * math.cos(a), cy - 4 + r0 * 0.55 * math.sin(a))
        ctx.line_to(cx + r1 * math.cos(a + 0.25), cy + r1 * 0.6 * math.sin(a + 0.25))
        ctx.set_source_rgba(*lighten(STRAW, 0.2) if i % 2 else warm_dark(STRAW, 0.35), 0.9)
        ctx.set_line_width(2)
        ctx.stroke()


def roof(ctx, w):
    """A little gable over the top of the panel."""
    ctx.move_to(-4, 46)
    ctx.line_to(w / 2, 4)
    ctx.line_to(w + 4, 46)
    ctx.line_to(w + 4, 60)
    ctx.line_to(-4, 60)
    ctx.close_path()
    ctx.set_source(linear_lit((0.78, 0.22, 0.16), 0, 4, 0, 60, light=0.25))
    ctx.fill_preserve()
    outline(ctx)
    for k in range(1, 4):
        y = 60 - k * 11
        half = (y - 4) / 42 * (w / 2 + 4)
        ctx.move_to(w / 2 - half, y)
        ctx.line_to(w / 2 + half, y)
        ctx.set_source_rgba(*OUTLINE, 0.5)
        ctx.set_line_width(1.6)
        ctx.stroke()


def foot(ctx, w, y):
    """A heavier base board across the bottom of the planks."""
    rounded_rect_path(ctx, -2, y - 30, w + 4, 30, 6)
    ctx.set_source(linear_lit(WOOD_DARK, 0, y - 30, 0, y, light=0.3, dark=0.3))
    ctx.fill_preserve()
    outline(ctx)
    for x in (30, w / 2, w - 30):
        nail(ctx, x, y - 15)


def panel():
    w, h = PANEL_SIZE
    surface, ctx = canvas(w, h)
    bottom = px(13.9, FOOT_Y)[1]
    ctx.save()
    ctx.rectangle(-10, -10, w + 20, bottom + 10)
    ctx.clip()
    planks(ctx, w, h)
    ctx.restore()
    foot(ctx, w, bottom)
    roof(ctx, w)
    for label, label_y, number_y in LABELS:
        plate(ctx, label, label_y, number_y)
    for x, y in LIVES:
        nest(ctx, *px(x, y))
    # a painted rule between the score and the nests, and nails along the planks
    for y in (500,):
        ctx.move_to(20, y)
        ctx.line_to(w - 20, y)
        ctx.set_source_rgba(*OUTLINE, 0.35)
        ctx.set_line_width(3)
        ctx.stroke()
    for y in (80, 260, 520, 960):
        for x in (39, 105, 171):
            nail(ctx, x, y)
    return surface


def life():
    surface, ctx = canvas(80, 80)
    cx, cy, rx, ry = 40, 38, 19, 25
    ctx.save()
    ctx.translate(cx, cy)
    ctx.rotate(-0.12)
    egg_art.egg_path(ctx, 0, 0, rx, ry)
    ctx.set_source(lit_gradient((1.0, 0.97, 0.9), -rx, -ry, rx, ry, light=0.5, dark=0.25))
    ctx.fill_preserve()
    outline(ctx)
    # a red heart on the egg
    ctx.translate(0, 3)
    ctx.move_to(0, 12)
    ctx.curve_to(-20, -2, -10, -16, 0, -6)
    ctx.curve_to(10, -16, 20, -2, 0, 12)
    ctx.close_path()
    ctx.set_source(lit_gradient(HEART, -12, -14, 12, 12, light=0.35))
    ctx.fill_preserve()
    outline(ctx, 2.5)
    shine(ctx, -5, -6, 3.5, 2, alpha=0.8)
    ctx.restore()
    shine(ctx, cx - 8, cy - 14, 6, 3.5, alpha=0.8)
    return surface


def logo():
    surface, ctx = canvas(240, 160)
    # a wooden plaque under the title, with an egg peeking over its top
    rounded_rect_path(ctx, 18, 56, 204, 78, 22)
    ctx.set_source(linear_lit(WOOD, 0, 56, 0, 134, light=0.3, dark=0.3))
    ctx.fill_preserve()
    outline(ctx)
    ctx.save()
    ctx.translate(120, 44)
    egg_art.paint_body(ctx, "yellow", 1, 0, 0, 17, 22)
    egg_art.outline_egg(ctx, 0, 0, 17, 22)
    ctx.restore()
    # the egg sits in a little straw nest on the plaque's top edge
    ellipse_path(ctx, 120, 60, 34, 10)
    ctx.set_source(lit_gradient(warm_dark(STRAW, 0.1), 86, 50, 154, 70))
    ctx.fill_preserve()
    outline(ctx, 2.5)
    for i in range(9):
        x = 92 + i * 7
        ctx.move_to(x, 55 + (i % 2) * 3)
        ctx.line_to(x + 9, 65 - (i % 3) * 2)
        ctx.set_source_rgba(*warm_dark(STRAW, 0.4), 0.9)
        ctx.set_line_width(1.6)
        ctx.stroke()
    title(ctx, 120, 96, 36)
    return surface


def build(out_dir: Path) -> None:
    data = Path(out_dir) / "data"
    picture = drop_shadow(surface_to_array(panel()), dx=0, dy=6, radius=4, strength=0.4)
    save_png(to_uint8(picture), data / "panel.png")
    picture = drop_shadow(surface_to_array(life()), dx=2, dy=3, radius=2.5, strength=0.35)
    save_png(to_uint8(picture), data / "life.png")
    picture = drop_shadow(surface_to_array(logo()), dx=3, dy=4, radius=3, strength=0.35)
    save_png(to_uint8(picture), data / "logo.png")


if __name__ == "__main__":
    build(Path(sys.argv[1] if len(sys.argv) > 1 else "/tmp/play_out"))
