"""The play field's ground (data/gameground.jpg, 1600 x 1200): a sunny hen yard seen from above,
fenced along the top.

A trodden earth yard where the track lies (world x -11.6..7.6, y -8.8..8.8), framed by grass;
everything the game draws over it (track, conveyor, gun and rooster, snake, mouse, side panel)
sits on calm ground, and the few details (pebbles, grains, hen tracks, flowers) keep to the
open margins.
"""
import math
import random
import sys
from pathlib import Path

if __name__ == "__main__":
    sys.path.insert(0, str(Path(__file__).resolve().parents[1]))

import cairo
import numpy as np
from PIL import Image

from lib.cartoon import (array_to_surface, blur, canvas, ellipse_path, lighten, lit_gradient,
                         smooth_closed_path, smoothstep, surface_to_array, warm_dark)
from lib.save import save_jpeg
from lib.style import EARTH, GRASS, GRASS_DARK, OUTLINE, STRAW
from menu.yard import fence

WIDTH, HEIGHT = 1600, 1200


def world(x, y):
    return (x + 16) * 50, (12 - y) * 50


def noise(rng, radius, shape=(HEIGHT, WIDTH)):
    """Smooth noise of about the given feature radius, mean 0 and deviation 1: made at an
    eighth of the size and scaled up, which looks the same and costs nothing."""
    h, w = shape
    small = blur(rng.random((h // 8, w // 8)).astype(np.float32), max(1.0, radius / 8))
    field = np.asarray(Image.fromarray(small, "F").resize((w, h), Image.BICUBIC))
    return (field - field.mean()) / (field.std() + 1e-6)


def yard_outline(rng):
    """A rounded, slightly wavy outline of the earth yard around the track."""
    x0, y0 = world(-12.6, 9.8)
    x1, y1 = world(9.0, -10.2)
    points = []
    steps = 36
    for i in range(steps):
        a = 2 * math.pi * i / steps
        # a superellipse: nearly a rounded rectangle
        c, s = math.cos(a), math.sin(a)
        ex = math.copysign(abs(c) ** 0.35, c)
        ey = math.copysign(abs(s) ** 0.35, s)
        wobble = 1 + 0.015 * math.sin(5 * a + 1.3) + 0.01 * math.sin(11 * a)
        points.append(((x0 + x1) / 2 + ex * (x1 - x0) / 2 * wobble,
                       (y0 + y1) / 2 + ey * (y1 - y0) / 2 * wobble))
    return points


def base_colours(rng, yard_mask):
    """Grass and earth with calm, broad mottling (no fine noise: it would fight the eggs)."""
    broad = noise(rng, 60)
    medium = noise(rng, 18)
    grass = np.array(GRASS, np.float32) * (1 + 0.02 * broad[..., None] + 0.012 * medium[..., None])
    earth = np.array(EARTH, np.float32) * (1 + 0.025 * broad[..., None] + 0.012 * medium[..., None])
    # a faint warm light from the top left over the whole field
    ys, xs = np.mgrid[0:HEIGHT, 0:WIDTH].astype(np.float32)
    light = 1.04 - 0.08 * (xs / WIDTH * 0.6 + ys / HEIGHT * 0.4)
    # trodden darker patches and drier, paler ones in the earth; lusher patches in the grass
    trodden = smoothstep(0.5, 1.6, noise(rng, 90))[..., None]
    dry = smoothstep(0.6, 1.7, noise(rng, 70))[..., None]
    earth = earth * (1 - 0.07 * trodden) + (1 - earth) * 0.08 * dry
    lush = smoothstep(0.4, 1.5, noise(rng, 80))[..., None]
    grass = grass * (1 - 0.06 * lush)
    mask = yard_mask[..., None]
    rgb = (grass * (1 - mask) + earth * mask) * light[..., None]
    return np.clip(rgb, 0, 1)


def grass_tuft(ctx, x, y, size, colour=GRASS_DARK):
    ctx.new_path()
    for dx, h, lean in ((-0.5, 0.8, -0.35), (0.0, 1.0, 0.05), (0.5, 0.75, 0.4)):
        bx = x + dx * size * 0.5
        ctx.move_to(bx - size * 0.12, y)
        ctx.line_to(bx + lean * size * 0.6, y - h * size)
        ctx.line_to(bx + size * 0.12, y)
        ctx.close_path()
    ctx.set_source_rgb(*colour)
    ctx.fill()


def flower(ctx, x, y, r, petal):
    for i in range(5):
        a = i * 2 * math.pi / 5
        ellipse_path(ctx, x + r * 0.9 * math.cos(a), y + r * 0.9 * math.sin(a), r * 0.65, r * 0.65)
    ctx.set_source_rgb(*petal)
    ctx.fill_preserve()
    ctx.set_source_rgb(*OUTLINE)
    ctx.set_line_width(1.5)
    ctx.stroke()
    ctx.arc(x, y, r * 0.5, 0, 2 * math.pi)
    ctx.set_source_rgb(1.0, 0.8, 0.2)
    ctx.fill_preserve()
    ctx.set_source_rgb(*OUTLINE)
    ctx.set_line_width(1.2)
    ctx.stroke()


def pebble(ctx, x, y, r, rng):
    ellipse_path(ctx, x, y, r, r * rng.uniform(0.6, 0.85), rng.uniform(0, math.pi))
    grey = rng.uniform(0.62, 0.75)
    colour = (grey, grey * 0.95, grey * 0.88)
    ctx.set_source(lit_gradient(colour, x - r, y - r, x + r, y + r, light=0.35))
    ctx.fill_preserve()
    ctx.set_source_rgba(*OUTLINE, 0.7)
    ctx.set_line_width(1.6)
    ctx.stroke()


def hen_track(ctx, x, y, angle):
    """A three-toed footprint pressed into the earth."""
    ctx.save()
    ctx.translate(x, y)
    ctx.rotate(angle)
    for a in (-0.55, 0.0, 0.55):
        ctx.move_to(0, 0)
        ctx.line_to(9 * math.sin(a), -9 * math.cos(a))
    ctx.move_to(0, 0)
    ctx.line_to(0, 4)
    ctx.set_source_rgba(*warm_dark(EARTH, 0.35), 0.5)
    ctx.set_line_width(2.2)
    ctx.stroke()
    ctx.restore()


def grain(ctx, x, y, rng):
    ellipse_path(ctx, x, y, 2.6, 1.8, rng.uniform(0, math.pi))
    ctx.set_source_rgb(*STRAW)
    ctx.fill_preserve()
    ctx.set_source_rgba(*OUTLINE, 0.6)
    ctx.set_line_width(0.8)
    ctx.stroke()


def straw(ctx, x, y, rng):
    a = rng.uniform(0, math.pi)
    length = rng.uniform(10, 18)
    ctx.move_to(x - math.cos(a) * length / 2, y - math.sin(a) * length / 2)
    ctx.line_to(x + math.cos(a) * length / 2, y + math.sin(a) * length / 2)
    ctx.set_source_rgba(*lighten(STRAW, 0.1), 0.9)
    ctx.set_line_width(2)
    ctx.stroke()


def in_calm_area(x, y):
    """Places where the game draws over the ground: keep details away."""
    wx, wy = x / 50 - 16, 12 - y / 50
    return ((-11.9 <= wx <= 7.9 and -9.1 <= wy <= 9.1) or wy >= 5.0 or wx >= 11.6
            or (wx <= -9.0 and wy <= -5.5) or (wx >= 6.0 and wy <= -3.5))


def details(ctx, rng):
    # grass tufts along the yard's edge and over the grass
    for _ in range(1500):
        x, y = rng.uniform(0, WIDTH), rng.uniform(0, HEIGHT)
        if not in_calm_area(x, y) or rng.random() < 0.08:
            grass_tuft(ctx, x, y, rng.uniform(7, 12),
                       GRASS_DARK if rng.random() < 0.8 else lighten(GRASS, 0.15))
    for _ in range(40):
        x, y = rng.uniform(0, WIDTH), rng.uniform(0, HEIGHT)
        if not in_calm_area(x, y):
            flower(ctx, x, y, rng.uniform(3.5, 5),
                   rng.choice([(1, 1, 1), (1, 0.9, 0.3), (0.95, 0.6, 0.75), (0.7, 0.6, 0.95)]))
    # pebbles, grains, straw and hen tracks in the yard, where the pipes leave the earth bare
    for _ in range(140):
        x, y = world(rng.uniform(-11.5, 7.5), rng.uniform(-8.6, 5.0))
        kind = rng.random()
        if kind < 0.2:
            pebble(ctx, x, y, rng.uniform(3, 6), rng)
        elif kind < 0.55:
            grain(ctx, x, y, rng)
        elif kind < 0.8:
            straw(ctx, x, y, rng)
        else:
            hen_track(ctx, x, y, rng.uniform(-0.5, 0.5))


def ground():
    rng = np.random.default_rng(11)
    pyrng = random.Random(11)
    surface, ctx = canvas(WIDTH, HEIGHT)
    smooth_closed_path(ctx, yard_outline(pyrng), 0.5)
    ctx.set_source_rgb(1, 1, 1)
    ctx.fill()
    yard = blur(surface_to_array(surface)[:, :, 3], 6.0)
    rgb = base_colours(rng, yard)
    # a darker, trodden rim where earth meets grass
    rim = np.clip(1 - np.abs(yard - 0.5) * 4, 0, 1)
    rgb = rgb * (1 - 0.12 * rim[..., None])
    picture = np.concatenate([rgb, np.ones((HEIGHT, WIDTH, 1), np.float32)], axis=2)
    surface = array_to_surface(picture)
    ctx = cairo.Context(surface)
    ctx.set_line_cap(cairo.LINE_CAP_ROUND)
    ctx.set_line_join(cairo.LINE_JOIN_ROUND)
    details(ctx, pyrng)
    # the yard's back fence along the top edge, behind the hens on the belt
    fence(ctx, random.Random(5), 0, WIDTH, 14, 92, spacing=150)
    return surface


def build(out_dir: Path) -> None:
    save_jpeg(ground(), Path(out_dir) / "data" / "gameground.jpg")


if __name__ == "__main__":
    build(Path(sys.argv[1] if len(sys.argv) > 1 else "/tmp/play_out"))
