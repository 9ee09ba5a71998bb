"""Chalk drawings for the boards' empty corners and the options rows: faint enough not to
compete with the printed texts, clear enough to be seen."""
import math

from lib.shapes import egg_path, ellipse, rounded_rect

CHALK = (1.0, 0.98, 0.9)


def _stroke(ctx, alpha=0.55, width=4.0):
    ctx.set_source_rgba(*CHALK, alpha)
    ctx.set_line_width(width)
    ctx.stroke()


def monitor(ctx, x, y, s):
    rounded_rect(ctx, x - s, y - s * 0.75, 2 * s, s * 1.3, s * 0.15)
    ctx.move_to(x, y + s * 0.55)
    ctx.line_to(x, y + s * 0.85)
    ctx.move_to(x - s * 0.5, y + s * 0.9)
    ctx.line_to(x + s * 0.5, y + s * 0.9)
    _stroke(ctx)


def speaker(ctx, x, y, s):
    ctx.move_to(x - s, y - s * 0.35)
    ctx.line_to(x - s * 0.5, y - s * 0.35)
    ctx.line_to(x, y - s * 0.85)
    ctx.line_to(x, y + s * 0.85)
    ctx.line_to(x - s * 0.5, y + s * 0.35)
    ctx.line_to(x - s, y + s * 0.35)
    ctx.close_path()
    for r in (0.45, 0.85):
        ctx.new_sub_path()
        ctx.arc(x + s * 0.05, y, s * r + s * 0.25, -0.7, 0.7)
    _stroke(ctx)


def note(ctx, x, y, s):
    ellipse(ctx, x - s * 0.55, y + s * 0.6, s * 0.3, s * 0.22, -0.4)
    ellipse(ctx, x + s * 0.55, y + s * 0.4, s * 0.3, s * 0.22, -0.4)
    ctx.move_to(x - s * 0.27, y + s * 0.55)
    ctx.line_to(x - s * 0.27, y - s * 0.75)
    ctx.line_to(x + s * 0.83, y - s * 0.95)
    ctx.line_to(x + s * 0.83, y + s * 0.35)
    _stroke(ctx)


def pencil(ctx, x, y, s):
    ctx.save()
    ctx.translate(x, y)
    ctx.rotate(-0.7)
    ctx.rectangle(-s * 0.9, -s * 0.22, s * 1.4, s * 0.44)
    ctx.move_to(s * 0.5, -s * 0.22)
    ctx.line_to(s * 0.95, 0)
    ctx.line_to(s * 0.5, s * 0.22)
    ctx.move_to(-s * 0.6, -s * 0.22)
    ctx.line_to(-s * 0.6, s * 0.22)
    ctx.restore()
    _stroke(ctx)


def key(ctx, x, y, s):
    ctx.new_sub_path()
    ctx.arc(x - s * 0.55, y, s * 0.38, 0, 2 * math.pi)
    ctx.move_to(x - s * 0.17, y)
    ctx.line_to(x + s, y)
    ctx.move_to(x + s * 0.75, y)
    ctx.line_to(x + s * 0.75, y + s * 0.35)
    ctx.move_to(x + s * 0.45, y)
    ctx.line_to(x + s * 0.45, y + s * 0.28)
    _stroke(ctx)


def tick(ctx, x, y, s):
    ctx.move_to(x - s * 0.7, y)
    ctx.line_to(x - s * 0.2, y + s * 0.5)
    ctx.line_to(x + s * 0.8, y - s * 0.6)
    _stroke(ctx, 0.6, 5)


def cross(ctx, x, y, s):
    ctx.move_to(x - s * 0.55, y - s * 0.55)
    ctx.line_to(x + s * 0.55, y + s * 0.55)
    ctx.move_to(x + s * 0.55, y - s * 0.55)
    ctx.line_to(x - s * 0.55, y + s * 0.55)
    _stroke(ctx, 0.6, 5)


def eggs(ctx, x, y, s):
    for i, (dx, dy, a) in enumerate(((-s * 0.8, 0, -0.2), (0, -s * 0.15, 0), (s * 0.8, 0, 0.2))):
        egg_path(ctx, x + dx, y + dy, s * 0.35, s * 0.46, a)
    _stroke(ctx, 0.4, 3.5)


def hen(ctx, x, y, s):
    """A chalk hen in a few strokes."""
    ctx.move_to(x - s, y - s * 0.3)
    ctx.curve_to(x - s * 0.9, y + s * 0.6, x + s * 0.5, y + s * 0.7, x + s * 0.7, y - s * 0.1)
    ctx.curve_to(x + s * 0.8, y - s * 0.6, x + s * 0.5, y - s * 0.9, x + s * 0.3, y - s * 0.6)
    ctx.curve_to(x + s * 0.1, y - s * 0.3, x - s * 0.4, y - s * 0.2, x - s, y - s * 0.3)
    ctx.move_to(x - s, y - s * 0.3)
    ctx.line_to(x - s * 1.15, y - s * 0.75)
    ctx.line_to(x - s * 0.75, y - s * 0.45)
    ctx.move_to(x + s * 0.75, y - s * 0.55)
    ctx.line_to(x + s * 0.98, y - s * 0.45)
    ctx.line_to(x + s * 0.78, y - s * 0.35)
    ctx.move_to(x + s * 0.3, y - s * 0.82)
    ctx.line_to(x + s * 0.38, y - s * 0.98)
    ctx.line_to(x + s * 0.48, y - s * 0.84)
    ctx.move_to(x - s * 0.15, y + s * 0.55)
    ctx.line_to(x - s * 0.2, y + s * 0.95)
    ctx.move_to(x + s * 0.2, y + s * 0.55)
    ctx.line_to(x + s * 0.25, y + s * 0.95)
    _stroke(ctx, 0.4, 3.5)
    ctx.arc(x + s * 0.45, y - s * 0.55, s * 0.05, 0, 2 * math.pi)
    ctx.set_source_rgba(*CHALK, 0.45)
    ctx.fill()


def question_egg(ctx, x, y, s):
    egg_path(ctx, x, y, s * 0.7, s * 0.92)
    _stroke(ctx, 0.45, 4)
    ctx.arc(x, y - s * 0.22, s * 0.25, math.pi * 1.1, math.pi * 0.45 + math.pi * 2)
    ctx.move_to(x + s * 0.05, y + s * 0.02)
    ctx.line_to(x, y + s * 0.2)
    _stroke(ctx, 0.5, 5)
    ctx.arc(x, y + s * 0.45, s * 0.06, 0, 2 * math.pi)
    ctx.set_source_rgba(*CHALK, 0.5)
    ctx.fill()
