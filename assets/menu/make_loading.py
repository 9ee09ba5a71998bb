"""The loading picture, shown full screen while the scene loads: the yard, the painted title,
a hen on a nest of coloured eggs and the word "Loading..."."""
import math
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[1]))  # assets/, for standalone runs

from lib.lettering import draw_text
from lib.save import save_png
from lib.shapes import canvas, egg_path, ellipse, lit_fill, outline, seeded, shade, shine
from lib.style import EGG_COLOURS, STRAW
from menu import yard
from menu.hen import hen
from menu.title import title


def nest(ctx, rng, cx, cy, w, h, front):
    """A straw nest; front=True draws the near rim only."""
    if not front:
        ellipse(ctx, cx, cy, w / 2, h / 2)
        lit_fill(ctx, shade(STRAW, 0.8), cx - w / 2, cy - h / 2, cx + w / 2, cy + h / 2)
        outline(ctx, 4)
        return
    ctx.move_to(cx - w / 2, cy)
    ctx.curve_to(cx - w / 2, cy + h * 0.9, cx + w / 2, cy + h * 0.9, cx + w / 2, cy)
    ctx.curve_to(cx + w * 0.3, cy + h * 0.3, cx - w * 0.3, cy + h * 0.3, cx - w / 2, cy)
    ctx.close_path()
    lit_fill(ctx, STRAW, cx - w / 2, cy, cx + w / 2, cy + h)
    ctx.save()
    ctx.clip_preserve()
    ctx.new_path()
    for _ in range(160):
        a = rng.uniform(0.1, math.pi - 0.1)
        sx = cx - math.cos(a) * w / 2 * rng.uniform(0.8, 1.0)
        sy = cy + math.sin(a) * h * 0.55 * rng.uniform(0.6, 1.0)
        tilt = rng.uniform(-0.5, 0.5)
        ctx.move_to(sx - 22 * math.cos(tilt), sy - 22 * math.sin(tilt))
        ctx.line_to(sx + 22 * math.cos(tilt), sy + 22 * math.sin(tilt))
    ctx.set_source_rgba(*shade(STRAW, 0.62), 0.7)
    ctx.set_line_width(2.5)
    ctx.stroke()
    ctx.restore()
    outline(ctx, 4)


def build(out_dir: Path) -> None:
    surface, ctx = canvas(yard.WIDTH, yard.HEIGHT)
    rng = seeded("loading")
    yard.sky(ctx, horizon=700)
    yard.sun(ctx, 120, 110, 80)
    yard.cloud(ctx, 1380, 170, 190)
    yard.cloud(ctx, 260, 560, 150)
    yard.hills(ctx, rng, base=720)
    yard.grass(ctx, rng, top=690)
    yard.fence(ctx, rng, 0, 1600, 700, 800)
    cx, cy = 800, 820
    nest(ctx, rng, cx, cy, 520, 120, front=False)
    hen(ctx, cx - 20, cy + 30, 300, facing=1)
    colours = ["red", "blue", "yellow", "green", "pink", "purple", "orange"]
    for i, name in enumerate(colours):
        ex = cx - 210 + i * 70
        ey = cy + 20 + 10 * math.sin(i * 1.7)
        egg_path(ctx, ex, ey, 30, 40, (i - 3) * 0.1)
        lit_fill(ctx, EGG_COLOURS[name][0], ex - 30, ey - 40, ex + 30, ey + 40)
        outline(ctx, 4)
        shine(ctx, ex - 10, ey - 16, 7, 11, 0.8)
    nest(ctx, rng, cx, cy + 10, 560, 150, front=True)
    title(ctx, 800, 330, 220)
    draw_text(ctx, "Loading...", 800, 1075, 72, fill=(1.0, 0.97, 0.86),
              fill_bottom=(1.0, 0.86, 0.55), outline_width=10)
    save_png(surface, out_dir / "data/loading.png")


if __name__ == "__main__":
    build(Path(sys.argv[1]))
