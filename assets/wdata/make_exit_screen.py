"""The exit screen shown after the player confirms quitting: wdata/config.ini, the farewell
picture and the button pictures it names, and the game folder's two link files.

config.ini layout (pixels of the 800 x 600 screen, y down, numbers split by single spaces):
button count, background, per link button five lines (hover rectangle, normal rectangle,
normal picture, hover picture, file to open), for the exit button six lines (hover, normal
and disabled rectangles, normal, hover and disabled pictures), then the countdown's place,
start value, colour, "TRUE" and its text size."""
import math
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[1]))  # assets/, for standalone runs

import cairo

from lib.lettering import draw_text, fit_size
from lib.save import save_png
from lib.shapes import canvas, ellipse, outline, rounded_rect, seeded, shade
from lib.style import WOOD
from menu import yard
from menu.hen import HEN_BROWN, HEN_WHITE, hen
from menu.help_art import chick
from menu.make_menu_items import LIT_WOOD, TEXT_LIT_BOTTOM, TEXT_LIT_TOP, TEXT_PLAIN
from menu.title import title
from menu.wood import plank

MORE_GAMES_URL = "https://coopward.example.org/more-games"
PLAY_URL = "https://coopward.example.org/play"

# Button rectangles on the 800 x 600 screen: x, y, width, height (pictures are drawn at 2x).
LINK_RECT = (140, 470, 240, 72)
EXIT_RECT = (420, 470, 240, 72)
# The disabled exit sign leaves a round window for the countdown digit, at this point of the
# sign's picture (2x); the game prints the digit's advance box from CountdownX and centres
# its capitals 5 pixels above CountdownY.
COUNTDOWN_WINDOW = (392, 72)
COUNTDOWN_SIZE = 12          # text scale 0.72: capitals about 25 screen pixels tall
COUNTDOWN_ADVANCE = 1.1 * COUNTDOWN_SIZE * 0.06 * 25   # screen pixels
COUNTDOWN_START = 5
COUNTDOWN_COLOUR = (150, 36, 18)
GREY_WOOD = (0.6, 0.56, 0.5)


def countdown_place():
    x = EXIT_RECT[0] + COUNTDOWN_WINDOW[0] / 2 - COUNTDOWN_ADVANCE / 2
    y = EXIT_RECT[1] + COUNTDOWN_WINDOW[1] / 2 + 5
    return round(x), round(y)


def config_text():
    def rect(r):
        return " ".join(str(v) for v in r)
    lines = ["2", r"wdata\exit_bg.png",
             rect(LINK_RECT), rect(LINK_RECT), r"wdata\moregames.png", r"wdata\moregames_hover.png",
             "moregames.url",
             rect(EXIT_RECT), rect(EXIT_RECT), rect(EXIT_RECT),
             r"wdata\exit.png", r"wdata\exit_hover.png", r"wdata\exit_disabled.png",
             "%d %d" % countdown_place(), str(COUNTDOWN_START), "%d %d %d" % COUNTDOWN_COLOUR,
             "TRUE", str(COUNTDOWN_SIZE)]
    return "\n".join(lines) + "\n"


def internet_shortcut(url):
    return f"[InternetShortcut]\nURL={url}\n"


def sign(word, state):
    """A button sign at twice its screen size; state: "normal", "hover" or "disabled"."""
    width, height = EXIT_RECT[2] * 2, EXIT_RECT[3] * 2
    surface, ctx = canvas(width, height)
    rng = seeded(word)
    if state == "hover":
        rounded_rect(ctx, 1, 1, width - 2, height - 2, 30)
        ctx.set_source_rgba(1.0, 0.9, 0.35, 0.55)
        ctx.fill()
        plank(ctx, 7, 7, width - 14, height - 14, rng, colour=LIT_WOOD, radius=24)
        size = fit_size(ctx, word, 54, width - 70)
        draw_text(ctx, word, width / 2, height / 2, size, fill=TEXT_LIT_TOP,
                  fill_bottom=TEXT_LIT_BOTTOM, outline_width=7)
    elif state == "normal":
        plank(ctx, 12, 12, width - 24, height - 24, rng, colour=WOOD, radius=22,
              nails=[(34, height / 2), (width - 34, height / 2)])
        size = fit_size(ctx, word, 50, width - 100)
        draw_text(ctx, word, width / 2, height / 2, size, fill=TEXT_PLAIN,
                  fill_bottom=shade(TEXT_PLAIN, 0.88), outline_width=6)
    else:
        plank(ctx, 12, 12, width - 24, height - 24, rng, colour=GREY_WOOD, radius=22,
              nails=[(34, height / 2)])
        wx, wy = COUNTDOWN_WINDOW
        ctx.arc(wx, wy, 46, 0, 2 * math.pi)
        gradient = cairo.RadialGradient(wx - 12, wy - 14, 4, wx, wy, 46)
        gradient.add_color_stop_rgb(0, 1.0, 0.99, 0.94)
        gradient.add_color_stop_rgb(1, 0.92, 0.86, 0.72)
        ctx.set_source(gradient)
        ctx.fill_preserve()
        outline(ctx, 4)
        size = fit_size(ctx, word + " in", 46, wx - 110)
        draw_text(ctx, word + " in", (wx - 46) / 2 + 14, height / 2, size,
                  fill=shade(TEXT_PLAIN, 0.9), outline_width=6)
    return surface


