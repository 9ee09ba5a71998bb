"""The text boards: a green chalkboard in a wooden frame with a title sign on top. The game
prints its texts on the chalk surface, whose luminance sits where black, white and yellow
all read (relative luminance about 0.15). Red reads only on a far darker ground: the school
slate that a board can carry for its red lines (relative luminance under 0.035)."""
import math

import cairo

from lib.lettering import draw_text, fit_size, text_width
from lib.shapes import rounded_rect, seeded, shade
from lib.style import OUTLINE, WOOD
from menu.wood import grain, nail, plank

CHALKBOARD = (0.29, 0.46, 0.35)
SLATE = (0.12, 0.15, 0.17)
SLATE_WOOD = shade(WOOD, 1.12)
FRAME_WOOD = shade(WOOD, 0.92)
TITLE_TEXT = (1.0, 0.95, 0.8)


def frame_ring(ctx, x, y, w, h, thickness, rng):
    """The wooden frame around the chalk surface, lit from the top left."""
    ctx.set_fill_rule(cairo.FILL_RULE_EVEN_ODD)
    rounded_rect(ctx, x, y, w, h, thickness * 0.8)
    rounded_rect(ctx, x + thickness, y + thickness, w - 2 * thickness, h - 2 * thickness, 6)
    gradient = cairo.LinearGradient(x, y, x + w, y + h)
    gradient.add_color_stop_rgb(0, *shade(FRAME_WOOD, 1.2))
    gradient.add_color_stop_rgb(0.5, *FRAME_WOOD)
    gradient.add_color_stop_rgb(1, *shade(FRAME_WOOD, 0.78))
    ctx.set_source(gradient)
    ctx.fill_preserve()
    ctx.save()
    ctx.clip_preserve()
    ctx.new_path()
    grain(ctx, x, y, w, thickness, FRAME_WOOD, rng, lines=3)
    grain(ctx, x, y + h - thickness, w, thickness, FRAME_WOOD, rng, lines=3)
    grain(ctx, x, y, thickness, h, FRAME_WOOD, rng, lines=3, vertical=True)
    grain(ctx, x + w - thickness, y, thickness, h, FRAME_WOOD, rng, lines=3, vertical=True)
    ctx.restore()
    ctx.set_source_rgb(*OUTLINE)
    ctx.set_line_width(3.5)
    ctx.stroke()
    ctx.set_fill_rule(cairo.FILL_RULE_WINDING)
    # inner bevel: the frame's inner edge casts a little shade onto the chalk
    ctx.rectangle(x + thickness, y + thickness, w - 2 * thickness, 7)
    ctx.rectangle(x + thickness, y + thickness, 7, h - 2 * thickness)
    ctx.set_source_rgba(*OUTLINE, 0.25)
    ctx.fill()
    for cx, cy in ((x, y), (x + w, y), (x, y + h), (x + w, y + h)):
        bracket(ctx, cx, cy, thickness, x + w / 2, y + h / 2)


def bracket(ctx, cx, cy, size, towards_x, towards_y):
    """An iron corner bracket with two nails."""
    sx = 1 if towards_x > cx else -1
    sy = 1 if towards_y > cy else -1
    length = size * 2.2
    ctx.move_to(cx + sx * 3, cy + sy * 3)
    ctx.line_to(cx + sx * length, cy + sy * 3)
    ctx.line_to(cx + sx * length, cy + sy * size * 0.85)
    ctx.line_to(cx + sx * size * 0.85, cy + sy * size * 0.85)
    ctx.line_to(cx + sx * size * 0.85, cy + sy * length)
    ctx.line_to(cx + sx * 3, cy + sy * length)
    ctx.close_path()
    gradient = cairo.LinearGradient(cx - size, cy - size, cx + size, cy + size)
    gradient.add_color_stop_rgb(0, 0.62, 0.62, 0.64)
    gradient.add_color_stop_rgb(1, 0.32, 0.33, 0.36)
    ctx.set_source(gradient)
    ctx.fill_preserve()
    ctx.set_source_rgb(*OUTLINE)
    ctx.set_line_width(2.5)
    ctx.stroke()
    for along in (0.5, 1.45):
        nail(ctx, cx + sx * size * along, cy + sy * size * 0.45, 3.2)
        nail(ctx, cx + sx * size * 0.45, cy + sy * size * along, 3.2)


