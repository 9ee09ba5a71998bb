"""The snake at the end of the track (data/snake1..5.png, 400 x 400 at (9.3, -7.7), scale 5).

A green snake coiled in the lower right, its head raised and facing left, to the track's exit.
1-3: idle loop (it breathes and flicks its tongue); 4: mouth opening; 5: mouth wide open.
The open mouth is at world (7.3, -5.7): 100 px left of and 100 px above the picture's middle,
where the exit channel (world y about -6.2) runs into it. The body keeps left of x 11.8, where
the side panel begins.
"""
import math
import sys
from pathlib import Path

if __name__ == "__main__":
    sys.path.insert(0, str(Path(__file__).resolve().parents[1]))

import cairo

from lib.cartoon import (canvas, drop_shadow, lighten, lit_gradient, shine, smooth_open_path,
                         surface_to_array, to_uint8, warm_dark)
from lib.save import save_png
from lib.style import OUTLINE, OUTLINE_WIDTH

SIZE = 400
MOUTH = (100, 100)
SKIN = (0.42, 0.7, 0.22)
BACK_SPOTS = (0.2, 0.45, 0.14)
BELLY = (0.93, 0.9, 0.55)
MOUTH_INSIDE = (0.55, 0.08, 0.12)
TONGUE = (0.92, 0.22, 0.35)
EYE = (1.0, 0.86, 0.2)
WIDTH = 44
HINGE = (160, 106)
HEAD = 1.25                     # the head's drawing is scaled up about the hinge


def outline(ctx, width=OUTLINE_WIDTH):
    ctx.set_source_rgb(*OUTLINE)
    ctx.set_line_width(width)
    ctx.stroke()


def tube(ctx, trace, width, spots=True):
    """A round body along the path that trace(ctx) lays: outline, shading, light, spots."""
    ctx.save()
    ctx.set_line_cap(cairo.LINE_CAP_BUTT)
    layers = [(width + 2 * OUTLINE_WIDTH, OUTLINE, 0), (width, warm_dark(SKIN, 0.25), 0),
              (width * 0.72, SKIN, 0.07), (width * 0.3, lighten(SKIN, 0.3), 0.17)]
    for w, colour, shift in layers:
        ctx.save()
        ctx.translate(-width * shift * 0.6, -width * shift)
        ctx.new_path()
        trace(ctx)
        ctx.set_source_rgb(*colour)
        ctx.set_line_width(w)
        ctx.stroke()
        ctx.restore()
    if spots:
        ctx.new_path()
        trace(ctx)
        ctx.set_dash([9, 17])
        ctx.set_source_rgba(*BACK_SPOTS, 0.85)
        ctx.set_line_width(width * 0.34)
        ctx.stroke()
    ctx.restore()


def ring(cx, cy, rx, ry, start=0.0, end=2 * math.pi):
    def trace(ctx):
        ctx.save()
        ctx.translate(cx, cy)
        ctx.scale(rx, ry)
        ctx.arc(0, 0, 1, start, end)
        ctx.restore()
    return trace


def coils(ctx, swell):
    """Two coils piled up, the tail trailing from the lower one."""
    w = WIDTH * swell
    # the tail, behind everything, tapering to a point at the right
    ctx.move_to(282, 352)
    ctx.curve_to(300, 360, 314, 350, 298, 330)
    ctx.curve_to(306, 350, 292, 352, 278, 340)
    ctx.close_path()
    ctx.set_source(lit_gradient(SKIN, 276, 326, 312, 362))
    ctx.fill_preserve()
    outline(ctx)
    tube(ctx, ring(214, 330, 80, 34), w)
    tube(ctx, ring(210, 290, 64, 28), w * 0.95)


def neck(ctx, swell, bob):
    w = WIDTH * swell * 0.9

    def trace(ctx):
        smooth_open_path(ctx, [(170, 300), (150, 270), (168, 214), (198, 170),
                               (HINGE[0] + 8, HINGE[1] + 10 + bob)])
    tube(ctx, trace, w)
    # pale belly scales down the front of the neck
    ctx.save()
    ctx.new_path()
    smooth_open_path(ctx, [(156, 292), (138, 264), (152, 216), (180, 180)])
    ctx.set_source_rgb(*BELLY)
    ctx.set_line_width(w * 0.3)
    ctx.stroke()
    ctx.restore()


def jaw(ctx, upper, angle, bob):
    """One jaw as a rounded wedge from the hinge to the snout, turned open by angle."""
    hx, hy = HINGE[0], HINGE[1] + bob
    ctx.save()
    ctx.translate(hx, hy)
    ctx.scale(HEAD, HEAD)
    ctx.rotate(angle if upper else -angle)      # the snout end swings up or down
    ctx.new_path()
    if upper:
        ctx.move_to(18, 8)
        ctx.curve_to(22, -30, -20, -46, -48, -38)
        ctx.curve_to(-66, -32, -78, -20, -74, -8)
        ctx.curve_to(-70, 0, -50, 2, -30, 2)
        ctx.line_to(0, 4)
        ctx.close_path()
        ctx.set_source(lit_gradient(SKIN, -78, -48, 24, 10, light=0.4))
    else:
        ctx.move_to(14, -4)
        ctx.curve_to(16, 14, -10, 22, -34, 20)
        ctx.curve_to(-56, 18, -70, 12, -68, 2)
        ctx.line_to(-30, 0)
        ctx.close_path()
        ctx.set_source(lit_gradient(BELLY, -70, -4, 16, 24, light=0.2))
    ctx.fill_preserve()
    outline(ctx, OUTLINE_WIDTH / HEAD)
    if upper:
        shine(ctx, -44, -28, 12, 5, angle=-0.25, alpha=0.5)
    ctx.restore()


