"""Small pictures for the help pages. Eggs, the gun and the life icon come from the play
pictures already built in the game folder; when they are missing (a standalone run) a drawn
stand-in takes their place, so the pages always build."""
import math
from pathlib import Path

import cairo

from lib.lettering import draw_text, text_width, use_font
from lib.shapes import egg_path, ellipse, lit_fill, outline, rounded_rect, shade, shine
from lib.style import EGG_COLOURS, OUTLINE, STRAW

EGG_OFFSET = 0.35 * 50  # an egg picture's egg sits this far right of and below its centre
CHICK = (1.0, 0.86, 0.3)


class Art:
    def __init__(self, out_dir: Path):
        self.data = Path(out_dir) / "data"
        self.cache = {}

    def picture(self, name):
        """A built picture as a cairo surface, or None."""
        if name not in self.cache:
            path = self.data / name
            try:
                self.cache[name] = cairo.ImageSurface.create_from_png(str(path))
            except (cairo.Error, OSError):
                self.cache[name] = None
        return self.cache[name]

    def stamp(self, ctx, surface, cx, cy, scale):
        ctx.save()
        ctx.translate(cx, cy)
        ctx.scale(scale, scale)
        ctx.set_source_surface(surface, -surface.get_width() / 2, -surface.get_height() / 2)
        ctx.get_source().set_filter(cairo.FILTER_GOOD)
        ctx.paint()
        ctx.restore()

    def egg(self, ctx, colour, cx, cy, height, frame=1):
        """An egg of a colour folder ("red" ... "mult", "bomb", "50", "stop", "gun") whose
        egg is centred at (cx, cy) and about height pixels tall."""
        built = self.picture(f"eggs/{colour}/{frame}.png")
        if built is not None:
            scale = height / 46.0  # the built egg is about 0.92 world units tall
            self.stamp(ctx, built, cx - EGG_OFFSET * scale, cy - EGG_OFFSET * scale, scale)
            return
        drawn_egg(ctx, colour, cx, cy, height)

    def gun(self, ctx, cx, cy, size):
        built = self.picture("gun.png")
        if built is not None:
            self.stamp(ctx, built, cx, cy, size / built.get_width())
            return
        drawn_gun(ctx, cx, cy, size)

    def life(self, ctx, cx, cy, size, lost=False):
        built = self.picture("life.png")
        if built is not None and not lost:
            self.stamp(ctx, built, cx, cy, size / built.get_width())
            return
        drawn_life(ctx, cx, cy, size, lost)


def drawn_egg(ctx, colour, cx, cy, height):
    rx, ry = height * 0.38, height * 0.5
    bonus = {"bomb": (0.25, 0.25, 0.28), "50": (1.0, 0.8, 0.2), "stop": (0.6, 0.85, 1.0),
             "gun": (0.98, 0.55, 0.1)}
    if colour in bonus:
        fill = bonus[colour]
    elif colour == "mult":
        fill = (0.9, 0.5, 0.7)
    else:
        fill = EGG_COLOURS[colour][0]
    egg_path(ctx, cx, cy, rx, ry)
    lit_fill(ctx, fill, cx - rx, cy - ry, cx + rx, cy + ry)
    outline(ctx, max(2.0, height * 0.06))
    shine(ctx, cx - rx * 0.35, cy - ry * 0.45, rx * 0.25, ry * 0.3, 0.8)
    mark = {"bomb": bomb_mark, "50": fifty_mark, "stop": stop_mark, "gun": lightning_mark}
    if colour in mark:
        mark[colour](ctx, cx, cy + ry * 0.1, height * 0.5)


def bomb_mark(ctx, x, y, s):
    ctx.move_to(x, y - s * 0.9)
    ctx.curve_to(x + s * 0.2, y - s * 1.3, x + s * 0.5, y - s * 1.2, x + s * 0.6, y - s * 1.45)
    ctx.set_source_rgb(*OUTLINE)
    ctx.set_line_width(max(2, s * 0.1))
    ctx.stroke()
    ctx.arc(x + s * 0.62, y - s * 1.5, s * 0.14, 0, 2 * math.pi)
    ctx.set_source_rgb(1, 0.75, 0.2)
    ctx.fill()