def sunset_sky(ctx, horizon):
    gradient = cairo.LinearGradient(0, 0, 0, horizon)
    gradient.add_color_stop_rgb(0, 0.42, 0.55, 0.9)
    gradient.add_color_stop_rgb(0.45, 0.98, 0.68, 0.55)
    gradient.add_color_stop_rgb(1, 1.0, 0.86, 0.5)
    ctx.rectangle(0, 0, yard.WIDTH, horizon)
    ctx.set_source(gradient)
    ctx.fill()


def background():
    surface, ctx = canvas(yard.WIDTH, yard.HEIGHT)
    rng = seeded("farewell")
    sunset_sky(ctx, 640)
    yard.sun(ctx, 1250, 560, 90)
    yard.cloud(ctx, 300, 420, 160)
    yard.cloud(ctx, 1450, 300, 140)
    yard.hills(ctx, rng)
    yard.grass(ctx, rng, top=600)
    yard.fence(ctx, rng, 0, 1600, 640, 760, skip=((20, 430),))
    yard.barn(ctx, rng, 40, 810, 380, 520)
    yard.hay_bale(ctx, rng, 1330, 780, 200, 110)
    hen(ctx, 640, 880, 150, facing=1, feathers=HEN_WHITE)
    hen(ctx, 1010, 880, 150, facing=-1, feathers=HEN_BROWN)
    for i, cx in enumerate((760, 820, 880)):
        chick(ctx, cx, 880, 64, facing=1 if i < 2 else -1, hop=10 if i == 1 else 0)
    # warm evening light over the whole yard
    ctx.rectangle(0, 0, yard.WIDTH, yard.HEIGHT)
    ctx.set_source_rgba(1.0, 0.6, 0.25, 0.12)
    ctx.fill()
    # the farewell banner
    plank(ctx, 330, 70, 940, 130, rng, colour=shade(WOOD, 1.05), radius=30,
          nails=[(360, 135), (1240, 135)])
    draw_text(ctx, "Thanks for playing", 800, 135, 76, fill=(1.0, 0.97, 0.86),
              fill_bottom=(1.0, 0.86, 0.6), outline_width=10)
    title(ctx, 800, 330, 190, "Coopward!")
    # a trodden patch under the buttons
    ellipse(ctx, 800, 1010, 620, 110)
    ctx.set_source_rgba(*shade(yard.EARTH, 1.0), 0.9)
    ctx.fill_preserve()
    outline(ctx, 3, shade(yard.EARTH, 0.6))
    return surface


def build(out_dir: Path) -> None:
    wdata = out_dir / "wdata"
    wdata.mkdir(parents=True, exist_ok=True)
    save_png(background(), wdata / "exit_bg.png")
    save_png(sign("More games", "normal"), wdata / "moregames.png")
    save_png(sign("More games", "hover"), wdata / "moregames_hover.png")
    save_png(sign("Exit", "normal"), wdata / "exit.png")
    save_png(sign("Exit", "hover"), wdata / "exit_hover.png")
    save_png(sign("Exit", "disabled"), wdata / "exit_disabled.png")
    (wdata / "config.ini").write_text(config_text(), encoding="ascii", newline="\n")
    (out_dir / "moregames.url").write_text(internet_shortcut(MORE_GAMES_URL), encoding="ascii",
                                           newline="\n")
    (out_dir / "play.url").write_text(internet_shortcut(PLAY_URL), encoding="ascii", newline="\n")


if __name__ == "__main__":
    build(Path(sys.argv[1]))
