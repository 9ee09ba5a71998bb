"""Pieces of the sunny farmyard shared by the menu background, the loading picture and the
farewell picture: sky, sun, clouds, hills, grass, fence, barn, coop, hay and flowers.
Coordinates are picture pixels of a 1600 x 1200 scene (50 per world unit, y down)."""
import math

import cairo

from lib.shapes import egg_path, ellipse, lit_fill, outline, rounded_rect, shade, shine
from lib.style import EARTH, GRASS, GRASS_DARK, OUTLINE, SKY, STRAW, WOOD, WOOD_DARK
from menu.wood import grain, plank

WIDTH, HEIGHT = 1600, 1200
BARN_RED = (0.8, 0.2, 0.15)
ROOF = (0.45, 0.3, 0.24)
TRIM = (0.98, 0.95, 0.88)


def world(x, y):
    """Picture pixel of a world point."""
    return (x + 16) * 50, (12 - y) * 50


def sky(ctx, horizon=620):
    gradient = cairo.LinearGradient(0, 0, 0, horizon)
    gradient.add_color_stop_rgb(0, *shade(SKY, 0.82))
    gradient.add_color_stop_rgb(0.6, *SKY)
    gradient.add_color_stop_rgb(1, *shade(SKY, 1.55))
    ctx.rectangle(0, 0, WIDTH, horizon)
    ctx.set_source(gradient)
    ctx.fill()


def sun(ctx, x, y, r):
    glow = cairo.RadialGradient(x, y, r * 0.5, x, y, r * 4)
    glow.add_color_stop_rgba(0, 1, 0.98, 0.8, 0.8)
    glow.add_color_stop_rgba(1, 1, 0.98, 0.8, 0)
    ctx.set_source(glow)
    ctx.arc(x, y, r * 4, 0, 2 * math.pi)
    ctx.fill()
    for i in range(12):
        a = i * math.pi / 6
        ctx.move_to(x + math.cos(a - 0.09) * r * 1.25, y + math.sin(a - 0.09) * r * 1.25)
        ctx.line_to(x + math.cos(a) * r * 2.1, y + math.sin(a) * r * 2.1)
        ctx.line_to(x + math.cos(a + 0.09) * r * 1.25, y + math.sin(a + 0.09) * r * 1.25)
        ctx.close_path()
    ctx.set_source_rgba(1, 0.93, 0.55, 0.6)
    ctx.fill()
    ctx.arc(x, y, r, 0, 2 * math.pi)
    gradient = cairo.RadialGradient(x - r * 0.3, y - r * 0.3, 0, x, y, r)
    gradient.add_color_stop_rgb(0, 1, 1, 0.8)
    gradient.add_color_stop_rgb(1, 1, 0.82, 0.3)
    ctx.set_source(gradient)
    ctx.fill()


def cloud(ctx, x, y, w):
    puffs = [(-0.32, 0.1, 0.22), (-0.1, -0.12, 0.3), (0.18, -0.05, 0.26), (0.36, 0.12, 0.18),
             (0.02, 0.15, 0.24)]
    ctx.new_path()
    for px, py, pr in puffs:
        ctx.new_sub_path()
        ctx.arc(x + px * w, y + py * w, pr * w, 0, 2 * math.pi)
    ctx.set_source_rgba(*shade(SKY, 0.8), 0.5)
    ctx.save()
    ctx.translate(6, 8)
    ctx.fill_preserve()
    ctx.restore()
    ctx.new_path()
    for px, py, pr in puffs:
        ctx.new_sub_path()
        ctx.arc(x + px * w, y + py * w, pr * w, 0, 2 * math.pi)
    ctx.set_source(_vertical(y - 0.4 * w, y + 0.35 * w, (1, 1, 1), (0.86, 0.92, 0.98)))
    ctx.fill()


def _vertical(y0, y1, top, bottom):
    gradient = cairo.LinearGradient(0, y0, 0, y1)
    gradient.add_color_stop_rgb(0, *top)
    gradient.add_color_stop_rgb(1, *bottom)
    return gradient


