"""The six main menu items: wooden signs nailed to the yard's signpost, plain and highlighted."""
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[1]))  # assets/, for standalone runs

import cairo

from lib.lettering import draw_text, fit_size
from lib.save import save_png
from lib.shapes import canvas, egg_path, outline, rounded_rect, seeded, shade, shine
from lib.style import HIGHLIGHT, WOOD, picture_size
from menu.wood import plank

ITEMS = [("Start", "Start"), ("Options", "Options"), ("Help", "Help"),
         ("Highscores", "High scores"), ("Web", "More games"), ("Exit", "Exit")]

# The signpost's two posts stand behind the signs at these picture x positions (see the
# background): the nails go there.
NAIL_X = (30, 450)
PLAIN_WOOD = WOOD
LIT_WOOD = (0.93, 0.68, 0.34)
TEXT_PLAIN = (1.0, 0.95, 0.82)
TEXT_LIT_TOP = (1.0, 1.0, 0.72)
TEXT_LIT_BOTTOM = (1.0, 0.8, 0.18)


def golden_egg(ctx, cx, cy):
    egg_path(ctx, cx, cy, 11, 14)
    gradient = cairo.RadialGradient(cx - 4, cy - 6, 1, cx, cy, 16)
    gradient.add_color_stop_rgb(0, 1.0, 0.98, 0.8)
    gradient.add_color_stop_rgb(0.5, 1.0, 0.84, 0.3)
    gradient.add_color_stop_rgb(1, 0.85, 0.55, 0.1)
    ctx.set_source(gradient)
    ctx.fill_preserve()
    outline(ctx, 2.5)
    shine(ctx, cx - 4, cy - 6, 4, 6, 0.8)


def draw_item(word: str, lit: bool):
    width, height = picture_size(6, 1)
    surface, ctx = canvas(width, height)
    rng = seeded(word)
    if lit:
        # a warm glow around the sign
        rounded_rect(ctx, 1, 1, width - 2, height - 2, 22)
        ctx.set_source_rgba(1.0, 0.9, 0.35, 0.55)
        ctx.fill()
        plank(ctx, 5, 5, width - 10, height - 10, rng, colour=LIT_WOOD, radius=16)
        rounded_rect(ctx, 10, 10, width - 20, height - 20, 12)
        ctx.set_source_rgba(*HIGHLIGHT, 0.35)
        ctx.set_line_width(3)
        ctx.stroke()
        for x in NAIL_X:
            golden_egg(ctx, x, height / 2)
        size = fit_size(ctx, word, 44, 350)
        draw_text(ctx, word, width / 2, height / 2, size, fill=TEXT_LIT_TOP,
                  fill_bottom=TEXT_LIT_BOTTOM, outline_width=6)
    else:
        plank(ctx, 9, 8, width - 18, height - 16, rng, colour=PLAIN_WOOD, radius=14,
              nails=[(x, height / 2) for x in NAIL_X])
        size = fit_size(ctx, word, 40, 340)
        draw_text(ctx, word, width / 2, height / 2, size, fill=TEXT_PLAIN,
                  fill_bottom=shade(TEXT_PLAIN, 0.88), outline_width=5)
    return surface


def build(out_dir: Path) -> None:
    for name, word in ITEMS:
        save_png(draw_item(word, lit=False), out_dir / f"data/PMM{name}.png")
        save_png(draw_item(word, lit=True), out_dir / f"data/AMM{name}.png")


if __name__ == "__main__":
    build(Path(sys.argv[1]))