def mouth_inside(ctx, angle, bob):
    """The red inside of the open mouth, with fangs and the tongue."""
    hx, hy = HINGE[0], HINGE[1] + bob
    up = (hx - 74 * HEAD * math.cos(angle) - 2, hy - 74 * HEAD * math.sin(angle) - 4)
    down = (hx - 68 * HEAD * math.cos(angle), hy + 68 * HEAD * math.sin(angle) + 2)
    ctx.new_path()
    ctx.move_to(hx - 4, hy + 2)
    ctx.line_to(*up)
    ctx.curve_to(up[0] - 10, (up[1] + down[1]) / 2, down[0] - 10, (up[1] + down[1]) / 2,
                 *down)
    ctx.close_path()
    ctx.set_source(lit_gradient(MOUTH_INSIDE, down[0], up[1], hx, down[1], light=0.15))
    ctx.fill_preserve()
    outline(ctx)
    # fangs hanging from the upper jaw
    for along in (0.78, 0.6):
        fx = hx + (up[0] - hx) * along
        fy = hy + (up[1] - hy) * along + 2
        ctx.move_to(fx - 4, fy - 2)
        ctx.line_to(fx + 3, fy - 2)
        ctx.line_to(fx - 1, fy + 10)
        ctx.close_path()
        ctx.set_source_rgb(1, 1, 0.96)
        ctx.fill_preserve()
        outline(ctx, 1.8)
    # the tongue lying in the mouth
    ctx.move_to(hx - 10, hy + 6)
    ctx.curve_to(hx - 30, hy + 10, down[0] + 16, down[1] - 10, down[0] + 6, down[1] - 16)
    ctx.set_source_rgb(*OUTLINE)
    ctx.set_line_width(9)
    ctx.stroke_preserve()
    ctx.set_source_rgb(*TONGUE)
    ctx.set_line_width(5.5)
    ctx.stroke()


def flicking_tongue(ctx, bob, length):
    x, y = HINGE[0] - 74 * HEAD, HINGE[1] + bob - 6
    ctx.move_to(x + 6, y)
    ctx.line_to(x - length, y + 2)
    ctx.move_to(x - length, y + 2)
    ctx.line_to(x - length - 9, y - 5)
    ctx.move_to(x - length, y + 2)
    ctx.line_to(x - length - 9, y + 8)
    ctx.set_source_rgb(*OUTLINE)
    ctx.set_line_width(7)
    ctx.stroke_preserve()
    ctx.set_source_rgb(*TONGUE)
    ctx.set_line_width(3.5)
    ctx.stroke()


def eye(ctx, angle, bob, squint=False):
    hx, hy = HINGE[0], HINGE[1] + bob
    ctx.save()
    ctx.translate(hx, hy)
    ctx.scale(HEAD, HEAD)
    ctx.rotate(angle)
    ex, ey = -34, -30
    ctx.arc(ex, ey, 13, 0, 2 * math.pi)
    ctx.set_source(lit_gradient(EYE, ex - 13, ey - 13, ex + 13, ey + 13, light=0.5))
    ctx.fill_preserve()
    outline(ctx)
    # slit pupil looking left, towards the track
    ctx.save()
    ctx.translate(ex - 4, ey + 1)
    ctx.scale(3.2, 9 if not squint else 5)
    ctx.arc(0, 0, 1, 0, 2 * math.pi)
    ctx.restore()
    ctx.set_source_rgb(*OUTLINE)
    ctx.fill()
    ctx.arc(ex - 7, ey - 5, 2.6, 0, 2 * math.pi)
    ctx.set_source_rgb(1, 1, 1)
    ctx.fill()
    # a sly brow
    ctx.move_to(ex - 14, ey - 14)
    ctx.curve_to(ex - 6, ey - 20, ex + 6, ey - 18, ex + 14, ey - 12)
    outline(ctx, 4)
    # nostril
    ctx.arc(-66, -20, 2.2, 0, 2 * math.pi)
    ctx.set_source_rgb(*OUTLINE)
    ctx.fill()
    ctx.restore()


def snake(frame):
    swell = {1: 1.0, 2: 1.04, 3: 1.02, 4: 1.0, 5: 1.0}[frame]
    bob = {1: 0, 2: -3, 3: -1, 4: -2, 5: -4}[frame]
    angle = {4: 0.32, 5: 0.62}.get(frame, 0.0)
    surface, ctx = canvas(SIZE, SIZE)
    coils(ctx, swell)
    neck(ctx, swell, bob)
    if angle:
        mouth_inside(ctx, angle, bob)
    jaw(ctx, False, angle, bob)
    jaw(ctx, True, angle, bob)
    if not angle:
        # a closed, sly smile
        hx, hy = HINGE[0], HINGE[1] + bob
        ctx.move_to(hx - 70 * HEAD, hy - 2)
        ctx.curve_to(hx - 50 * HEAD, hy + 5, hx - 24 * HEAD, hy + 5, hx - 8, hy - 4)
        outline(ctx, 2.6)
        if frame == 2:
            flicking_tongue(ctx, bob, 22)
        elif frame == 3:
            flicking_tongue(ctx, bob, 10)
    eye(ctx, angle, bob, squint=frame == 3)
    return surface


def build(out_dir: Path) -> None:
    for frame in range(1, 6):
        picture = drop_shadow(surface_to_array(snake(frame)), dx=6, dy=7, radius=6, strength=0.35)
        save_png(to_uint8(picture), Path(out_dir) / "data" / f"snake{frame}.png")


if __name__ == "__main__":
    build(Path(sys.argv[1] if len(sys.argv) > 1 else "/tmp/play_out"))
