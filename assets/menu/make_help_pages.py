"""The six help pages (over1..6.png): paper cards pinned over the chalkboard, each with a
heading, a small picture and a few lines in big letters (shown at half size on screen)."""
import math
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[1]))  # assets/, for standalone runs

import cairo

from lib.lettering import draw_text, fit_size, use_font
from lib.save import save_png
from lib.shapes import canvas, egg_path, ellipse, lit_fill, outline, rounded_rect, shade
from lib.style import OUTLINE, picture_size
from menu import help_art as art

WIDTH, HEIGHT = picture_size(8, 6)
PAPER = (0.99, 0.96, 0.87)
HEADING_TOP, HEADING_BOTTOM = (1.0, 0.85, 0.3), (0.96, 0.5, 0.1)
INK = OUTLINE
ACCENT = (0.8, 0.3, 0.05)
BODY_SIZE = 30          # capitals about 23 px: 11-12 px on screen
LINE_YS = (320, 364, 408, 450)
BAND = (92, 284)        # picture band, picture pixels from the top


def card(ctx, page, heading):
    rounded_rect(ctx, 9, 9, WIDTH - 14, HEIGHT - 14, 24)
    ctx.set_source_rgba(*OUTLINE, 0.35)
    ctx.fill()
    rounded_rect(ctx, 4, 4, WIDTH - 14, HEIGHT - 14, 24)
    gradient = cairo.LinearGradient(0, 0, WIDTH * 0.3, HEIGHT)
    gradient.add_color_stop_rgb(0, *shade(PAPER, 1.3))
    gradient.add_color_stop_rgb(1, *shade(PAPER, 0.94))
    ctx.set_source(gradient)
    ctx.fill_preserve()
    outline(ctx, 4)
    # a faint ruled band under the heading
    ctx.move_to(30, 82)
    ctx.line_to(WIDTH - 40, 82)
    ctx.set_source_rgba(*HEADING_BOTTOM, 0.5)
    ctx.set_line_width(3)
    ctx.stroke()
    size = fit_size(ctx, heading, 42, WIDTH - 190)
    draw_text(ctx, heading, WIDTH / 2 - 5, 46, size, fill=HEADING_TOP, fill_bottom=HEADING_BOTTOM,
              outline_width=6)
    # page number on a little egg in the top right corner
    egg_path(ctx, WIDTH - 58, 44, 22, 28)
    lit_fill(ctx, (0.99, 0.85, 0.21), WIDTH - 80, 16, WIDTH - 36, 72)
    outline(ctx, 3)
    draw_text(ctx, str(page), WIDTH - 58, 48, 28, fill=(1, 1, 0.95), outline_width=5, shadow=0)
    pushpin(ctx, 34, 30)


def pushpin(ctx, x, y):
    ellipse(ctx, x + 4, y + 6, 11, 6)
    ctx.set_source_rgba(*OUTLINE, 0.3)
    ctx.fill()
    ctx.arc(x, y, 11, 0, 2 * math.pi)
    lit_fill(ctx, (0.9, 0.22, 0.21), x - 11, y - 11, x + 11, y + 11)
    outline(ctx, 2.5)
    ctx.arc(x - 3, y - 4, 3.5, 0, 2 * math.pi)
    ctx.set_source_rgba(1, 1, 1, 0.8)
    ctx.fill()


def body(ctx, lines):
    """Lines of text; a piece between asterisks is in the accent colour."""
    for y, line in zip(LINE_YS, lines):
        pieces = line.split("*")
        size = fit_size(ctx, line.replace("*", ""), BODY_SIZE, WIDTH - 60)
        use_font(ctx, size)
        x = WIDTH / 2 - ctx.text_extents(line.replace("*", "")).x_advance / 2
        caps = -ctx.text_extents("H").y_bearing
        for i, piece in enumerate(pieces):
            ctx.move_to(x, y + caps / 2)
            ctx.set_source_rgb(*(ACCENT if i % 2 else INK))
            ctx.show_text(piece)
            x += ctx.text_extents(piece).x_advance


def chain(art_, ctx, colours, x, y, size, gap=0.0):
    """Eggs in a row touching each other, starting at x; returns the x after the last."""
    for colour in colours:
        if colour:
            art_.egg(ctx, colour, x + size * 0.4, y, size)
        x += size * 0.8 + gap
    return x


def page_aim(a, ctx):
    a.gun(ctx, 120, 220, 150)
    for i in range(7):  # the egg's way
        t = i / 6
        ctx.arc(190 + t * 200, 180 - t * 70, 5, 0, 2 * math.pi)
        ctx.set_source_rgba(*ACCENT, 0.8)
        ctx.fill()
    a.egg(ctx, "blue", 420, 105, 44)
    art.pointer(ctx, 450, 118, 34)
    art.mouse_device(ctx, 530, 200, 80)
    art.key_cap(ctx, 530, 144 + 120, "Ctrl", 34)
    return ["The gun follows the *mouse*.", "*Click* or press *Ctrl*",
            "to fire the loaded egg", "into the rolling chain."]