def fifty_mark(ctx, x, y, s):
    draw_text(ctx, "50", x, y, s * 0.8, fill=(1, 1, 0.9), outline_width=s * 0.12, shadow=0)


def stop_mark(ctx, x, y, s):
    for i in range(3):
        a = i * math.pi / 3
        ctx.move_to(x - math.cos(a) * s * 0.45, y - math.sin(a) * s * 0.45)
        ctx.line_to(x + math.cos(a) * s * 0.45, y + math.sin(a) * s * 0.45)
    ctx.set_source_rgb(1, 1, 1)
    ctx.set_line_width(max(2, s * 0.12))
    ctx.stroke()


def lightning_mark(ctx, x, y, s):
    ctx.move_to(x + s * 0.1, y - s * 0.6)
    ctx.line_to(x - s * 0.3, y + s * 0.05)
    ctx.line_to(x, y + s * 0.05)
    ctx.line_to(x - s * 0.12, y + s * 0.6)
    ctx.line_to(x + s * 0.32, y - s * 0.1)
    ctx.line_to(x + s * 0.02, y - s * 0.1)
    ctx.close_path()
    ctx.set_source_rgb(1, 0.95, 0.4)
    ctx.fill_preserve()
    outline(ctx, max(1.5, s * 0.06))


def drawn_gun(ctx, cx, cy, size):
    """A little cannon on a wheel, barrel up and to the right."""
    ctx.save()
    ctx.translate(cx, cy)
    ctx.rotate(-math.pi / 4)
    rounded_rect(ctx, -size * 0.15, -size * 0.16, size * 0.55, size * 0.32, size * 0.08)
    lit_fill(ctx, (0.55, 0.58, 0.62), -size * 0.15, -size * 0.16, size * 0.4, size * 0.16)
    outline(ctx, 3)
    ctx.restore()
    ctx.arc(cx - size * 0.05, cy + size * 0.12, size * 0.16, 0, 2 * math.pi)
    lit_fill(ctx, (0.71, 0.47, 0.26), cx - size * 0.2, cy, cx + size * 0.1, cy + size * 0.3)
    outline(ctx, 3)


def drawn_life(ctx, cx, cy, size, lost=False):
    r = size * 0.5
    ctx.move_to(cx, cy + r * 0.85)
    ctx.curve_to(cx - r * 1.3, cy - r * 0.1, cx - r * 0.6, cy - r * 1.1, cx, cy - r * 0.4)
    ctx.curve_to(cx + r * 0.6, cy - r * 1.1, cx + r * 1.3, cy - r * 0.1, cx, cy + r * 0.85)
    ctx.close_path()
    colour = (0.75, 0.72, 0.68) if lost else (0.92, 0.25, 0.3)
    lit_fill(ctx, colour, cx - r, cy - r, cx + r, cy + r)
    outline(ctx, 3)
    if not lost:
        shine(ctx, cx - r * 0.4, cy - r * 0.35, r * 0.2, r * 0.14, 0.8)


def chick(ctx, x, y, size, facing=1, hop=0.0):
    """A fluffy chick standing at (x, y)."""
    s = size / 40.0
    ctx.save()
    ctx.translate(x, y - hop)
    ctx.scale(facing * s, s)
    for lx in (-5, 5):
        ctx.move_to(lx, -8)
        ctx.line_to(lx, 0)
        ctx.line_to(lx + 5, 0)
    ctx.set_source_rgb(0.95, 0.55, 0.1)
    ctx.set_line_width(3)
    ctx.stroke()
    ellipse(ctx, 0, -20, 17, 15)
    lit_fill(ctx, CHICK, -17, -35, 17, -5)
    outline(ctx, 2.5 / s)
    ctx.arc(6, -34, 10, 0, 2 * math.pi)
    lit_fill(ctx, CHICK, -4, -44, 16, -24)
    outline(ctx, 2.5 / s)
    ctx.move_to(15, -36)
    ctx.line_to(23, -33)
    ctx.line_to(15, -30)
    ctx.close_path()
    ctx.set_source_rgb(0.98, 0.6, 0.1)
    ctx.fill_preserve()
    outline(ctx, 2 / s)
    ctx.arc(9, -36, 2.2, 0, 2 * math.pi)
    ctx.set_source_rgb(*OUTLINE)
    ctx.fill()
    ctx.move_to(-12, -22)
    ctx.curve_to(-6, -28, 4, -26, 6, -18)
    ctx.set_source_rgb(*shade(CHICK, 0.8))
    ctx.set_line_width(2.5)
    ctx.stroke()
    ctx.restore()


