"""The two mouse cursors (80 x 80, centred on the cursor point): the menu arrow
(data/cursor.png), whose tip is the picture's middle, and the aiming crosshair
(data/curshoot.png), whose centre is the picture's middle.
"""
import math
import sys
from pathlib import Path

if __name__ == "__main__":
    sys.path.insert(0, str(Path(__file__).resolve().parents[1]))

import cairo

from lib.cartoon import canvas, drop_shadow, surface_to_array, to_uint8
from lib.save import save_png
from lib.style import OUTLINE

SIZE = 80
TIP = (40, 40)
ARROW = (1.0, 0.84, 0.22)
CROSS = (1.0, 0.97, 0.9)
RED = (0.92, 0.2, 0.16)


def arrow():
    surface, ctx = canvas(SIZE, SIZE)
    x, y = TIP
    # a plump arrow pointing up and left, its tip exactly on the cursor point
    points = [(0, 0), (0, 30), (8, 23), (15, 36), (22, 33), (15, 20), (26, 20)]
    ctx.new_path()
    for px, py in points:
        ctx.line_to(x + px, y + py)
    ctx.close_path()
    grad = cairo.LinearGradient(x, y, x + 22, y + 34)
    grad.add_color_stop_rgb(0, 1.0, 0.96, 0.62)
    grad.add_color_stop_rgb(1, *ARROW)
    ctx.set_source(grad)
    ctx.fill_preserve()
    ctx.set_source_rgb(*OUTLINE)
    ctx.set_line_width(3)
    ctx.set_line_join(cairo.LINE_JOIN_MITER)
    ctx.stroke()
    ctx.move_to(x + 4, y + 9)
    ctx.line_to(x + 4, y + 20)
    ctx.set_source_rgba(1, 1, 1, 0.8)
    ctx.set_line_width(2)
    ctx.stroke()
    return surface


def crosshair():
    surface, ctx = canvas(SIZE, SIZE)
    x, y = TIP
    for width, colour in ((7, OUTLINE), (3.2, CROSS)):
        ctx.new_path()
        ctx.arc(x, y, 17, 0, 2 * math.pi)
        for a in range(4):
            angle = a * math.pi / 2
            ctx.move_to(x + 9 * math.cos(angle), y + 9 * math.sin(angle))
            ctx.line_to(x + 27 * math.cos(angle), y + 27 * math.sin(angle))
        ctx.set_source_rgb(*colour)
        ctx.set_line_width(width)
        ctx.stroke()
    # a red dot marks the very point
    ctx.arc(x, y, 3.4, 0, 2 * math.pi)
    ctx.set_source_rgb(*RED)
    ctx.fill_preserve()
    ctx.set_source_rgb(*OUTLINE)
    ctx.set_line_width(1.8)
    ctx.stroke()
    return surface


def build(out_dir: Path) -> None:
    data = Path(out_dir) / "data"
    for name, make in (("cursor.png", arrow), ("curshoot.png", crosshair)):
        picture = drop_shadow(surface_to_array(make()), dx=2, dy=3, radius=2.5, strength=0.35)
        save_png(to_uint8(picture), data / name)


if __name__ == "__main__":
    build(Path(sys.argv[1] if len(sys.argv) > 1 else "/tmp/play_out"))
