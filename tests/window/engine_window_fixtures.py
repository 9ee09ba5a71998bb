#!/usr/bin/python3
"""The game folder of the engine's window test: solid pictures, the sprite mesh, a particle
texture and a small .wid font whose '#' is a solid block (so that text metrics can be checked
to the pixel) and whose other glyphs are DejaVu Sans Bold letters.

    /usr/bin/python3 engine_window_fixtures.py GAME_FOLDER
"""
import struct
import sys
from pathlib import Path

from PIL import Image, ImageDraw, ImageFont

# The colours the check program expects (engine_window_check.cpp).
COLOURS = {
    "background": (46, 110, 140),
    "blue": (40, 60, 220),
    "green": (40, 200, 70),
    "red": (220, 40, 40),
    "orange": (250, 150, 30),
    "cursor": (255, 0, 255),
}

# Font cells: 32 x 48, advance 24 from a left pad of 4, baseline 38, capitals 26 high.
CELL_W, CELL_H, ADVANCE, LEFT_PAD, BASELINE, CAP_HEIGHT = 32, 48, 24, 4, 38, 26
FONT_FILE = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"

MESH = """xof 0303txt 0032

Mesh Sprite {
    4;
    -0.800000;-0.800000;0.000000;,
    0.800000;-0.800000;0.000000;,
    0.800000;0.800000;0.000000;,
    -0.800000;0.800000;0.000000;;
    2;
    3;0,2,1;,
    3;0,3,2;;
}
"""


def write_pictures(data: Path) -> None:
    for name, colour in COLOURS.items():
        # Pictures are made at twice their size on the screen, as the game's are.
        size = (64, 48) if name == "background" else (64, 64)
        Image.new("RGBA", size, colour + (255,)).save(data / f"{name}.png")


def write_particle(data: Path) -> None:
    """A soft white disc, 32 x 32, as an uncompressed A8R8G8B8 DDS."""
    size = 32
    header = struct.pack(
        "<4sIIIIIII44sIIIIIIIIIIIII",
        b"DDS ", 124, 0x100F, size, size, size * 4, 0, 0, b"\0" * 44,
        32, 0x41, 0, 32, 0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000,
        0x1000, 0, 0, 0, 0,
    )
    pixels = bytearray()
    centre = (size - 1) / 2
    for y in range(size):
        for x in range(size):
            distance = ((x - centre) ** 2 + (y - centre) ** 2) ** 0.5 / (size / 2)
            alpha = max(0.0, min(1.0, (1.0 - distance) * 2.5))
            pixels += bytes((255, 255, 255, round(alpha * 255)))
    (data / "particle.dds").write_bytes(header + bytes(pixels))


def write_font(folder: Path) -> None:
    atlas = Image.new("RGBA", (CELL_W * 16, CELL_H * 16), (255, 255, 255, 0))
    draw = ImageDraw.Draw(atlas)
    face = ImageFont.truetype(FONT_FILE, 34)
    coverage = bytearray(32)
    for code in range(0x21, 0x7F):
        coverage[code >> 3] |= 1 << (code & 7)
        left, top = (code % 16) * CELL_W, (code // 16) * CELL_H
        if chr(code) == "#":
            draw.rectangle(
                (left + LEFT_PAD, top + BASELINE - CAP_HEIGHT, left + LEFT_PAD + ADVANCE - 1, top + BASELINE - 1),
                fill=(255, 255, 255, 255),
            )
        else:
            draw.text((left + LEFT_PAD + ADVANCE / 2, top + BASELINE), chr(code), font=face, anchor="ms",
                      fill=(255, 255, 255, 255))
    from io import BytesIO

    png = BytesIO()
    atlas.save(png, "PNG")
    header = b"CWFONT01" + struct.pack("<8H", CELL_W, CELL_H, ADVANCE, LEFT_PAD, BASELINE, CAP_HEIGHT, 1100, 0)
    folder.mkdir(parents=True, exist_ok=True)
    (folder / "test.wid").write_bytes(header + bytes(coverage) + struct.pack("<I", len(png.getvalue())) + png.getvalue())


def main() -> int:
    data = Path(sys.argv[1]) / "data"
    data.mkdir(parents=True, exist_ok=True)
    (data / "sprite.x").write_text(MESH)
    write_pictures(data)
    write_particle(data)
    write_font(data / "_font")
    return 0


if __name__ == "__main__":
    sys.exit(main())