def shell_half(ctx, x, y, size, flip=False):
    """Half of a broken shell with a zigzag edge."""
    ctx.save()
    ctx.translate(x, y)
    if flip:
        ctx.scale(-1, 1)
    ctx.move_to(-size * 0.4, 0)
    ctx.curve_to(-size * 0.4, size * 0.4, size * 0.4, size * 0.4, size * 0.4, 0)
    for i in range(5):
        ctx.line_to(size * (0.4 - 0.16 * (i + 0.5)), -size * (0.12 if i % 2 == 0 else 0))
    ctx.close_path()
    lit_fill(ctx, (0.98, 0.95, 0.88), -size * 0.4, -size * 0.1, size * 0.4, size * 0.4)
    outline(ctx, 2.5)
    ctx.restore()


def snake(ctx, x, y, size, mouth_open=True):
    """A green snake's head and coils, mouth to the left, sitting at (x, y)."""
    green = (0.42, 0.72, 0.25)
    s = size / 100.0
    ctx.save()
    ctx.translate(x, y)
    ctx.scale(s, s)
    ellipse(ctx, 10, 30, 50, 22)
    lit_fill(ctx, green, -40, 8, 60, 52)
    outline(ctx, 3 / s)
    ellipse(ctx, 6, 12, 38, 17)
    lit_fill(ctx, shade(green, 1.1), -32, -5, 44, 29)
    outline(ctx, 3 / s)
    # head
    ctx.move_to(-10, -10)
    ctx.curve_to(-10, -60, 50, -60, 42, -20)
    ctx.curve_to(38, 0, 10, 6, -10, -10)
    ctx.close_path()
    lit_fill(ctx, green, -10, -55, 42, 5)
    outline(ctx, 3 / s)
    if mouth_open:
        ctx.move_to(-8, -28)
        ctx.line_to(-40, -46)
        ctx.curve_to(-30, -20, -30, -12, -40, -4)
        ctx.line_to(-8, -16)
        ctx.close_path()
        ctx.set_source_rgb(0.75, 0.2, 0.2)
        ctx.fill_preserve()
        outline(ctx, 3 / s)
        ctx.move_to(-12, -33)
        ctx.curve_to(-30, -60, 20, -70, 30, -40)
        ctx.line_to(-12, -33)
        ctx.close_path()
        lit_fill(ctx, green, -30, -70, 30, -33)
        outline(ctx, 3 / s)
    for ex in (8, 22):
        ctx.arc(ex, -45, 8, 0, 2 * math.pi)
        ctx.set_source_rgb(1, 1, 1)
        ctx.fill_preserve()
        outline(ctx, 2.5 / s)
        ctx.arc(ex - 2, -45, 3.5, 0, 2 * math.pi)
        ctx.set_source_rgb(*OUTLINE)
        ctx.fill()
    ctx.restore()


