"""The "GAME OVER" sign (data/gameover.png, 800 x 800 at (-3, 0), scale 10) shown over the
play field when the snake has had the last egg: a wooden board on two posts with the words
in the title's lettering, and a cracked egg sulking on top.
"""
import math
import sys
from pathlib import Path

if __name__ == "__main__":
    sys.path.insert(0, str(Path(__file__).resolve().parents[1]))

from lib import egg_art
from lib.cartoon import (canvas, drop_shadow, ellipse_path, linear_lit, lit_gradient,
                         rounded_rect_path, surface_to_array, to_uint8, warm_dark)
from lib.save import save_png
from lib.style import OUTLINE, OUTLINE_WIDTH, WOOD, WOOD_DARK
from menu.title import title

SIZE = 800
BOARD = (90, 250, 620, 360)           # x, y, width, height


def outline(ctx, width=OUTLINE_WIDTH * 1.6):
    ctx.set_source_rgb(*OUTLINE)
    ctx.set_line_width(width)
    ctx.stroke()


def nail(ctx, x, y):
    ctx.arc(x, y, 7, 0, 2 * math.pi)
    ctx.set_source(lit_gradient((0.62, 0.62, 0.64), x - 7, y - 7, x + 7, y + 7, light=0.5))
    ctx.fill_preserve()
    outline(ctx, 2.5)


def posts(ctx):
    x, y, w, h = BOARD
    for px in (x + 70, x + w - 70):
        rounded_rect_path(ctx, px - 20, y + h - 40, 40, 220, 8)
        ctx.set_source(linear_lit(WOOD_DARK, px - 20, 0, px + 20, 0, light=0.3))
        ctx.fill_preserve()
        outline(ctx)
        # a tuft of grass at the foot of each post
        gy = y + h + 178
        for dx, lean in ((-26, -8), (-12, -2), (14, 4), (28, 10)):
            ctx.move_to(px + dx - 5, gy)
            ctx.line_to(px + dx + lean, gy - 26)
            ctx.line_to(px + dx + 5, gy)
            ctx.close_path()
        ctx.set_source_rgb(0.33, 0.58, 0.2)
        ctx.fill()


def board(ctx):
    x, y, w, h = BOARD
    rounded_rect_path(ctx, x, y, w, h, 36)
    ctx.set_source(linear_lit(WOOD, x, y, x, y + h, light=0.3, dark=0.3))
    ctx.fill_preserve()
    outline(ctx)
    # two planks and their grain
    ctx.move_to(x + 8, y + h / 2)
    ctx.line_to(x + w - 8, y + h / 2)
    outline(ctx, 3)
    for k, gy in enumerate((y + 60, y + 120, y + h / 2 + 50, y + h / 2 + 120)):
        ctx.move_to(x + 40, gy)
        ctx.curve_to(x + w * 0.35, gy - 6 + k * 3, x + w * 0.65, gy + 6 - k * 3, x + w - 40, gy)
        ctx.set_source_rgba(*WOOD_DARK, 0.4)
        ctx.set_line_width(2.5)
        ctx.stroke()
    # a darker inset frame
    rounded_rect_path(ctx, x + 22, y + 22, w - 44, h - 44, 22)
    ctx.set_source_rgba(*warm_dark(WOOD, 0.5), 0.6)
    ctx.set_line_width(6)
    ctx.stroke()
    for nx, ny in ((x + 40, y + 40), (x + w - 40, y + 40), (x + 40, y + h - 40),
                   (x + w - 40, y + h - 40)):
        nail(ctx, nx, ny)


def sulking_egg(ctx):
    """A cracked egg sitting on the board's top edge with a sad little face."""
    cx, cy, rx, ry = 400, 196, 46, 60
    egg_art.egg_path(ctx, cx, cy, rx, ry)
    ctx.set_source(lit_gradient((1.0, 0.96, 0.88), cx - rx, cy - ry, cx + rx, cy + ry, light=0.5))
    ctx.fill()
    egg_art.outline_egg(ctx, cx, cy, rx, ry, width=OUTLINE_WIDTH * 1.6)
    ctx.move_to(cx - rx + 4, cy - 18)
    for i, dy in enumerate((-8, 6, -6, 8, -4, 6)):
        ctx.line_to(cx - rx + 16 + i * 13, cy - 18 + dy)
    outline(ctx, 4)
    for side in (-1, 1):
        ex, ey = cx + side * 17, cy + 8
        ellipse_path(ctx, ex, ey, 7, 9)
        ctx.set_source_rgb(*OUTLINE)
        ctx.fill()
        ctx.arc(ex - 2, ey - 3, 2.5, 0, 2 * math.pi)
        ctx.set_source_rgb(1, 1, 1)
        ctx.fill()
        # sad brows
        ctx.move_to(ex - side * 10, ey - 20)
        ctx.line_to(ex + side * 8, ey - 14)
        outline(ctx, 4)
    ctx.arc(cx, cy + 38, 11, math.pi * 1.15, math.pi * 1.85)
    outline(ctx, 4)
    # a tear
    ctx.move_to(cx + 24, cy + 18)
    ctx.curve_to(cx + 18, cy + 30, cx + 30, cy + 34, cx + 26, cy + 20)
    ctx.set_source_rgb(0.55, 0.85, 1.0)
    ctx.fill_preserve()
    outline(ctx, 2)


def gameover():
    surface, ctx = canvas(SIZE, SIZE)
    posts(ctx)
    board(ctx)
    sulking_egg(ctx)
    x, y, w, h = BOARD
    title(ctx, 400, y + 110, 112, "GAME")
    title(ctx, 400, y + 255, 112, "OVER")
    return surface


def build(out_dir: Path) -> None:
    picture = drop_shadow(surface_to_array(gameover()), dx=10, dy=14, radius=10, strength=0.4)
    save_png(to_uint8(picture), Path(out_dir) / "data" / "gameover.png")


if __name__ == "__main__":
    build(Path(sys.argv[1] if len(sys.argv) > 1 else "/tmp/play_out"))