def hills(ctx, rng, base=640):
    layers = [(base - 150, 0.55, (0.62, 0.8, 0.45)), (base - 80, 0.8, (0.5, 0.74, 0.34))]
    for top, phase, colour in layers:
        ctx.move_to(0, base)
        for i in range(0, WIDTH + 41, 40):
            ctx.line_to(i, top + 35 * math.sin(i / 210 + phase * 6) + 20 * math.sin(i / 90 + phase))
        ctx.line_to(WIDTH, base)
        ctx.close_path()
        ctx.set_source(_vertical(top - 60, base, shade(colour, 1.1), shade(colour, 0.92)))
        ctx.fill_preserve()
        outline(ctx, 2.0, shade(colour, 0.6))
    # far trees on the back hill
    for tx in (130, 600, 700, 1480, 1540):
        ty = base - 150 + 35 * math.sin(tx / 210 + 3.3) + 20 * math.sin(tx / 90 + 0.55) + 4
        ctx.rectangle(tx - 3, ty - 14, 6, 16)
        ctx.set_source_rgb(*WOOD_DARK)
        ctx.fill()
        ellipse(ctx, tx, ty - 26, 17, 20)
        ctx.set_source_rgb(0.36, 0.6, 0.27)
        ctx.fill_preserve()
        outline(ctx, 2, shade(GRASS_DARK, 0.7))


def grass(ctx, rng, top=600):
    ctx.rectangle(0, top, WIDTH, HEIGHT - top)
    ctx.set_source(_vertical(top, HEIGHT, shade(GRASS, 1.12), shade(GRASS, 0.9)))
    ctx.fill()
    # tufts for texture, sparse so the ground stays calm
    for _ in range(260):
        x, y = rng.uniform(0, WIDTH), rng.uniform(top + 30, HEIGHT)
        size = 4 + (y - top) / 60
        ctx.move_to(x - size, y)
        ctx.line_to(x - size * 0.4, y - size * 1.6)
        ctx.line_to(x, y)
        ctx.line_to(x + size * 0.5, y - size * 1.9)
        ctx.line_to(x + size, y)
        ctx.set_source_rgba(*GRASS_DARK, 0.5)
        ctx.fill()


def dirt_path(ctx, rng, top_left, top_right, bottom_left, bottom_right, top=810):
    """A trodden path from a door at the top widening down to the bottom edge."""
    ctx.move_to(top_left, top)
    ctx.curve_to(top_left - 40, top + 140, bottom_left + 120, HEIGHT - 160, bottom_left, HEIGHT + 5)
    ctx.line_to(bottom_right, HEIGHT + 5)
    ctx.curve_to(bottom_right - 60, HEIGHT - 170, top_right + 90, top + 150, top_right, top)
    ctx.close_path()
    ctx.set_source(_vertical(top, HEIGHT, shade(EARTH, 1.08), shade(EARTH, 0.95)))
    ctx.fill_preserve()
    ctx.save()
    ctx.clip_preserve()
    ctx.new_path()
    for _ in range(90):
        px, py = rng.uniform(0, bottom_right), rng.uniform(top, HEIGHT)
        ellipse(ctx, px, py, rng.uniform(2, 6), rng.uniform(1.5, 3.5))
        ctx.set_source_rgba(*shade(EARTH, 0.7), 0.6)
        ctx.fill()
    ctx.restore()
    outline(ctx, 3, shade(EARTH, 0.6))


def fence(ctx, rng, x0, x1, top, bottom, spacing=120, skip=()):
    """A rail fence: two rails and posts, lit from the top left."""
    rail_h = (bottom - top) * 0.16
    for ry in (top + (bottom - top) * 0.22, top + (bottom - top) * 0.58):
        plank(ctx, x0 - 10, ry, x1 - x0 + 20, rail_h, rng, colour=shade(WOOD, 1.05), radius=4,
              outline_width=2.5)
    x = x0 + spacing / 2
    while x < x1:
        if not any(a <= x <= b for a, b in skip):
            ctx.move_to(x - 11, bottom)
            ctx.line_to(x - 11, top + 10)
            ctx.line_to(x, top - 2)
            ctx.line_to(x + 11, top + 10)
            ctx.line_to(x + 11, bottom)
            ctx.close_path()
            lit_fill(ctx, WOOD, x - 11, top, x + 11, bottom)
            ctx.save()
            ctx.clip_preserve()
            grain(ctx, x - 11, top, 22, bottom - top, WOOD, rng, lines=3, vertical=True)
            ctx.restore()
            outline(ctx, 2.5)
        x += spacing


