"""Drawing helpers for the cartoon look: canvases, lit fills, outlines, soft shadows, lettering.

Every helper follows style.py: dark-brown outlines, light from the top left, warm shadows.
Arrays are float32 RGBA in 0..1, straight alpha, unless said otherwise.
"""
import math

import cairo
import numpy as np
from PIL import Image, ImageFilter

from lib.shapes import ellipse as ellipse_path, rounded_rect as rounded_rect_path  # noqa: F401
from lib.style import HIGHLIGHT, LETTERING_FONT, OUTLINE, OUTLINE_WIDTH, SHADOW


# ---------------------------------------------------------------------------------------------
# Colours

def mix(a, b, t):
    return tuple(x + (y - x) * t for x, y in zip(a, b))


def lighten(colour, t):
    return mix(colour, (1.0, 1.0, 1.0), t)


def darken(colour, t):
    return mix(colour, (0.0, 0.0, 0.0), t)


def warm_dark(colour, t):
    """A shade that goes towards the warm shadow colour rather than grey."""
    return mix(colour, SHADOW, t)


# ---------------------------------------------------------------------------------------------
# Canvases and conversions

def canvas(width, height):
    surface = cairo.ImageSurface(cairo.FORMAT_ARGB32, int(width), int(height))
    ctx = cairo.Context(surface)
    ctx.set_line_join(cairo.LINE_JOIN_ROUND)
    ctx.set_line_cap(cairo.LINE_CAP_ROUND)
    return surface, ctx


def surface_to_array(surface):
    """Cairo ARGB32 (premultiplied BGRA) to float straight RGBA."""
    surface.flush()
    w, h, stride = surface.get_width(), surface.get_height(), surface.get_stride()
    data = np.frombuffer(surface.get_data(), np.uint8).reshape(h, stride)[:, : w * 4]
    data = data.reshape(h, w, 4).astype(np.float32) / 255.0
    alpha = data[:, :, 3:4]
    rgb = data[:, :, 2::-1] / np.maximum(alpha, 1e-6)
    return np.concatenate([np.clip(rgb, 0, 1), alpha], axis=2)


def surface_alpha(surface):
    """Just the coverage (0..1) of a cairo ARGB32 surface."""
    surface.flush()
    w, h, stride = surface.get_width(), surface.get_height(), surface.get_stride()
    data = np.frombuffer(surface.get_data(), np.uint8).reshape(h, stride)
    return data[:, 3: w * 4: 4].astype(np.float32) / 255.0


def array_to_surface(rgba):
    """Float straight RGBA to a new cairo ARGB32 surface."""
    h, w = rgba.shape[:2]
    surface = cairo.ImageSurface(cairo.FORMAT_ARGB32, w, h)
    stride = surface.get_stride()
    alpha = np.clip(rgba[:, :, 3:4], 0, 1)
    premultiplied = np.clip(rgba[:, :, :3], 0, 1) * alpha
    bgra = np.concatenate([premultiplied[:, :, ::-1], alpha], axis=2)
    buffer = np.zeros((h, stride), np.uint8)
    buffer[:, : w * 4] = (bgra * 255.0 + 0.5).astype(np.uint8).reshape(h, w * 4)
    surface.get_data()[:] = buffer.tobytes()
    surface.mark_dirty()
    return surface


def over(top, bottom):
    """Porter-Duff 'over' of two straight RGBA arrays."""
    ta, ba = top[:, :, 3:4], bottom[:, :, 3:4]
    out_a = ta + ba * (1 - ta)
    rgb = (top[:, :, :3] * ta + bottom[:, :, :3] * ba * (1 - ta)) / np.maximum(out_a, 1e-6)
    return np.concatenate([rgb, out_a], axis=2)


def to_uint8(rgba):
    return (np.clip(rgba, 0, 1) * 255.0 + 0.5).astype(np.uint8)


# ---------------------------------------------------------------------------------------------
# Soft masks

def box_blur(arr, radius):
    """Box blur of a 2-D array along both axes (edges clamp), radius in pixels."""
    r = int(radius)
    if r <= 0:
        return arr
    out = arr.astype(np.float32)
    for axis in (0, 1):
        moved = np.moveaxis(out, axis, 0)
        n = moved.shape[0]
        padded = np.concatenate([np.repeat(moved[:1], r + 1, 0), moved, np.repeat(moved[-1:], r, 0)])
        summed = np.cumsum(padded, axis=0)
        out = np.moveaxis((summed[2 * r + 1:2 * r + 1 + n] - summed[:n]) / (2 * r + 1), 0, axis)
    return out