def chalk_surface(ctx, x, y, w, h, rng):
    """An even chalkboard with faint wiped smudges, lighter towards the top left."""
    ctx.rectangle(x, y, w, h)
    gradient = cairo.LinearGradient(x, y, x + w, y + h)
    gradient.add_color_stop_rgb(0, *shade(CHALKBOARD, 1.06))
    gradient.add_color_stop_rgb(1, *shade(CHALKBOARD, 0.95))
    ctx.set_source(gradient)
    ctx.fill()
    ctx.save()
    ctx.rectangle(x, y, w, h)
    ctx.clip()
    ctx.set_line_cap(cairo.LINE_CAP_ROUND)
    for _ in range(int(w * h / 9000)):
        sx, sy = rng.uniform(x, x + w), rng.uniform(y, y + h)
        length, angle = rng.uniform(40, 140), rng.uniform(-0.3, 0.3)
        ctx.move_to(sx, sy)
        ctx.line_to(sx + length * math.cos(angle), sy + length * math.sin(angle))
        ctx.set_line_width(rng.uniform(10, 26))
        ctx.set_source_rgba(1, 1, 1, rng.uniform(0.012, 0.03))
        ctx.stroke()
    ctx.restore()


def title_sign(ctx, cx, cy, text, rng, size=46, min_width=260):
    """A plank hung over the frame's top edge, with the board's title painted on it."""
    size = fit_size(ctx, text, size, 560)
    width = max(min_width, text_width(ctx, text, size) + 110)
    height = size * 1.75
    for rx in (cx - width * 0.32, cx + width * 0.32):  # ropes up over the frame
        ctx.move_to(rx, cy)
        ctx.line_to(rx + (8 if rx > cx else -8), cy + height * 0.6)
    ctx.set_source_rgb(*OUTLINE)
    ctx.set_line_width(7)
    ctx.stroke()
    plank(ctx, cx - width / 2, cy - height / 2, width, height, rng, colour=shade(WOOD, 1.05),
          radius=height * 0.3, nails=[(cx - width / 2 + 18, cy), (cx + width / 2 - 18, cy)])
    draw_text(ctx, text, cx, cy, size, fill=TITLE_TEXT, fill_bottom=shade(TITLE_TEXT, 0.85),
              outline_width=size * 0.14)


def board(ctx, x, y, w, h, frame, title, title_y, seed, title_size=46):
    """The whole board: shadow, chalk, frame, title sign."""
    rng = seeded(seed)
    rounded_rect(ctx, x + 7, y + 9, w, h, frame)
    ctx.set_source_rgba(*OUTLINE, 0.35)
    ctx.fill()
    chalk_surface(ctx, x + frame - 4, y + frame - 4, w - 2 * frame + 8, h - 2 * frame + 8, rng)
    frame_ring(ctx, x, y, w, h, frame, rng)
    if title:
        title_sign(ctx, x + w / 2, title_y, title, rng, title_size)


def slate(ctx, x, y, w, h, rng, frame=12):
    """A dark school slate in a light wooden frame, nailed onto the board; (x, y, w, h) is its
    writing surface."""
    outer = (x - frame, y - frame, w + 2 * frame, h + 2 * frame)
    rounded_rect(ctx, outer[0] + 5, outer[1] + 6, outer[2], outer[3], frame)
    ctx.set_source_rgba(*OUTLINE, 0.4)
    ctx.fill()
    slate_surface(ctx, x, y, w, h, rng)
    slate_frame(ctx, x, y, w, h, frame, rng)


