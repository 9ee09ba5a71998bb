#!/usr/bin/python3
"""Draws the game's desktop icon: the yard's hen behind a big red egg with the track eggs' dots.

    /usr/bin/python3 assets/icon/draw_icon.py --out DIR
    /usr/bin/python3 assets/icon/draw_icon.py --ico FILE

writes the hicolor theme's pictures under DIR: NxN/apps/coopward.png for each size from 16 to
256 pixels and scalable/apps/coopward.svg; or the Windows program's icon file, each size drawn
on its own as for the desktop. It is not an area of the game data (build.py makes
those): the icon is for the desktop, not for the game folder.
"""
import argparse
import io
import math
import struct
import sys
from pathlib import Path

import cairo

sys.dont_write_bytecode = True
ASSETS = Path(__file__).resolve().parent.parent
sys.path.insert(0, str(ASSETS))

from lib.shapes import egg_path, lit_fill, outline, shine  # noqa: E402
from lib.style import EGG_COLOURS, OUTLINE  # noqa: E402
from menu.hen import hen  # noqa: E402

SIZES = (16, 22, 24, 32, 48, 64, 128, 256)
DESIGN = 256.0  # the drawing's own square; every size is this scaled
NAME = "coopward"
SMALLEST_WITH_HEN = 32
ICO_SIZES = (16, 24, 32, 48, 64, 256)


def draw(ctx, size):
    """The icon on a transparent square of size pixels."""
    ctx.save()
    ctx.scale(size / DESIGN, size / DESIGN)
    ctx.set_line_join(cairo.LINE_JOIN_ROUND)
    ctx.set_line_cap(cairo.LINE_CAP_ROUND)
    # Thin pictures lose the outline to blur: small sizes get thicker lines in design units.
    line = max(5.0, 2.0 * DESIGN / size)
    if size >= SMALLEST_WITH_HEN:
        # The hen stands at the back, facing the egg; her body fills the upper left.
        hen(ctx, 108, 204, 150, facing=1, line=line * 0.8)
        # The egg, red with the track egg's dots, in front at the lower right.
        cx, cy, rx, ry = 172, 172, 62, 78
    else:
        # Too few pixels for the hen: the egg alone, filling the square.
        cx, cy, rx, ry = 128, 130, 92, 116
    red = EGG_COLOURS["red"][0]
    egg_path(ctx, cx, cy, rx, ry, angle=0.12)
    lit_fill(ctx, red, cx - rx, cy - ry, cx + rx, cy + ry)
    ctx.save()
    ctx.clip_preserve()
    ctx.new_path()
    grow = rx / 62
    for dx, dy, r in ((-22, -30, 11), (18, -8, 13), (-14, 22, 12), (26, 40, 10), (-36, 56, 8)):
        ctx.arc(cx + dx * grow, cy + dy * grow, r * grow, 0, 2 * math.pi)
        ctx.set_source_rgb(1.0, 0.93, 0.82)
        ctx.fill()
    ctx.restore()
    egg_path(ctx, cx, cy, rx, ry, angle=0.12)
    outline(ctx, line, OUTLINE)
    shine(ctx, cx - 0.39 * rx, cy - 0.54 * ry, 0.26 * rx, 0.33 * ry, 0.7, -0.4)
    ctx.restore()


def png_bytes(size):
    surface = cairo.ImageSurface(cairo.FORMAT_ARGB32, size, size)
    draw(cairo.Context(surface), size)
    data = io.BytesIO()
    surface.write_to_png(data)
    return data.getvalue()


def write_png(path, size):
    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_bytes(png_bytes(size))


def write_ico(path):
    """An icon file of PNG pictures (read by Windows Vista and later, and by windres)."""
    pictures = [(size, png_bytes(size)) for size in ICO_SIZES]
    header = struct.pack("<HHH", 0, 1, len(pictures))
    offset = len(header) + 16 * len(pictures)
    entries = b""
    for size, data in pictures:
        # Width and height 0 stand for 256; 32 bits a pixel.
        entries += struct.pack("<BBBBHHII", size % 256, size % 256, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_bytes(header + entries + b"".join(data for _, data in pictures))


def write_svg(path):
    path.parent.mkdir(parents=True, exist_ok=True)
    surface = cairo.SVGSurface(str(path), DESIGN, DESIGN)
    surface.set_document_unit(cairo.SVGUnit.PX)
    draw(cairo.Context(surface), DESIGN)
    surface.finish()


def main(argv=None):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    target = parser.add_mutually_exclusive_group(required=True)
    target.add_argument("--out", type=Path, help="the hicolor folder to fill")
    target.add_argument("--ico", type=Path, help="the Windows icon file to write")
    args = parser.parse_args(argv)
    if args.ico:
        write_ico(args.ico)
        return 0
    for size in SIZES:
        write_png(args.out / f"{size}x{size}" / "apps" / f"{NAME}.png", size)
    write_svg(args.out / "scalable" / "apps" / f"{NAME}.svg")
    return 0


if __name__ == "__main__":
    sys.exit(main())
