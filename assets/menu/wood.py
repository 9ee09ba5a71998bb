"""Wooden planks with grain, knots and nails: the material of the menu signs and board frames."""
import math

import cairo

from lib.shapes import ellipse, outline, rounded_rect, shade
from lib.style import HIGHLIGHT, METAL, METAL_DARK, OUTLINE, WOOD


def grain(ctx, x, y, w, h, colour, rng, lines=None, vertical=False):
    """Wavy grain lines and a knot or two inside the current clip."""
    ctx.save()
    if vertical:
        ctx.translate(x + w, y)
        ctx.rotate(math.pi / 2)
        w, h = h, w
        x = y = 0
    count = lines or max(3, int(h / 9))
    ctx.set_line_width(max(1.0, h / 45))
    for i in range(count):
        gy = y + h * (i + 0.5 + rng.uniform(-0.3, 0.3)) / count
        ctx.move_to(x - 5, gy)
        steps = max(4, int(w / 40))
        for s in range(1, steps + 1):
            gx = x - 5 + (w + 10) * s / steps
            ctx.line_to(gx, gy + rng.uniform(-1.2, 1.2) * h / 40)
        ctx.set_source_rgba(*shade(colour, 0.62), rng.uniform(0.25, 0.45))
        ctx.stroke()
    for _ in range(max(1, int(w / 260))):
        kx, ky = x + rng.uniform(0.15, 0.85) * w, y + rng.uniform(0.3, 0.7) * h
        kr = min(h * 0.16, 12)
        ellipse(ctx, kx, ky, kr * 1.8, kr)
        ctx.set_source_rgba(*shade(colour, 0.55), 0.5)
        ctx.set_line_width(max(1.0, h / 45))
        ctx.stroke()
        ellipse(ctx, kx, ky, kr * 0.7, kr * 0.4)
        ctx.set_source_rgba(*shade(colour, 0.5), 0.6)
        ctx.fill()
    ctx.restore()


def nail(ctx, x, y, r=5.0):
    ctx.arc(x, y, r, 0, 2 * math.pi)
    gradient = cairo.RadialGradient(x - r * 0.4, y - r * 0.4, 0, x, y, r)
    gradient.add_color_stop_rgb(0, *shade(METAL, 1.5))
    gradient.add_color_stop_rgb(1, *METAL_DARK)
    ctx.set_source(gradient)
    ctx.fill_preserve()
    outline(ctx, max(1.2, r * 0.35))


def plank(ctx, x, y, w, h, rng, colour=WOOD, radius=None, nails=(), vertical_grain=False,
          outline_width=3.0):
    """A plank lit from the top left, with grain, a top highlight and a bottom shade."""
    radius = h * 0.22 if radius is None else radius
    rounded_rect(ctx, x, y, w, h, radius)
    gradient = cairo.LinearGradient(x, y, x + w * 0.15, y + h)
    gradient.add_color_stop_rgb(0, *shade(colour, 1.18))
    gradient.add_color_stop_rgb(0.5, *colour)
    gradient.add_color_stop_rgb(1, *shade(colour, 0.8))
    ctx.set_source(gradient)
    ctx.fill_preserve()
    ctx.save()
    ctx.clip_preserve()
    ctx.new_path()
    grain(ctx, x, y, w, h, colour, rng, vertical=vertical_grain)
    # bevel: light along the top edge, shade along the bottom
    inset = max(2.0, min(w, h) * 0.07)
    rounded_rect(ctx, x + inset, y + inset, w - 2 * inset, h - 2 * inset, max(1, radius - inset))
    ctx.set_line_width(inset * 0.9)
    bevel = cairo.LinearGradient(x, y, x, y + h)
    bevel.add_color_stop_rgba(0, *HIGHLIGHT, 0.55)
    bevel.add_color_stop_rgba(0.45, *HIGHLIGHT, 0.0)
    bevel.add_color_stop_rgba(0.55, *OUTLINE, 0.0)
    bevel.add_color_stop_rgba(1, *OUTLINE, 0.35)
    ctx.set_source(bevel)
    ctx.stroke()
    ctx.restore()
    outline(ctx, outline_width)
    for nx, ny in nails:
        nail(ctx, nx, ny, max(3.0, min(h, w) * 0.07))
