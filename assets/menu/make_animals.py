"""The menu scene's animals, 80 x 80 each (40 x 40 on screen): a cow walking up-left (1-2) and
down-right (3-4), a bird flapping leftwards (four wing frames), and a snail facing left (1)
and right (2). Bold shapes and thick outlines so they read at their small size."""
import math
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[1]))  # assets/, for standalone runs

from lib.save import save_png
from lib.shapes import canvas, ellipse, lit_fill, outline, shade, shine
from lib.style import OUTLINE, SHADOW, picture_size

SIZE = picture_size(1, 1)
LINE = 3.2
COW_WHITE = (0.98, 0.96, 0.92)
COW_PATCH = (0.22, 0.18, 0.16)
MUZZLE = (0.96, 0.68, 0.66)
UDDER = (0.84, 0.52, 0.56)       # pink in the belly's shade, darker than the muzzle
HORN = (0.96, 0.9, 0.72)
BIRD_BLUE = (0.2, 0.52, 0.92)
BIRD_BELLY = (1.0, 0.72, 0.35)
SHELL = (0.86, 0.55, 0.25)
SNAIL_BODY = (0.72, 0.86, 0.45)


def leg(ctx, hip, knee, hoof, colour, top_width=6.0, low_width=3.8):
    """A slender leg: a thigh tapering from the body to the joint, a thin shank, a dark hoof."""
    (hx, hy), (kx, ky), (fx, fy) = hip, knee, hoof
    for extra, fill in ((2.6, OUTLINE), (0.0, colour)):
        ctx.move_to(hx, hy)
        ctx.line_to(kx, ky)
        ctx.set_source_rgb(*fill)
        ctx.set_line_width(top_width + extra)
        ctx.stroke()
        ctx.move_to(kx, ky)
        ctx.line_to(fx, fy - 2)
        ctx.set_line_width(low_width + extra)
        ctx.stroke()
        ctx.arc(kx, ky, (low_width + extra) / 2 + 0.6, 0, 2 * math.pi)
        ctx.fill()
    # the hoof
    ctx.move_to(fx - 3.2, fy - 3.6)
    ctx.line_to(fx + 2.6, fy - 3.6)
    ctx.line_to(fx + 3.2, fy)
    ctx.line_to(fx - 4.0, fy)
    ctx.close_path()
    ctx.set_source_rgb(*COW_PATCH)
    ctx.fill_preserve()
    outline(ctx, 1.4)


def cow_legs(ctx, step, near):
    """The two pairs of legs on one side; at each step the fore and hind legs of a diagonal pair
    reach out together while the other pair pushes back."""
    forward = (step == 0) == near
    colour = COW_WHITE if near else shade(COW_WHITE, 0.72)
    dx = 0 if near else 4
    ground = 77 if near else 75.5
    # fore leg: the knee bends forward
    fore_foot = 20 + dx if forward else 36 + dx
    hip = (31 + dx, 46)
    knee = ((hip[0] + fore_foot) / 2 - 1.5, 62)
    leg(ctx, hip, knee, (fore_foot, ground), colour)
    # hind leg: the hock bends back
    hind_foot = 54 + dx if not forward else 69 + dx
    hip = (61 + dx, 45)
    hock = ((hip[0] + hind_foot) / 2 + 3.5, 62)
    leg(ctx, hip, hock, (hind_foot, ground), colour, top_width=7.5)


def cow_body_path(ctx):
    ctx.move_to(26, 30)
    ctx.curve_to(34, 22, 46, 25, 56, 24)
    ctx.curve_to(66, 22, 74, 26, 73, 36)
    ctx.curve_to(73, 44, 70, 49, 62, 50)
    ctx.curve_to(52, 52, 40, 52, 32, 50)
    ctx.curve_to(24, 48, 21, 38, 26, 30)
    ctx.close_path()


def cow_head_path(ctx):
    """The head, narrowing down to where the muzzle covers it."""
    ctx.move_to(8, 22)
    ctx.curve_to(9, 14, 24, 13, 26, 22)
    ctx.curve_to(27, 28, 23, 33, 20, 36)
    ctx.line_to(6, 36)
    ctx.curve_to(4, 31, 6, 26, 8, 22)
    ctx.close_path()