def blur(arr, radius):
    """Near-Gaussian blur: three box blurs. Works on 2-D arrays or on each channel of 3-D ones."""
    if arr.ndim == 3:
        return np.stack([blur(arr[:, :, c], radius) for c in range(arr.shape[2])], axis=2)
    r = max(1, int(round(radius / 1.7)))
    out = arr.astype(np.float32)
    for _ in range(3):
        out = box_blur(out, r)
    return out


def smooth_field(arr, radius):
    """A wide, smooth blur of a float field (for height maps and lighting): blurred at half
    size and scaled back, which is four times cheaper and looks the same at these radii."""
    h, w = arr.shape
    small = np.asarray(Image.fromarray(arr.astype(np.float32), "F").reduce(2))
    small = blur(small, radius / 2)
    return np.asarray(Image.fromarray(small, "F").resize((w, h), Image.BILINEAR))


def blur_mask(mask, radius):
    """Gaussian blur of a 0..1 mask in 8 bits (PIL): fast, for shadows and soft edges."""
    image = Image.fromarray((np.clip(mask, 0, 1) * 255 + 0.5).astype(np.uint8), "L")
    image = image.filter(ImageFilter.GaussianBlur(radius))
    return np.asarray(image, np.float32) / 255.0


def smoothstep(edge0, edge1, x):
    t = np.clip((x - edge0) / (edge1 - edge0), 0.0, 1.0)
    return t * t * (3 - 2 * t)


def drop_shadow(rgba, dx=4.0, dy=5.0, radius=5.0, strength=0.35):
    """The picture over its own soft shadow, cast down and to the right (light from top left)."""
    alpha = rgba[:, :, 3]
    shifted = np.zeros_like(alpha)
    ix, iy = int(round(dx)), int(round(dy))
    h, w = alpha.shape
    shifted[max(iy, 0): h + min(iy, 0), max(ix, 0): w + min(ix, 0)] = \
        alpha[max(-iy, 0): h - max(iy, 0), max(-ix, 0): w - max(ix, 0)]
    soft = blur_mask(shifted, radius) * strength
    shadow = np.zeros_like(rgba)
    shadow[:, :, :3] = SHADOW
    shadow[:, :, 3] = soft
    return over(rgba, shadow)


# ---------------------------------------------------------------------------------------------
# Cairo paths and fills

def smooth_closed_path(ctx, points, tension=0.5):
    """A closed Catmull-Rom curve through the points, as cubic Beziers."""
    n = len(points)
    ctx.new_sub_path()
    ctx.move_to(*points[0])
    for i in range(n):
        p0, p1, p2, p3 = points[i - 1], points[i], points[(i + 1) % n], points[(i + 2) % n]
        c1 = (p1[0] + (p2[0] - p0[0]) * tension / 3, p1[1] + (p2[1] - p0[1]) * tension / 3)
        c2 = (p2[0] - (p3[0] - p1[0]) * tension / 3, p2[1] - (p3[1] - p1[1]) * tension / 3)
        ctx.curve_to(c1[0], c1[1], c2[0], c2[1], p2[0], p2[1])
    ctx.close_path()


def smooth_open_path(ctx, points, tension=0.5):
    """An open Catmull-Rom curve through the points."""
    n = len(points)
    ctx.move_to(*points[0])
    for i in range(n - 1):
        p0 = points[max(i - 1, 0)]
        p1, p2 = points[i], points[i + 1]
        p3 = points[min(i + 2, n - 1)]
        c1 = (p1[0] + (p2[0] - p0[0]) * tension / 3, p1[1] + (p2[1] - p0[1]) * tension / 3)
        c2 = (p2[0] - (p3[0] - p1[0]) * tension / 3, p2[1] - (p3[1] - p1[1]) * tension / 3)
        ctx.curve_to(c1[0], c1[1], c2[0], c2[1], p2[0], p2[1])


def lit_gradient(colour, x0, y0, x1, y1, light=0.35, dark=0.3):
    """A radial gradient for a round body in the box (x0, y0)-(x1, y1), lit from the top left."""
    cx, cy = (x0 + x1) / 2, (y0 + y1) / 2
    r = max(x1 - x0, y1 - y0) / 2
    grad = cairo.RadialGradient(cx - 0.35 * r, cy - 0.4 * r, 0.05 * r, cx, cy, 1.15 * r)
    grad.add_color_stop_rgb(0.0, *lighten(colour, light))
    grad.add_color_stop_rgb(0.5, *colour)
    grad.add_color_stop_rgb(1.0, *warm_dark(colour, dark))
    return grad