def page_match(a, ctx):
    y = 170
    x = chain(a, ctx, ["green", "red", "red"], 30, y, 50)
    a.egg(ctx, "red", x + 35, y - 50, 50)
    art.arrow(ctx, x + 5, y - 62, x + 12, y - 36, width=6)
    chain(a, ctx, ["", "yellow"], x, y, 50)
    art.arrow(ctx, 270, y, 330, y)
    for i, cx in enumerate((370, 420, 470)):
        art.chick(ctx, cx, y + 25, 52, hop=8 if i == 1 else 0)
    art.shell_half(ctx, 525, y + 12, 40)
    art.shell_half(ctx, 560, y + 16, 36, flip=True)
    for sx, sy in ((360, y - 40), (480, y - 50), (545, y - 20)):
        art.sparkle(ctx, sx, sy, 12)
    draw_text(ctx, "3 = 15    4 = 24    5 = 35", WIDTH / 2, 258, 30, fill=(1, 0.86, 0.3),
              fill_bottom=(0.97, 0.55, 0.12), outline_width=5)
    return ["*Three or more* eggs of one", "colour hatch into chicks.",
            "The more eggs in a run,", "the more *points* you get!"]


def page_combo(a, ctx):
    top, bottom = 135, 232
    x = chain(a, ctx, ["blue", "green", "green"], 40, top, 46)
    for i in range(3):
        art.chick(ctx, x + 23 + i * 37, top + 22, 36)
    x = chain(a, ctx, ["green", "yellow", "yellow"], x + 124, top, 46)
    art.arrow(ctx, 418, top, 372, top, width=6)
    x = chain(a, ctx, ["blue", "green", "green", "green"], 40, bottom, 46)
    chain(a, ctx, ["yellow", "yellow"], x, bottom, 46)
    for sx, sy in ((80, bottom - 38), (150, bottom - 44), (210, bottom - 36)):
        art.sparkle(ctx, sx + 40, sy, 11)
    draw_text(ctx, "Combo!", 520, bottom - 6, 38, fill=HEADING_TOP, fill_bottom=HEADING_BOTTOM,
              outline_width=6)
    return ["When a run hatches, the", "chain rolls back to *close the gap*.",
            "If equal colours meet there,", "*they hatch again*!"]


def page_bonus(a, ctx):
    kinds = [("bomb", "Bomb"), ("50", "+50"), ("stop", "Stop"), ("gun", "Reload")]
    for i, (kind, label) in enumerate(kinds):
        cx = 95 + i * 150
        a.egg(ctx, kind, cx, 160, 82)
        draw_text(ctx, label, cx, 244, 28, fill=(1, 0.93, 0.75), outline_width=5)
    return ["*Shoot* a bonus egg to take it:", "the *bomb* blasts nearby eggs,",
            "*stop* freezes the chain and", "*lightning* reloads fast."]


def page_lives(a, ctx):
    ctx.rectangle(20, 196, 250, 42)  # a stretch of the track, rolling towards the snake
    ctx.set_source_rgb(0.86, 0.62, 0.36)
    ctx.fill_preserve()
    outline(ctx, 3)
    chain(a, ctx, ["red", "yellow", "blue", "blue"], 40, 214, 44)
    art.arrow(ctx, 210, 160, 262, 160, width=6)
    art.snake(ctx, 340, 200, 110)
    for i, lost in enumerate((False, False, True)):
        art.drawn_life(ctx, 470 + i * 52, 150, 44, lost) if lost else a.life(ctx, 470 + i * 52, 150, 44)
    draw_text(ctx, "-1", 574, 210, 34, fill=(1, 0.45, 0.35), outline_width=5)
    return ["An egg that reaches the snake", "costs *one of three lives*.",
            "*Clear the chain* to win a level:", "next come more eggs and colours."]


def page_keys(a, ctx):
    rows = [(["mouse"], "Aim and fire"), (["Ctrl"], "Fire"), (["Space", "P", "Pause"], "Pause"),
            (["Esc"], "Leave the game"), (["F12"], "Boss key: hides the game"),
            (["Alt", "+", "Enter"], "Full screen or window")]
    action_x = 296
    for i, (keys, action) in enumerate(rows):
        y = 124 + i * 63
        x = 32
        for key in keys:
            if key == "mouse":
                art.mouse_device(ctx, x + 22, y, 52)
            elif key == "+":
                draw_text(ctx, "+", x + 10, y, 30, fill=INK, outline=None, shadow=0)
                x += 20
            else:
                width = art.key_cap(ctx, x, y, key, 30, measure_only=True)
                art.key_cap(ctx, x + width / 2, y, key, 30)
                x += width + 8
        size = fit_size(ctx, action, BODY_SIZE, WIDTH - action_x - 26)
        draw_text(ctx, action, action_x, y, size, fill=INK, outline=None, shadow=0, align="left")
    return []


PAGES = [("Aim and fire", page_aim), ("Match three", page_match), ("Chain reactions", page_combo),
         ("Bonus eggs", page_bonus), ("Three lives", page_lives), ("Keys", page_keys)]


def draw_page(number, out_dir):
    heading, picture = PAGES[number - 1]
    surface, ctx = canvas(WIDTH, HEIGHT)
    card(ctx, number, heading)
    lines = picture(art.Art(out_dir), ctx)
    body(ctx, lines)
    return surface


def build(out_dir: Path) -> None:
    for number in range(1, len(PAGES) + 1):
        save_png(draw_page(number, out_dir), out_dir / f"data/over{number}.png")


if __name__ == "__main__":
    build(Path(sys.argv[1]))