def cow(step: int):
    """Facing left; step 0 or 1 swings the diagonal pairs of legs."""
    surface, ctx = canvas(*SIZE)
    nod = 1.2 if step == 1 else 0.0
    # a soft shadow on the ground under the hooves
    ellipse(ctx, 45, 76.5, 31, 3.2)
    ctx.set_source_rgba(*SHADOW, 0.3)
    ctx.fill()
    # far legs, in shade
    cow_legs(ctx, step, near=False)
    # tail, swinging with the step
    tip_x = 76.5 if step == 0 else 73
    ctx.move_to(70, 29)
    ctx.curve_to(75, 32, 76, 44, tip_x, 54)
    ctx.set_source_rgb(*OUTLINE)
    ctx.set_line_width(2.2)
    ctx.stroke()
    ellipse(ctx, tip_x, 57, 2.6, 4, 0.1)
    ctx.set_source_rgb(*COW_PATCH)
    ctx.fill_preserve()
    outline(ctx, 1.2)
    # near legs, their tops under the body
    cow_legs(ctx, step, near=True)
    # udder, in the shade under the belly
    ellipse(ctx, 55, 52.5, 5.5, 3.8)
    ctx.set_source_rgb(*UDDER)
    ctx.fill_preserve()
    outline(ctx, LINE * 0.6)
    # body: a deep barrel, the back dipping a little behind the shoulders
    cow_body_path(ctx)
    lit_fill(ctx, COW_WHITE, 22, 22, 74, 52)
    ctx.save()
    ctx.clip_preserve()
    ctx.new_path()
    for cx, cy, rx, ry, turn in ((47, 30, 8, 6.5, 0.3), (64, 40, 7, 8, -0.2),
                                 (33, 46, 6, 4.5, 0.2), (58, 24, 5, 3, 0)):
        ellipse(ctx, cx, cy, rx, ry, turn)
        ctx.set_source_rgb(*COW_PATCH)
        ctx.fill()
    ctx.restore()
    cow_body_path(ctx)
    outline(ctx, LINE)
    # head, lowered a little at the second step
    ctx.save()
    ctx.translate(0, nod)
    for hx in (10, 19):   # horns
        ctx.move_to(hx, 17)
        ctx.curve_to(hx - 2, 12, hx + 1, 8.5, hx + 4, 9)
    ctx.set_source_rgb(*OUTLINE)
    ctx.set_line_width(5)
    ctx.stroke_preserve()
    ctx.set_source_rgb(*HORN)
    ctx.set_line_width(2.6)
    ctx.stroke()
    ellipse(ctx, 25, 20, 6.5, 3.4, 0.5)   # ear
    ctx.set_source_rgb(*COW_PATCH)
    ctx.fill_preserve()
    outline(ctx, LINE * 0.6)
    cow_head_path(ctx)
    lit_fill(ctx, COW_WHITE, 5, 14, 27, 37)
    ctx.save()
    ctx.clip_preserve()
    ctx.new_path()
    ellipse(ctx, 20, 17, 6, 5, 0.4)      # a patch round the eye
    ctx.set_source_rgb(*COW_PATCH)
    ctx.fill()
    ctx.restore()
    cow_head_path(ctx)
    outline(ctx, LINE * 0.85)
    ellipse(ctx, 12, 38, 10, 7)
    lit_fill(ctx, MUZZLE, 2, 31, 22, 45)
    outline(ctx, LINE * 0.85)
    for nx in (8, 15):
        ellipse(ctx, nx, 37.5, 1.5, 2.1)
        ctx.set_source_rgb(*OUTLINE)
        ctx.fill()
    ellipse(ctx, 15, 24, 2.6, 3.1)
    ctx.set_source_rgb(*OUTLINE)
    ctx.fill()
    ctx.arc(14.2, 23, 1.0, 0, 2 * math.pi)
    ctx.set_source_rgb(1, 1, 1)
    ctx.fill()
    ctx.restore()
    shine(ctx, 38, 30, 9, 3.5, 0.5)
    return surface


def mirrored(surface):
    flipped, ctx = canvas(surface.get_width(), surface.get_height())
    ctx.translate(surface.get_width(), 0)
    ctx.scale(-1, 1)
    ctx.set_source_surface(surface, 0, 0)
    ctx.paint()
    return flipped


def bird(frame: int):
    """Facing left; the wing's angle follows the four-beat cycle up, level, down, level."""
    surface, ctx = canvas(*SIZE)
    wing = {1: -1.0, 2: -0.1, 3: 0.8, 4: -0.1}[frame]
    body_y = 42 + {1: 2, 2: 0, 3: -2, 4: 0}[frame]
    # far wing, behind the body
    wing_shape(ctx, 44, body_y - 4, wing * 0.8, shade(BIRD_BLUE, 0.75), 0.85)
    # tail
    ctx.move_to(56, body_y - 2)
    ctx.line_to(74, body_y - 10)
    ctx.line_to(70, body_y + 1)
    ctx.line_to(75, body_y + 9)
    ctx.line_to(55, body_y + 6)
    ctx.close_path()
    lit_fill(ctx, shade(BIRD_BLUE, 0.85), 55, body_y - 10, 75, body_y + 9)
    outline(ctx, LINE)
    # body and head
    ellipse(ctx, 42, body_y + 1, 19, 11, -0.1)
    lit_fill(ctx, BIRD_BLUE, 24, body_y - 10, 60, body_y + 12)
    ctx.save()
    ctx.clip_preserve()
    ctx.new_path()
    ellipse(ctx, 38, body_y + 9, 15, 7)
    ctx.set_source_rgb(*BIRD_BELLY)
    ctx.fill()
    ctx.restore()
    outline(ctx, LINE)
    ctx.arc(24, body_y - 5, 11, 0, 2 * math.pi)
    lit_fill(ctx, BIRD_BLUE, 13, body_y - 16, 35, body_y + 6)
    outline(ctx, LINE)
    ctx.move_to(15, body_y - 10)
    ctx.line_to(1, body_y - 3)
    ctx.line_to(15, body_y + 2)
    ctx.close_path()
    ctx.set_source_rgb(1.0, 0.78, 0.15)
    ctx.fill_preserve()
    outline(ctx, LINE * 0.8)
    ctx.arc(21, body_y - 7, 2.8, 0, 2 * math.pi)
    ctx.set_source_rgb(*OUTLINE)
    ctx.fill()
    ctx.arc(20.2, body_y - 8, 1.0, 0, 2 * math.pi)
    ctx.set_source_rgb(1, 1, 1)
    ctx.fill()
    # near wing on top
    wing_shape(ctx, 42, body_y - 2, wing, BIRD_BLUE, 1.0)
    return surface