def key_cap(ctx, x, y, label, size=30, measure_only=False):
    """A keyboard key with its label, centred at (x, y). Returns its width."""
    width = max(text_width(ctx, label, size * 0.62) + size * 0.7, size * 1.3)
    if measure_only:
        return width
    height = size * 1.35
    rounded_rect(ctx, x - width / 2, y - height / 2 + 4, width, height, size * 0.25)
    ctx.set_source_rgb(*shade(STRAW, 0.55))
    ctx.fill_preserve()
    outline(ctx, 3)
    rounded_rect(ctx, x - width / 2, y - height / 2, width, height - 4, size * 0.25)
    ctx.set_source(cairo_vertical(y - height / 2, y + height / 2, (1, 0.99, 0.95), (0.9, 0.86, 0.76)))
    ctx.fill_preserve()
    outline(ctx, 3)
    use_font(ctx, size * 0.62)
    extents = ctx.text_extents(label)
    ctx.move_to(x - extents.x_advance / 2, y - 2 + (-ctx.text_extents("H").y_bearing) / 2)
    ctx.set_source_rgb(*OUTLINE)
    ctx.show_text(label)
    return width


def cairo_vertical(y0, y1, top, bottom):
    gradient = cairo.LinearGradient(0, y0, 0, y1)
    gradient.add_color_stop_rgb(0, *top)
    gradient.add_color_stop_rgb(1, *bottom)
    return gradient


def mouse_device(ctx, x, y, size):
    w, h = size * 0.62, size
    rounded_rect(ctx, x - w / 2, y - h / 2, w, h, w * 0.48)
    lit_fill(ctx, (0.96, 0.95, 0.92), x - w / 2, y - h / 2, x + w / 2, y + h / 2)
    outline(ctx, 3)
    ctx.move_to(x, y - h / 2)
    ctx.line_to(x, y - h * 0.1)
    ctx.move_to(x - w / 2, y - h * 0.1)
    ctx.line_to(x + w / 2, y - h * 0.1)
    ctx.set_source_rgb(*OUTLINE)
    ctx.set_line_width(2.5)
    ctx.stroke()
    # the left button pressed
    ctx.move_to(x - w / 2 + 2, y - h * 0.12)
    ctx.line_to(x - w / 2 + 2, y - h / 2 + w * 0.45)
    ctx.arc(x - w / 2 + w * 0.48, y - h / 2 + w * 0.48, w * 0.46, math.pi, 1.5 * math.pi)
    ctx.line_to(x - 2, y - h * 0.12)
    ctx.close_path()
    ctx.set_source_rgba(0.98, 0.6, 0.15, 0.85)
    ctx.fill()


def pointer(ctx, x, y, size):
    """An arrow cursor with its tip at (x, y)."""
    s = size / 30.0
    ctx.move_to(x, y)
    for px, py in ((0, 24), (6, 18), (11, 29), (15, 27), (10, 16), (18, 16)):
        ctx.line_to(x + px * s, y + py * s)
    ctx.close_path()
    ctx.set_source_rgb(1, 1, 1)
    ctx.fill_preserve()
    outline(ctx, 2.5)


def arrow(ctx, x0, y0, x1, y1, colour=(0.95, 0.55, 0.1), width=8):
    angle = math.atan2(y1 - y0, x1 - x0)
    head = width * 2.2
    bx, by = x1 - math.cos(angle) * head, y1 - math.sin(angle) * head
    nx, ny = -math.sin(angle), math.cos(angle)
    ctx.move_to(x0 + nx * width / 2, y0 + ny * width / 2)
    ctx.line_to(bx + nx * width / 2, by + ny * width / 2)
    ctx.line_to(bx + nx * width * 1.3, by + ny * width * 1.3)
    ctx.line_to(x1, y1)
    ctx.line_to(bx - nx * width * 1.3, by - ny * width * 1.3)
    ctx.line_to(bx - nx * width / 2, by - ny * width / 2)
    ctx.line_to(x0 - nx * width / 2, y0 - ny * width / 2)
    ctx.close_path()
    ctx.set_source_rgb(*colour)
    ctx.fill_preserve()
    outline(ctx, 2.5)


def sparkle(ctx, x, y, size, colour=(1, 0.85, 0.2)):
    ctx.move_to(x, y - size)
    for i in range(1, 8):
        a = i * math.pi / 4
        r = size if i % 2 == 0 else size * 0.35
        ctx.line_to(x + math.sin(a) * r, y - math.cos(a) * r)
    ctx.close_path()
    ctx.set_source_rgb(*colour)
    ctx.fill_preserve()
    outline(ctx, 2)
