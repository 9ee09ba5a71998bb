"""The three text boards: Options, Records (high scores, name entry and the help screen) and
Ask (every yes/no question, its lines on a dark slate). The game prints on their chalk surface;
the chalk drawings and titles stay clear of every place where it prints."""
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[1]))  # assets/, for standalone runs

from lib.save import save_png
from lib.shapes import canvas, seeded
from lib.style import PX_PER_UNIT, picture_size
from menu import chalk
from menu.board import board, chalk_stick, slate


class Place:
    """World units to picture pixels for a picture of the given scale centred at (cx, cy)."""

    def __init__(self, scale_x, scale_y, cx=0.0, cy=0.0):
        self.width, self.height = picture_size(scale_x, scale_y)
        self.left = cx - self.width / 2 / PX_PER_UNIT
        self.top = cy + self.height / 2 / PX_PER_UNIT

    def __call__(self, x, y):
        return (x - self.left) * PX_PER_UNIT, (self.top - y) * PX_PER_UNIT


OPTION_ROWS = [(4.5, chalk.monitor), (2.5, chalk.speaker), (0.5, chalk.note),
               (-1.4, chalk.pencil), (-3.2, chalk.key)]


def options():
    place = Place(12, 12)
    surface, ctx = canvas(place.width, place.height)
    # the frame is thin on the right: the full-screen word reaches x 9
    board(ctx, 2, 58, place.width - 4, place.height - 64, 20, "Options", 58, "options",
          title_size=56)
    for y, icon in OPTION_ROWS:
        icon(ctx, *place(-7.3, y), 22)
    chalk.tick(ctx, *place(-5.0, -5.5), 22)
    chalk.cross(ctx, *place(-5.0, -7.0), 22)
    chalk.hen(ctx, *place(6.6, -7.4), 46)
    chalk.eggs(ctx, *place(4.2, -8.0), 22)
    return surface


def records():
    place = Place(12, 12)
    surface, ctx = canvas(place.width, place.height)
    # one board for the table, the name entry and the help pages: a neutral title
    board(ctx, 18, 58, place.width - 36, place.height - 66, 24, "Coopward", 58, "records",
          title_size=56)
    chalk.eggs(ctx, *place(-7.6, 5.4), 24)
    chalk.hen(ctx, *place(7.8, -5.9), 44)
    return surface


# The slate's writing surface (left, top, right, bottom): it holds every question line, from
# the top one at y 2 to the bottom one at y -1, and the longest, "NOT ANSWER." printed from
# x -2.2 with characters 0.65 apart, which ends at x 4.95; as wide on the left, so that it
# sits in the board's middle with room for the chalk question egg left of the lines.
ASK_SLATE = (-5.05, 2.55, 5.05, -1.66)


def ask():
    place = Place(8, 6)
    surface, ctx = canvas(place.width, place.height)
    board(ctx, 4, 52, place.width - 10, place.height - 58, 20, "Hold on!", 52, "ask",
          title_size=44)
    # the yellow and red lines need the dark slate; black and white answers the chalk below it
    left, top = place(*ASK_SLATE[:2])
    right, bottom = place(*ASK_SLATE[2:])
    slate(ctx, left, top, right - left, bottom - top, seeded("ask slate"))
    chalk_stick(ctx, *place(4.3, -1.72))
    chalk.question_egg(ctx, *place(-4.4, 0.45), 38)
    chalk.eggs(ctx, *place(-4.7, -3.35), 24)
    chalk.hen(ctx, *place(4.6, -3.3), 34)
    return surface


def build(out_dir: Path) -> None:
    data = out_dir / "data"
    save_png(options(), data / "Options.png")
    save_png(records(), data / "Records.png")
    save_png(ask(), data / "Ask.png")


if __name__ == "__main__":
    build(Path(sys.argv[1]))