def wing_shape(ctx, x, y, angle, colour, length):
    """A wing rooted at (x, y); angle < 0 raises it."""
    ctx.save()
    ctx.translate(x, y)
    ctx.rotate(angle)
    span = 30 * length
    ctx.move_to(-8, 0)
    ctx.curve_to(-4, -10, span * 0.6, -14, span, -4)
    ctx.line_to(span * 0.78, 0)
    ctx.line_to(span * 0.9, 4)
    ctx.line_to(span * 0.6, 4)
    ctx.line_to(span * 0.66, 8)
    ctx.curve_to(span * 0.3, 10, 0, 8, -8, 0)
    ctx.close_path()
    lit_fill(ctx, colour, -8, -14, span, 10)
    outline(ctx, LINE)
    ctx.restore()


def snail():
    """Facing left."""
    surface, ctx = canvas(*SIZE)
    # body
    ctx.move_to(8, 62)
    ctx.curve_to(6, 52, 12, 44, 20, 44)
    ctx.line_to(22, 54)
    ctx.line_to(70, 56)
    ctx.curve_to(76, 57, 76, 64, 70, 64)
    ctx.line_to(14, 64)
    ctx.curve_to(10, 64, 8, 64, 8, 62)
    ctx.close_path()
    lit_fill(ctx, SNAIL_BODY, 8, 44, 76, 64)
    outline(ctx, LINE)
    # eye stalks
    for (tx, ty), bx in (((9, 25), 15), ((19, 23), 20)):
        ctx.move_to(bx, 47)
        ctx.line_to(tx, ty)
        ctx.set_source_rgb(*OUTLINE)
        ctx.set_line_width(5.5)
        ctx.stroke_preserve()
        ctx.set_source_rgb(*SNAIL_BODY)
        ctx.set_line_width(2.5)
        ctx.stroke()
        ctx.arc(tx, ty, 4.2, 0, 2 * math.pi)
        ctx.set_source_rgb(1, 1, 1)
        ctx.fill_preserve()
        outline(ctx, LINE * 0.7)
        ctx.arc(tx - 1, ty, 2, 0, 2 * math.pi)
        ctx.set_source_rgb(*OUTLINE)
        ctx.fill()
    ctx.move_to(11, 54)
    ctx.curve_to(13, 57, 16, 57, 18, 55)
    ctx.set_source_rgb(*OUTLINE)
    ctx.set_line_width(2)
    ctx.stroke()
    # shell
    cx, cy, r = 47, 38, 21
    ctx.arc(cx, cy, r, 0, 2 * math.pi)
    lit_fill(ctx, SHELL, cx - r, cy - r, cx + r, cy + r)
    outline(ctx, LINE)
    ctx.move_to(cx, cy)
    for i in range(1, 60):
        a = i * 0.22
        rr = r * 0.85 * i / 60
        ctx.line_to(cx + math.cos(a) * rr, cy + math.sin(a) * rr)
    ctx.set_source_rgb(*shade(SHELL, 0.5))
    ctx.set_line_width(2.6)
    ctx.stroke()
    shine(ctx, cx - 8, cy - 10, 7, 4, 0.7)
    return surface


def build(out_dir: Path) -> None:
    data = out_dir / "data"
    walking_left = [cow(0), cow(1)]
    for i, picture in enumerate(walking_left + [mirrored(p) for p in walking_left], start=1):
        save_png(picture, data / f"cow{i}.png")
    for frame in range(1, 5):
        save_png(bird(frame), data / f"bird{frame}.png")
    left = snail()
    save_png(left, data / "snail1.png")
    save_png(mirrored(left), data / "snail2.png")


if __name__ == "__main__":
    build(Path(sys.argv[1]))
