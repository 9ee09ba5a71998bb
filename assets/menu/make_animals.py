"""The menu scene's animals, 80 x 80 each (40 x 40 on screen): a cow walking up-left (1-2) and
down-right (3-4), a bird flapping leftwards (four wing frames), and a snail facing left (1)
and right (2). Bold shapes and thick outlines so they read at their small size."""
import math
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[1]))  # assets/, for standalone runs

from lib.save import save_png
from lib.shapes import canvas, ellipse, lit_fill, outline, shade, shine
from lib.style import OUTLINE, picture_size

SIZE = picture_size(1, 1)
LINE = 3.2
COW_WHITE = (0.98, 0.96, 0.92)
COW_PATCH = (0.22, 0.18, 0.16)
MUZZLE = (0.96, 0.68, 0.66)
HORN = (0.96, 0.9, 0.72)
BIRD_BLUE = (0.2, 0.52, 0.92)
BIRD_BELLY = (1.0, 0.72, 0.35)
SHELL = (0.86, 0.55, 0.25)
SNAIL_BODY = (0.72, 0.86, 0.45)


def leg(ctx, x, y, length, angle, colour=COW_WHITE):
    ctx.save()
    ctx.translate(x, y)
    ctx.rotate(angle)
    ctx.move_to(-5, 0)
    ctx.line_to(5, 0)
    ctx.line_to(4, length)
    ctx.line_to(-4, length)
    ctx.close_path()
    ctx.set_source_rgb(*colour)
    ctx.fill_preserve()
    outline(ctx, LINE * 0.8)
    rounded = 2.5
    ctx.move_to(-4.5, length - 5)
    ctx.line_to(4.5, length - 5)
    ctx.line_to(4.5, length + 1 - rounded)
    ctx.line_to(-4.5, length + 1 - rounded)
    ctx.close_path()
    ctx.set_source_rgb(*OUTLINE)
    ctx.fill_preserve()
    ctx.set_line_width(rounded)
    ctx.stroke()
    ctx.restore()


def cow(step: int):
    """Facing left; step 0 or 1 swings the legs."""
    surface, ctx = canvas(*SIZE)
    swing = 0.2 if step == 0 else -0.2
    # far legs first, in shade
    for x, a in ((33, -swing), (61, swing)):
        leg(ctx, x, 46, 19, a, shade(COW_WHITE, 0.72))
    # tail
    ctx.move_to(66, 36)
    ctx.curve_to(74, 40, 75, 50, 72, 56)
    ctx.set_source_rgb(*OUTLINE)
    ctx.set_line_width(2.4)
    ctx.stroke()
    ellipse(ctx, 72, 57, 3, 4)
    ctx.fill()
    # body
    ellipse(ctx, 46, 40, 25, 14.5)
    lit_fill(ctx, COW_WHITE, 22, 26, 70, 55)
    ctx.save()
    ctx.clip_preserve()
    ctx.new_path()
    for cx, cy, rx, ry in ((52, 33, 9, 7), (36, 47, 7, 5), (64, 46, 6, 6)):
        ellipse(ctx, cx, cy, rx, ry, 0.3)
        ctx.set_source_rgb(*COW_PATCH)
        ctx.fill()
    ctx.restore()
    outline(ctx, LINE)
    # udder
    ellipse(ctx, 52, 55, 5, 3.5)
    ctx.set_source_rgb(*MUZZLE)
    ctx.fill_preserve()
    outline(ctx, LINE * 0.7)
    # near legs
    for x, a in ((27, swing), (56, -swing)):
        leg(ctx, x, 48, 19, a)
    # head
    for hx in (10, 22):
        ctx.move_to(hx, 20)
        ctx.curve_to(hx - 2, 13, hx + 2, 10, hx + 4, 11)
    ctx.set_source_rgb(*OUTLINE)
    ctx.set_line_width(6)
    ctx.stroke_preserve()
    ctx.set_source_rgb(*HORN)
    ctx.set_line_width(3)
    ctx.stroke()
    ellipse(ctx, 27, 22, 7, 4, 0.4)  # ear
    ctx.set_source_rgb(*COW_PATCH)
    ctx.fill_preserve()
    outline(ctx, LINE * 0.7)
    ellipse(ctx, 16, 29, 11, 12)
    lit_fill(ctx, COW_WHITE, 5, 17, 27, 41)
    outline(ctx, LINE)
    ellipse(ctx, 12, 38, 10, 7)
    lit_fill(ctx, MUZZLE, 2, 31, 22, 45)
    outline(ctx, LINE)
    for nx in (8, 15):
        ellipse(ctx, nx, 38, 1.6, 2.2)
        ctx.set_source_rgb(*OUTLINE)
        ctx.fill()
    ellipse(ctx, 14, 26, 2.8, 3.3)
    ctx.set_source_rgb(*OUTLINE)
    ctx.fill()
    ctx.arc(13.2, 25, 1.0, 0, 2 * math.pi)
    ctx.set_source_rgb(1, 1, 1)
    ctx.fill()
    shine(ctx, 36, 31, 9, 4, 0.5)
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
