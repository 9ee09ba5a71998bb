"""The hatched chick (data/chick1.png, data/chick2.png, 80 x 80): a yellow chick seen from above
running up the screen, beak first. The two pictures swap its feet and wings, so the chick
scurries; it must read at 40 x 40 on screen, so it is a few bold round shapes.
"""
import math
import sys
from pathlib import Path

if __name__ == "__main__":
    sys.path.insert(0, str(Path(__file__).resolve().parents[1]))

from lib.cartoon import (canvas, drop_shadow, ellipse_path, lit_gradient, shine, surface_to_array,
                         to_uint8, warm_dark)
from lib.save import save_png
from lib.style import OUTLINE, OUTLINE_WIDTH

SIZE = 80
YELLOW = (1.0, 0.86, 0.25)
ORANGE = (0.98, 0.55, 0.1)


def outline(ctx, width=OUTLINE_WIDTH):
    ctx.set_source_rgb(*OUTLINE)
    ctx.set_line_width(width)
    ctx.stroke()


def foot(ctx, x, y):
    for a in (-0.5, 0.0, 0.5):
        ctx.move_to(x, y - 5)
        ctx.line_to(x + 7 * math.sin(a), y + 6 * math.cos(a))
    for width, colour in ((6, OUTLINE), (3, ORANGE)):
        ctx.set_source_rgb(*colour)
        ctx.set_line_width(width)
        ctx.stroke_preserve()
    ctx.new_path()


def chick(frame):
    surface, ctx = canvas(SIZE, SIZE)
    left_forward = frame == 1
    # feet peep out behind the body, one stepping further than the other
    foot(ctx, 32, 66 if left_forward else 71)
    foot(ctx, 48, 71 if left_forward else 66)
    # little wings flap out to the sides
    spread = 0.55 if frame == 1 else 0.15
    for side in (-1, 1):
        ellipse_path(ctx, 40 + side * 19, 48, 10, 6.5, side * spread)
        ctx.set_source(lit_gradient(warm_dark(YELLOW, 0.12), 40 + side * 19 - 10, 41,
                                    40 + side * 19 + 10, 55))
        ctx.fill_preserve()
        outline(ctx)
    # body
    ellipse_path(ctx, 40, 48, 17, 18)
    ctx.set_source(lit_gradient(YELLOW, 23, 30, 57, 66))
    ctx.fill_preserve()
    outline(ctx)
    # head, towards the top
    ellipse_path(ctx, 40, 27, 13.5, 13)
    ctx.set_source(lit_gradient(YELLOW, 26, 14, 54, 40))
    ctx.fill_preserve()
    outline(ctx)
    # a tuft on top and the beak pointing up
    ctx.move_to(38, 15)
    ctx.curve_to(35, 8, 42, 6, 41, 13)
    outline(ctx, 2.4)
    ctx.move_to(35, 22)
    ctx.line_to(40, 11)
    ctx.line_to(45, 22)
    ctx.close_path()
    ctx.set_source(lit_gradient(ORANGE, 35, 11, 45, 22))
    ctx.fill_preserve()
    outline(ctx, 2.2)
    # eyes either side of the beak
    for x in (32.5, 47.5):
        ctx.arc(x, 25, 2.8, 0, 2 * math.pi)
        ctx.set_source_rgb(*OUTLINE)
        ctx.fill()
        ctx.arc(x - 0.8, 24, 1.0, 0, 2 * math.pi)
        ctx.set_source_rgb(1, 1, 1)
        ctx.fill()
    shine(ctx, 34, 42, 6, 3.5, alpha=0.6)
    return surface


def build(out_dir: Path) -> None:
    for frame in (1, 2):
        picture = drop_shadow(surface_to_array(chick(frame)), dx=2, dy=3, radius=2.5, strength=0.3)
        save_png(to_uint8(picture), Path(out_dir) / "data" / f"chick{frame}.png")


if __name__ == "__main__":
    build(Path(sys.argv[1] if len(sys.argv) > 1 else "/tmp/play_out"))
