"""The menu scene: a sunny farmyard with a barn, a hen house, a fence and hay, the painted
title on the left and a signpost on the right that carries the six menu signs. The cow's
path (lower left), the bird's sky (y 10) and the snail's lawn (lower right) stay clear."""
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[1]))  # assets/, for standalone runs

from lib.save import save_jpeg
from lib.shapes import canvas, ellipse, lit_fill, outline, seeded, shade
from lib.style import WOOD
from menu import yard
from menu.hen import HEN_BROWN, HEN_WHITE, hen
from menu.make_menu_items import NAIL_X
from menu.title import title
from menu.wood import grain, plank

MENU_LEFT_X = 1.2   # world x of the menu signs' left edge (centre 6, 9.6 wide)


def signpost(ctx, rng):
    """Two posts under a little shingle roof; the menu signs are nailed to them."""
    left_edge, _ = yard.world(MENU_LEFT_X, 0)
    posts = [left_edge + x for x in NAIL_X]  # signs and scene share 50 pixels per world unit
    top, ground = 118, 905
    for px in posts:
        ctx.rectangle(px - 14, top, 28, ground - top)
        lit_fill(ctx, WOOD, px - 14, top, px + 14, top)
        ctx.save()
        ctx.clip_preserve()
        grain(ctx, px - 14, top, 28, ground - top, WOOD, rng, lines=3, vertical=True)
        ctx.restore()
        outline(ctx, 3)
        # a shadow where the post meets the grass
        ellipse(ctx, px + 10, ground + 2, 34, 8)
        ctx.set_source_rgba(0.1, 0.25, 0.05, 0.35)
        ctx.fill()
    # roof over the signs
    x0, x1 = posts[0] - 70, posts[1] + 70
    ctx.move_to(x0, 150)
    ctx.line_to((x0 + x1) / 2, 70)
    ctx.line_to(x1, 150)
    ctx.line_to(x1 - 10, 166)
    ctx.line_to(x0 + 10, 166)
    ctx.close_path()
    lit_fill(ctx, yard.BARN_RED, x0, 70, x1, 166)
    ctx.save()
    ctx.clip_preserve()
    ctx.new_path()
    for i in range(1, 4):
        ctx.move_to(x0, 150 - i * 20 + 16)
        ctx.line_to(x1, 150 - i * 20 + 16)
    ctx.set_source_rgba(*shade(yard.BARN_RED, 0.55), 0.7)
    ctx.set_line_width(2.5)
    ctx.stroke()
    ctx.restore()
    outline(ctx, 3.5)
    plank(ctx, x0 + 6, 140, x1 - x0 - 12, 24, rng, colour=shade(WOOD, 0.9), radius=6)


def scene(ctx, rng, with_signpost=True, with_title=True):
    yard.sky(ctx)
    yard.sun(ctx, 60, 60, 70)
    yard.cloud(ctx, 760, 150, 170)
    yard.cloud(ctx, 1480, 300, 150)
    yard.cloud(ctx, 1120, 40, 110)
    yard.hills(ctx, rng)
    yard.grass(ctx, rng, top=600)
    yard.fence(ctx, rng, 0, 1600, 640, 760, skip=((0, 420),))
    yard.barn(ctx, rng, 40, 810, 380, 520)
    yard.coop(ctx, rng, 455, 835, 190, 225)
    # the cow walks between (-10.2, -7.8) and (-8.2, -9.8) on this path
    yard.dirt_path(ctx, rng, 120, 350, 60, 640)
    if with_signpost:
        signpost(ctx, rng)
    yard.hay_bale(ctx, rng, 690, 860, 165, 95)
    yard.hay_bale(ctx, rng, 715, 790, 130, 75)
    yard.egg_basket(ctx, 860, 1160, 150,
                    [(0.9, 0.22, 0.21), (0.16, 0.71, 0.96), (0.99, 0.85, 0.21),
                     (0.26, 0.63, 0.28), (0.96, 0.56, 0.69)])
    hen(ctx, 700, 1040, 95, facing=1, feathers=HEN_WHITE, pecking=True)
    hen(ctx, 960, 1000, 100, facing=-1, feathers=HEN_BROWN)
    for fx, fy, colour in ((1090, 1010, (0.95, 0.4, 0.5)), (1160, 1150, (1, 1, 1)),
                           (1500, 1150, (0.95, 0.55, 0.2)), (1560, 960, (0.7, 0.5, 0.95)),
                           (1050, 1160, (0.7, 0.5, 0.95)), (1460, 960, (1, 1, 1))):
        yard.flower(ctx, fx, fy, 9, colour)
    if with_title:
        title(ctx, 390, 200, 118)


def build(out_dir: Path) -> None:
    surface, ctx = canvas(yard.WIDTH, yard.HEIGHT)
    scene(ctx, seeded("background"))
    save_jpeg(surface, out_dir / "data/background.jpg", quality=90)


if __name__ == "__main__":
    build(Path(sys.argv[1]))
