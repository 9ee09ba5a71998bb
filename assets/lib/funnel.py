"""The clay funnel over the egg track's entrance: a thrown pot seen from the side and a little
above, its wide mouth open to the belt, its spout as wide as the chute it feeds."""
import math

import cairo

from lib.cartoon import ellipse_path, lighten, lit_gradient, shine, warm_dark
from lib.style import OUTLINE, OUTLINE_WIDTH, PIPE

INSIDE = (0.4, 0.24, 0.14)       # the dark clay inside the mouth
TILT = 0.24                      # depth of the turned body's ellipses over their width: seen a
                                 # little from above


def across(x0, x1, colour, light=0.4, dark=0.42):
    """Shading round a turned body: lit on its left, shaded on its right."""
    grad = cairo.LinearGradient(x0, 0, x1, 0)
    grad.add_color_stop_rgb(0.0, *warm_dark(colour, 0.15))
    grad.add_color_stop_rgb(0.22, *lighten(colour, light))
    grad.add_color_stop_rgb(0.55, *colour)
    grad.add_color_stop_rgb(1.0, *warm_dark(colour, dark))
    return grad


def outline(ctx, width=OUTLINE_WIDTH):
    ctx.set_source_rgb(*OUTLINE)
    ctx.set_line_width(width)
    ctx.stroke()


def ring(ctx, cx, y, half, depth, width, colour):
    """A raised band round the body: the front half of an ellipse."""
    ctx.save()
    ctx.translate(cx, y)
    ctx.scale(half, depth)
    ctx.arc(0, 0, 1, 0, math.pi)
    ctx.restore()
    ctx.set_source_rgb(*OUTLINE)
    ctx.set_line_width(width + 3)
    ctx.stroke_preserve()
    ctx.set_source(across(cx - half, cx + half, colour, light=0.5, dark=0.35))
    ctx.set_line_width(width)
    ctx.stroke()


def draw_funnel(ctx, cx, mouth_y, spout_y, spout_half):
    """A funnel centred on x cx: mouth (an ellipse) at mouth_y, spout ending at spout_y with
    spout_half its half width there. Sizes in picture pixels."""
    mouth_half = spout_half * 1.9
    mouth_depth = mouth_half * TILT
    neck_y = spout_y - (spout_y - mouth_y) * 0.32       # where the cone meets the spout
    neck_half = spout_half * 0.92
    rise = neck_y - mouth_y

    # the body: the cone flaring up from the neck, then the spout below it
    ctx.new_path()
    ctx.move_to(cx - mouth_half, mouth_y)
    ctx.curve_to(cx - mouth_half * 0.8, mouth_y + rise * 0.6,
                 cx - neck_half, neck_y - rise * 0.35, cx - neck_half, neck_y)
    ctx.line_to(cx - spout_half, spout_y)
    ctx.save()
    ctx.translate(cx, spout_y)
    ctx.scale(spout_half, spout_half * TILT)
    ctx.arc_negative(0, 0, 1, math.pi, 0)   # round the spout's foot, in front
    ctx.restore()
    ctx.line_to(cx + neck_half, neck_y)
    ctx.curve_to(cx + neck_half, neck_y - rise * 0.35,
                 cx + mouth_half * 0.8, mouth_y + rise * 0.6, cx + mouth_half, mouth_y)
    ctx.save()
    ctx.translate(cx, mouth_y)
    ctx.scale(mouth_half, mouth_depth)
    ctx.arc(0, 0, 1, 0, math.pi)            # back along the mouth's front edge
    ctx.restore()
    ctx.close_path()
    ctx.set_source(across(cx - mouth_half, cx + mouth_half, PIPE))
    ctx.fill_preserve()
    outline(ctx)
    # bands: one round the spout's top, one round the cone
    ring(ctx, cx, neck_y + 2, neck_half + 1, neck_half * TILT, 5, PIPE)
    middle_y = mouth_y + rise * 0.45
    ring(ctx, cx, middle_y, mouth_half * 0.74, mouth_half * 0.74 * TILT, 3.5, PIPE)
    # the rolled lip of the mouth, and the dark inside going down to the hole
    ellipse_path(ctx, cx, mouth_y, mouth_half + 3, mouth_depth + 3)
    ctx.set_source(lit_gradient(lighten(PIPE, 0.1), cx - mouth_half, mouth_y - mouth_depth,
                                cx + mouth_half, mouth_y + mouth_depth, light=0.45, dark=0.35))
    ctx.fill_preserve()
    outline(ctx)
    ellipse_path(ctx, cx, mouth_y + 1, mouth_half - 5, mouth_depth - 4)
    grad = cairo.LinearGradient(0, mouth_y - mouth_depth, 0, mouth_y + mouth_depth)
    grad.add_color_stop_rgb(0, *warm_dark(INSIDE, 0.55))
    grad.add_color_stop_rgb(0.7, *INSIDE)
    grad.add_color_stop_rgb(1, *lighten(INSIDE, 0.15))
    ctx.set_source(grad)
    ctx.fill_preserve()
    outline(ctx, 2)
    ellipse_path(ctx, cx + 2, mouth_y - 1, spout_half * 0.55, spout_half * 0.55 * 0.3)
    ctx.set_source_rgb(*warm_dark(INSIDE, 0.8))
    ctx.fill()
    # glaze shine on the lit side
    shine(ctx, cx - mouth_half * 0.55, middle_y, 5, 12, angle=-0.35, alpha=0.55)
    shine(ctx, cx - neck_half * 0.5, (neck_y + spout_y) / 2, 3.5, 7, angle=0, alpha=0.45)
