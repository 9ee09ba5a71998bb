"""Lettering on pictures: Comfortaa Bold with a dark outline and a soft drop shadow, so that
words read on any ground at half size."""
import cairo

from lib.style import LETTERING_FONT, OUTLINE

CREAM = (1.0, 0.97, 0.86)


def use_font(ctx: cairo.Context, size: float) -> None:
    ctx.select_font_face(LETTERING_FONT, cairo.FONT_SLANT_NORMAL, cairo.FONT_WEIGHT_BOLD)
    ctx.set_font_size(size)


def text_width(ctx: cairo.Context, text: str, size: float) -> float:
    use_font(ctx, size)
    return ctx.text_extents(text).x_advance


def fit_size(ctx: cairo.Context, text: str, size: float, max_width: float) -> float:
    """The largest size up to size at which text is at most max_width wide."""
    width = text_width(ctx, text, size)
    return size if width <= max_width else size * max_width / width


def cap_height(ctx: cairo.Context, size: float) -> float:
    use_font(ctx, size)
    return -ctx.text_extents("H").y_bearing


def draw_text(ctx: cairo.Context, text: str, x: float, y: float, size: float,
              fill=CREAM, outline=OUTLINE, outline_width: float = None, align: str = "center",
              shadow: float = None, fill_bottom=None) -> float:
    """Draws text whose capitals are centred vertically on y. align: "left", "center" or
    "right" about x. fill_bottom gives a top-to-bottom gradient (light from the top).
    Returns the drawn width."""
    use_font(ctx, size)
    width = ctx.text_extents(text).x_advance
    caps = -ctx.text_extents("H").y_bearing
    left = {"left": x, "center": x - width / 2, "right": x - width}[align]
    baseline = y + caps / 2
    if outline_width is None:
        outline_width = max(2.0, size * 0.12)
    if shadow is None:
        shadow = max(1.5, size * 0.06)

    ctx.save()
    if shadow > 0:
        ctx.new_path()
        ctx.move_to(left + shadow, baseline + shadow)
        ctx.text_path(text)
        ctx.set_source_rgba(*outline, 0.45)
        ctx.set_line_width(outline_width)
        ctx.set_line_join(cairo.LINE_JOIN_ROUND)
        ctx.stroke_preserve()
        ctx.fill()
    ctx.new_path()
    ctx.move_to(left, baseline)
    ctx.text_path(text)
    if outline is not None and outline_width > 0:
        ctx.set_source_rgb(*outline)
        ctx.set_line_width(outline_width)
        ctx.set_line_join(cairo.LINE_JOIN_ROUND)
        ctx.stroke_preserve()
    if fill_bottom is not None:
        gradient = cairo.LinearGradient(0, baseline - caps * 1.1, 0, baseline)
        gradient.add_color_stop_rgb(0, *fill)
        gradient.add_color_stop_rgb(1, *fill_bottom)
        ctx.set_source(gradient)
    else:
        ctx.set_source_rgb(*fill)
    ctx.fill()
    ctx.restore()
    return width