def barn(ctx, rng, left, base, width, height):
    """A red barn with white trim, a hay loft and cross-braced doors."""
    wall_top = base - height * 0.55
    peak = base - height
    eave = width * 0.08
    # walls
    ctx.move_to(left, base)
    ctx.line_to(left, wall_top)
    ctx.line_to(left + width / 2, peak + height * 0.1)
    ctx.line_to(left + width, wall_top)
    ctx.line_to(left + width, base)
    ctx.close_path()
    lit_fill(ctx, BARN_RED, left, peak, left + width, base)
    ctx.save()
    ctx.clip_preserve()
    ctx.new_path()
    for bx in range(int(left) + 30, int(left + width), 34):  # board seams
        ctx.move_to(bx, peak)
        ctx.line_to(bx, base)
    ctx.set_source_rgba(*shade(BARN_RED, 0.6), 0.6)
    ctx.set_line_width(2)
    ctx.stroke()
    ctx.restore()
    outline(ctx, 3.5)
    # roof
    ctx.move_to(left - eave, wall_top + eave * 0.7)
    ctx.line_to(left + width / 2, peak)
    ctx.line_to(left + width + eave, wall_top + eave * 0.7)
    ctx.line_to(left + width + eave - 4, wall_top + eave * 0.7 + 26)
    ctx.line_to(left + width / 2, peak + 30)
    ctx.line_to(left - eave + 4, wall_top + eave * 0.7 + 26)
    ctx.close_path()
    lit_fill(ctx, ROOF, left, peak, left + width, wall_top)
    outline(ctx, 3.5)
    # loft window
    lx, ly, lw, lh = left + width / 2 - 45, peak + height * 0.2, 90, 80
    rounded_rect(ctx, lx, ly, lw, lh, 6)
    ctx.set_source_rgb(*TRIM)
    ctx.fill_preserve()
    outline(ctx, 3)
    rounded_rect(ctx, lx + 10, ly + 10, lw - 20, lh - 20, 4)
    ctx.set_source_rgb(0.3, 0.18, 0.1)
    ctx.fill()
    for i in range(5):  # hay in the loft
        ellipse(ctx, lx + 22 + i * 12, ly + lh - 22, 14, 10)
    ctx.set_source_rgb(*STRAW)
    ctx.fill()
    # doors
    dw, dh = width * 0.46, height * 0.42
    dx, dy = left + width / 2 - dw / 2, base - dh
    for half in (0, 1):
        hx = dx + half * dw / 2
        ctx.rectangle(hx, dy, dw / 2, dh)
        ctx.set_source_rgb(*shade(BARN_RED, 0.9))
        ctx.fill_preserve()
        outline(ctx, 3)
        inset = 9
        ctx.rectangle(hx + inset, dy + inset, dw / 2 - 2 * inset, dh - 2 * inset)
        ctx.move_to(hx + inset, dy + inset)
        ctx.line_to(hx + dw / 2 - inset, dy + dh - inset)
        ctx.move_to(hx + dw / 2 - inset, dy + inset)
        ctx.line_to(hx + inset, dy + dh - inset)
        ctx.set_source_rgb(*OUTLINE)
        ctx.set_line_width(13)
        ctx.stroke_preserve()
        ctx.set_source_rgb(*TRIM)
        ctx.set_line_width(8)
        ctx.stroke()
    # trim on the corners
    for cx in (left, left + width - 12):
        ctx.rectangle(cx, wall_top + 8, 12, base - wall_top - 8)
        ctx.set_source_rgb(*TRIM)
        ctx.fill_preserve()
        outline(ctx, 2.5)
    shine(ctx, left + width * 0.22, peak + height * 0.5, width * 0.14, height * 0.08, 0.25)


def coop(ctx, rng, left, base, width, height):
    """A small wooden hen house on legs, with a ramp and a round door."""
    body_top = base - height * 0.8
    floor = base - height * 0.22
    for lx in (left + 14, left + width - 26):
        ctx.rectangle(lx, floor - 4, 12, base - floor + 4)
        ctx.set_source_rgb(*WOOD_DARK)
        ctx.fill_preserve()
        outline(ctx, 2.5)
    plank(ctx, left, body_top, width, floor - body_top, rng, colour=(0.86, 0.72, 0.45),
          radius=6, vertical_grain=True)
    ctx.move_to(left - 22, body_top + 10)
    ctx.line_to(left + width / 2, base - height)
    ctx.line_to(left + width + 22, body_top + 10)
    ctx.close_path()
    lit_fill(ctx, BARN_RED, left, base - height, left + width, body_top)
    outline(ctx, 3.5)
    dx, dy = left + width * 0.62, floor - 40
    ctx.move_to(dx - 24, floor - 6)
    ctx.line_to(dx - 24, dy)
    ctx.arc(dx, dy, 24, math.pi, 0)
    ctx.line_to(dx + 24, floor - 6)
    ctx.close_path()
    ctx.set_source_rgb(0.25, 0.15, 0.08)
    ctx.fill_preserve()
    outline(ctx, 3)
    # ramp
    ctx.move_to(dx - 20, floor - 4)
    ctx.line_to(dx + 20, floor - 4)
    ctx.line_to(dx + 70, base + 4)
    ctx.line_to(dx + 34, base + 4)
    ctx.close_path()
    lit_fill(ctx, WOOD, dx - 20, floor, dx + 70, base)
    outline(ctx, 2.5)
    # window with a hen peeking out is too small to read: a round vent instead
    ctx.arc(left + width * 0.27, body_top + 34, 14, 0, 2 * math.pi)
    ctx.set_source_rgb(0.25, 0.15, 0.08)
    ctx.fill_preserve()
    outline(ctx, 2.5)


