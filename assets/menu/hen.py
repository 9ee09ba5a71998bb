"""A cartoon hen for the yard scenes: round body, comb, wattle, wing and tail, lit from the top left."""
import math

from lib.shapes import ellipse, lit_fill, outline, shade, shine
from lib.style import OUTLINE

HEN_WHITE = (0.98, 0.95, 0.88)
HEN_BROWN = (0.78, 0.45, 0.2)
COMB = (0.9, 0.18, 0.15)
BEAK = (0.98, 0.7, 0.15)


def hen(ctx, x, y, size, facing=1, feathers=HEN_WHITE, pecking=False, line=None):
    """Hen standing with its feet at (x, y), size = body height in pixels; facing 1 = right."""
    line = line or max(1.5, size * 0.05)
    s = size / 100.0
    ctx.save()
    ctx.translate(x, y)
    ctx.scale(facing * s, s)
    # legs
    ctx.set_line_width(5)
    for lx in (-8, 10):
        ctx.move_to(lx, -28)
        ctx.line_to(lx, 0)
        ctx.move_to(lx - 7, 0)
        ctx.line_to(lx + 9, 0)
    ctx.set_source_rgb(*OUTLINE)
    ctx.set_line_width(9)
    ctx.stroke_preserve()
    ctx.set_source_rgb(*BEAK)
    ctx.set_line_width(4.5)
    ctx.stroke()
    # tail
    ctx.move_to(-30, -60)
    ctx.curve_to(-62, -82, -66, -112, -52, -120)
    ctx.curve_to(-44, -100, -36, -92, -20, -84)
    ctx.close_path()
    lit_fill(ctx, shade(feathers, 0.92), -60, -120, -20, -60)
    outline(ctx, line / s)
    # body
    head_x, head_y = (32, -88) if not pecking else (46, -40)
    ellipse(ctx, 0, -58, 44, 34, -0.15)
    lit_fill(ctx, feathers, -40, -95, 40, -25)
    outline(ctx, line / s)
    # head and neck
    ctx.move_to(14, -80)
    ctx.line_to(head_x - 8, head_y + 10)
    ctx.line_to(head_x + 14, head_y + 4)
    ctx.line_to(34, -62)
    ctx.close_path()
    ctx.set_source_rgb(*feathers)
    ctx.fill()
    # comb
    for i, (cx, cy) in enumerate(((-6, -20), (2, -24), (10, -20))):
        ctx.arc(head_x + cx, head_y + cy, 7 - i * 0.5, 0, 2 * math.pi)
        ctx.set_source_rgb(*COMB)
        ctx.fill_preserve()
        outline(ctx, line / s)
    ellipse(ctx, head_x, head_y, 20, 19)
    lit_fill(ctx, feathers, head_x - 20, head_y - 20, head_x + 20, head_y + 20)
    outline(ctx, line / s)
    # beak and wattle
    ctx.move_to(head_x + 16, head_y - 6)
    ctx.line_to(head_x + 32, head_y + 1)
    ctx.line_to(head_x + 16, head_y + 8)
    ctx.close_path()
    ctx.set_source_rgb(*BEAK)
    ctx.fill_preserve()
    outline(ctx, line / s)
    ellipse(ctx, head_x + 14, head_y + 15, 5, 8)
    ctx.set_source_rgb(*COMB)
    ctx.fill_preserve()
    outline(ctx, line / s * 0.8)
    # eye
    ctx.arc(head_x + 6, head_y - 4, 4.2, 0, 2 * math.pi)
    ctx.set_source_rgb(*OUTLINE)
    ctx.fill()
    ctx.arc(head_x + 7.3, head_y - 5.5, 1.5, 0, 2 * math.pi)
    ctx.set_source_rgb(1, 1, 1)
    ctx.fill()
    # wing
    ctx.move_to(-20, -66)
    ctx.curve_to(-8, -78, 20, -72, 22, -56)
    ctx.curve_to(12, -40, -10, -40, -20, -66)
    ctx.close_path()
    lit_fill(ctx, shade(feathers, 0.9), -20, -78, 22, -40)
    outline(ctx, line / s)
    shine(ctx, -14, -78, 14, 7, 0.5)
    ctx.restore()
