"""Small drawing helpers shared by the menu pictures: canvases, paths, outlines, gradients."""
import math
import random

import cairo

from lib.style import HIGHLIGHT, OUTLINE, OUTLINE_WIDTH


def canvas(width: int, height: int):
    """A transparent ARGB surface and its context with round joins."""
    surface = cairo.ImageSurface(cairo.FORMAT_ARGB32, width, height)
    ctx = cairo.Context(surface)
    ctx.set_line_join(cairo.LINE_JOIN_ROUND)
    ctx.set_line_cap(cairo.LINE_CAP_ROUND)
    return surface, ctx


def rounded_rect(ctx, x, y, w, h, r):
    r = min(r, w / 2, h / 2)
    ctx.new_sub_path()
    ctx.arc(x + w - r, y + r, r, -math.pi / 2, 0)
    ctx.arc(x + w - r, y + h - r, r, 0, math.pi / 2)
    ctx.arc(x + r, y + h - r, r, math.pi / 2, math.pi)
    ctx.arc(x + r, y + r, r, math.pi, 3 * math.pi / 2)
    ctx.close_path()


def ellipse(ctx, cx, cy, rx, ry, angle=0.0):
    ctx.save()
    ctx.translate(cx, cy)
    ctx.rotate(angle)
    ctx.scale(rx, ry)
    ctx.new_sub_path()
    ctx.arc(0, 0, 1, 0, 2 * math.pi)
    ctx.restore()


def egg_path(ctx, cx, cy, rx, ry, angle=0.0):
    """An egg, narrower at the top (before rotation)."""
    ctx.save()
    ctx.translate(cx, cy)
    ctx.rotate(angle)
    ctx.new_sub_path()
    ctx.move_to(0, -ry)
    ctx.curve_to(rx * 0.75, -ry, rx, -ry * 0.1, rx, ry * 0.25)
    ctx.curve_to(rx, ry * 0.8, rx * 0.55, ry, 0, ry)
    ctx.curve_to(-rx * 0.55, ry, -rx, ry * 0.8, -rx, ry * 0.25)
    ctx.curve_to(-rx, -ry * 0.1, -rx * 0.75, -ry, 0, -ry)
    ctx.close_path()
    ctx.restore()


def vertical(y0, y1, top, bottom):
    gradient = cairo.LinearGradient(0, y0, 0, y1)
    gradient.add_color_stop_rgb(0, *top)
    gradient.add_color_stop_rgb(1, *bottom)
    return gradient


def shade(colour, factor):
    """Darker below 1, lighter above 1 (towards white)."""
    if factor <= 1:
        return tuple(c * factor for c in colour)
    return tuple(c + (1 - c) * (factor - 1) for c in colour)


def lit_fill(ctx, colour, x0, y0, x1, y1, light=1.25, dark=0.78):
    """Fills the current path (keeping it) lit from the top left."""
    gradient = cairo.LinearGradient(x0, y0, x1, y1)
    gradient.add_color_stop_rgb(0, *shade(colour, light))
    gradient.add_color_stop_rgb(0.45, *colour)
    gradient.add_color_stop_rgb(1, *shade(colour, dark))
    ctx.set_source(gradient)
    ctx.fill_preserve()


def outline(ctx, width=OUTLINE_WIDTH, colour=OUTLINE):
    """Strokes the current path with the outline colour and clears it."""
    ctx.set_source_rgb(*colour)
    ctx.set_line_width(width)
    ctx.stroke()


def shine(ctx, cx, cy, rx, ry, alpha=0.55, angle=-0.5):
    """A soft highlight spot, light from the top left."""
    ctx.save()
    ctx.translate(cx, cy)
    ctx.rotate(angle)
    ctx.scale(rx, ry)
    gradient = cairo.RadialGradient(0, 0, 0, 0, 0, 1)
    gradient.add_color_stop_rgba(0, *HIGHLIGHT, alpha)
    gradient.add_color_stop_rgba(1, *HIGHLIGHT, 0)
    ctx.set_source(gradient)
    ctx.arc(0, 0, 1, 0, 2 * math.pi)
    ctx.fill()
    ctx.restore()


def seeded(name: str) -> random.Random:
    """A generator seeded from a name, so every build draws the same picture."""
    return random.Random(sum((i + 1) * ord(c) for i, c in enumerate(name)))