def slate_surface(ctx, x, y, w, h, rng):
    """Plain dark slate but for faint wiped chalk, too faint to lift it where red must read."""
    ctx.rectangle(x - 2, y - 2, w + 4, h + 4)  # under the frame's rounded inner corners
    gradient = cairo.LinearGradient(x, y, x + w, y + h)
    gradient.add_color_stop_rgb(0, *shade(SLATE, 1.04))
    gradient.add_color_stop_rgb(1, *shade(SLATE, 0.85))
    ctx.set_source(gradient)
    ctx.fill()
    ctx.save()
    ctx.rectangle(x, y, w, h)
    ctx.clip()
    ctx.set_line_cap(cairo.LINE_CAP_ROUND)
    for _ in range(int(w * h / 6000)):
        sx, sy = rng.uniform(x, x + w), rng.uniform(y, y + h)
        length, angle = rng.uniform(30, 110), rng.uniform(-0.25, 0.25)
        ctx.move_to(sx, sy)
        ctx.line_to(sx + length * math.cos(angle), sy + length * math.sin(angle))
        ctx.set_line_width(rng.uniform(8, 22))
        ctx.set_source_rgba(1, 1, 1, rng.uniform(0.008, 0.02))
        ctx.stroke()
    ctx.restore()


def slate_frame(ctx, x, y, w, h, frame, rng):
    """The slate's frame, lit from the top left, with a nail in each corner."""
    left, top, right, bottom = x - frame, y - frame, x + w + frame, y + h + frame

    def ring():
        rounded_rect(ctx, left, top, right - left, bottom - top, frame * 0.9)
        rounded_rect(ctx, x, y, w, h, 3)

    ctx.set_fill_rule(cairo.FILL_RULE_EVEN_ODD)
    ring()
    gradient = cairo.LinearGradient(left, top, left + (right - left) * 0.3, bottom)
    gradient.add_color_stop_rgb(0, *shade(SLATE_WOOD, 1.2))
    gradient.add_color_stop_rgb(0.5, *SLATE_WOOD)
    gradient.add_color_stop_rgb(1, *shade(SLATE_WOOD, 0.8))
    ctx.set_source(gradient)
    ctx.fill_preserve()
    ctx.save()
    ctx.clip()
    grain(ctx, left, top, right - left, frame, SLATE_WOOD, rng, lines=2)
    grain(ctx, left, y + h, right - left, frame, SLATE_WOOD, rng, lines=2)
    grain(ctx, left, top, frame, bottom - top, SLATE_WOOD, rng, lines=2, vertical=True)
    grain(ctx, x + w, top, frame, bottom - top, SLATE_WOOD, rng, lines=2, vertical=True)
    ctx.restore()
    ctx.set_fill_rule(cairo.FILL_RULE_WINDING)
    # the frame's inner edge shades the slate's top and left
    ctx.rectangle(x, y, w, 5)
    ctx.rectangle(x, y + 5, 5, h - 5)
    ctx.set_source_rgba(0, 0, 0, 0.3)
    ctx.fill()
    ring()
    ctx.set_source_rgb(*OUTLINE)
    ctx.set_line_width(3)
    ctx.stroke()
    for nx in (left + frame / 2, right - frame / 2):
        for ny in (top + frame / 2, bottom - frame / 2):
            nail(ctx, nx, ny, 3.2)


def chalk_stick(ctx, x, y, length=30, thickness=7, angle=-0.08):
    """A stick of chalk lying on a ledge, (x, y) the middle of its underside."""
    ctx.save()
    ctx.translate(x, y - thickness / 2)
    ctx.rotate(angle)
    rounded_rect(ctx, -length / 2, -thickness / 2, length, thickness, thickness * 0.45)
    ctx.set_source_rgb(0.97, 0.96, 0.9)
    ctx.fill_preserve()
    ctx.set_source_rgb(*OUTLINE)
    ctx.set_line_width(1.8)
    ctx.stroke()
    ctx.rectangle(-length / 2 + 3, thickness * 0.05, length - 6, thickness * 0.3)
    ctx.set_source_rgba(*OUTLINE, 0.15)
    ctx.fill()
    ctx.restore()