def hay_bale(ctx, rng, x, y, w, h):
    rounded_rect(ctx, x, y, w, h, h * 0.18)
    lit_fill(ctx, STRAW, x, y, x + w * 0.4, y + h)
    ctx.save()
    ctx.clip_preserve()
    ctx.new_path()
    for _ in range(int(w * h / 60)):
        sx, sy = rng.uniform(x, x + w), rng.uniform(y, y + h)
        a = rng.uniform(-0.4, 0.4)
        ctx.move_to(sx, sy)
        ctx.line_to(sx + 14 * math.cos(a), sy + 14 * math.sin(a))
    ctx.set_source_rgba(*shade(STRAW, 0.7), 0.55)
    ctx.set_line_width(1.6)
    ctx.stroke()
    for bx in (x + w * 0.28, x + w * 0.72):  # twine
        ctx.rectangle(bx - 4, y, 8, h)
    ctx.set_source_rgb(0.7, 0.25, 0.18)
    ctx.fill()
    ctx.restore()
    outline(ctx, 3)
    # straws poking out of the top
    for _ in range(10):
        sx = rng.uniform(x + 10, x + w - 10)
        ctx.move_to(sx, y + 3)
        ctx.line_to(sx + rng.uniform(-10, 10), y - rng.uniform(6, 14))
    ctx.set_source_rgb(*shade(STRAW, 0.8))
    ctx.set_line_width(2)
    ctx.stroke()


def flower(ctx, x, y, r, petal):
    for i in range(5):
        a = i * 2 * math.pi / 5
        ctx.new_sub_path()
        ctx.arc(x + math.cos(a) * r, y + math.sin(a) * r, r * 0.75, 0, 2 * math.pi)
    ctx.set_source_rgb(*petal)
    ctx.fill_preserve()
    outline(ctx, 1.6)
    ctx.arc(x, y, r * 0.6, 0, 2 * math.pi)
    ctx.set_source_rgb(1, 0.82, 0.2)
    ctx.fill_preserve()
    outline(ctx, 1.4)


def egg_basket(ctx, x, y, w, eggs):
    """A wicker basket with eggs of the given colours, base centred at (x, y)."""
    h = w * 0.42
    for i, colour in enumerate(eggs):
        ex = x - w * 0.32 + i * w * 0.64 / max(1, len(eggs) - 1)
        ey = y - h - w * 0.1 + (8 if i % 2 else 0)
        egg_path(ctx, ex, ey, w * 0.1, w * 0.13, (i - len(eggs) / 2) * 0.12)
        lit_fill(ctx, colour, ex - w * 0.1, ey - w * 0.13, ex + w * 0.1, ey + w * 0.13)
        outline(ctx, 2.5)
        shine(ctx, ex - w * 0.035, ey - w * 0.06, w * 0.03, w * 0.045, 0.7)
    ctx.move_to(x - w / 2, y - h)
    ctx.line_to(x + w / 2, y - h)
    ctx.line_to(x + w * 0.4, y)
    ctx.line_to(x - w * 0.4, y)
    ctx.close_path()
    lit_fill(ctx, (0.8, 0.58, 0.3), x - w / 2, y - h, x + w / 2, y)
    ctx.save()
    ctx.clip_preserve()
    ctx.new_path()
    for i in range(1, 4):
        ctx.move_to(x - w / 2, y - h + i * h / 4)
        ctx.line_to(x + w / 2, y - h + i * h / 4)
    ctx.set_source_rgba(*OUTLINE, 0.5)
    ctx.set_line_width(2)
    ctx.stroke()
    ctx.restore()
    outline(ctx, 3)
    rounded_rect(ctx, x - w / 2 - 6, y - h - 8, w + 12, 16, 8)
    lit_fill(ctx, (0.85, 0.62, 0.32), x - w / 2, y - h - 8, x + w / 2, y - h + 8)
    outline(ctx, 3)