def linear_lit(colour, x0, y0, x1, y1, light=0.3, dark=0.3):
    """A linear gradient from lit (at x0, y0) to shaded (at x1, y1)."""
    grad = cairo.LinearGradient(x0, y0, x1, y1)
    grad.add_color_stop_rgb(0.0, *lighten(colour, light))
    grad.add_color_stop_rgb(0.45, *colour)
    grad.add_color_stop_rgb(1.0, *warm_dark(colour, dark))
    return grad


def fill_and_outline(ctx, source, width=OUTLINE_WIDTH, outline=OUTLINE):
    """Fills the current path with a colour tuple or a cairo pattern and outlines it."""
    if isinstance(source, tuple):
        ctx.set_source_rgb(*source[:3]) if len(source) == 3 else ctx.set_source_rgba(*source)
    else:
        ctx.set_source(source)
    ctx.fill_preserve()
    if width > 0:
        ctx.set_source_rgb(*outline)
        ctx.set_line_width(width)
        ctx.stroke()
    else:
        ctx.new_path()


def body(ctx, path, colour, box, width=OUTLINE_WIDTH, light=0.35, dark=0.3):
    """A round lit body: path(ctx) builds the outline; box = (x0, y0, x1, y1) for the light."""
    path(ctx)
    fill_and_outline(ctx, lit_gradient(colour, *box, light=light, dark=dark), width)


def shine(ctx, cx, cy, rx, ry, angle=-0.6, alpha=0.75):
    """A soft highlight spot: warm white fading out."""
    ctx.save()
    ctx.translate(cx, cy)
    ctx.rotate(angle)
    ctx.scale(rx, ry)
    grad = cairo.RadialGradient(0, 0, 0, 0, 0, 1)
    grad.add_color_stop_rgba(0, *HIGHLIGHT, alpha)
    grad.add_color_stop_rgba(0.6, *HIGHLIGHT, alpha * 0.6)
    grad.add_color_stop_rgba(1, *HIGHLIGHT, 0)
    ctx.set_source(grad)
    ctx.arc(0, 0, 1, 0, 2 * math.pi)
    ctx.fill()
    ctx.restore()


def stroke_line(ctx, points, colour, width, smooth=False):
    ctx.new_path()
    if smooth and len(points) > 2:
        smooth_open_path(ctx, points)
    else:
        ctx.move_to(*points[0])
        for p in points[1:]:
            ctx.line_to(*p)
    ctx.set_source_rgb(*colour)
    ctx.set_line_width(width)
    ctx.stroke()


# ---------------------------------------------------------------------------------------------
# Lettering

def text_path(ctx, text, size, cx, cy, font=LETTERING_FONT, bold=True):
    """Adds the outline of the text, centred on (cx, cy) by its ink, to the path."""
    weight = cairo.FONT_WEIGHT_BOLD if bold else cairo.FONT_WEIGHT_NORMAL
    ctx.select_font_face(font, cairo.FONT_SLANT_NORMAL, weight)
    ctx.set_font_size(size)
    xb, yb, w, h, _, _ = ctx.text_extents(text)
    ctx.move_to(cx - w / 2 - xb, cy - h / 2 - yb)
    ctx.text_path(text)


def lettering(ctx, text, size, cx, cy, fill, outline=OUTLINE, outline_width=None,
              shadow=True, font=LETTERING_FONT):
    """Bold cartoon lettering: a thick dark outline, a soft drop shadow, a lit fill."""
    width = outline_width if outline_width is not None else max(OUTLINE_WIDTH, size * 0.12)
    if shadow:
        ctx.save()
        ctx.translate(size * 0.04, size * 0.06)
        text_path(ctx, text, size, cx, cy, font)
        ctx.set_source_rgba(*SHADOW, 0.45)
        ctx.set_line_width(width * 2)
        ctx.stroke_preserve()
        ctx.fill()
        ctx.restore()
    text_path(ctx, text, size, cx, cy, font)
    ctx.set_source_rgb(*outline)
    ctx.set_line_width(width * 2)
    ctx.stroke_preserve()
    if isinstance(fill, tuple):
        ctx.set_source_rgb(*fill)
    else:
        ctx.set_source(fill)
    ctx.fill()
