"""The game's painted title "Coopward": golden letters with a dark outline, a cream sticker
border and a drop shadow, as on the box of a casual game."""
import cairo

from lib.lettering import use_font
from lib.style import OUTLINE

TITLE = "Coopward"


def title(ctx, x, y, size, text=TITLE):
    """Centred on x, capitals centred on y."""
    use_font(ctx, size)
    extents = ctx.text_extents(text)
    caps = -ctx.text_extents("H").y_bearing
    left, baseline = x - extents.x_advance / 2, y + caps / 2

    def path(dx=0.0, dy=0.0):
        ctx.new_path()
        ctx.move_to(left + dx, baseline + dy)
        ctx.text_path(text)

    ctx.save()
    ctx.set_line_join(cairo.LINE_JOIN_ROUND)
    path(size * 0.05, size * 0.07)
    ctx.set_source_rgba(*OUTLINE, 0.45)
    ctx.set_line_width(size * 0.3)
    ctx.stroke()
    path()
    ctx.set_source_rgb(*OUTLINE)
    ctx.set_line_width(size * 0.3)
    ctx.stroke()
    path()
    ctx.set_source_rgb(1.0, 0.97, 0.86)
    ctx.set_line_width(size * 0.19)
    ctx.stroke()
    path()
    ctx.set_source_rgb(*OUTLINE)
    ctx.set_line_width(size * 0.075)
    ctx.stroke_preserve()
    gradient = cairo.LinearGradient(0, baseline - caps * 1.15, 0, baseline + size * 0.2)
    gradient.add_color_stop_rgb(0, 1.0, 0.95, 0.45)
    gradient.add_color_stop_rgb(0.5, 1.0, 0.78, 0.15)
    gradient.add_color_stop_rgb(1, 0.93, 0.45, 0.08)
    ctx.set_source(gradient)
    ctx.fill()
    # a band of shine across the upper half of the letters
    path()
    ctx.clip()
    ctx.rectangle(left, baseline - caps * 1.1, extents.x_advance, caps * 0.42)
    ctx.set_source_rgba(1, 1, 0.95, 0.45)
    ctx.fill()
    ctx.restore()
    return extents.x_advance
