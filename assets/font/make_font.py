"""The game font "data/_font/CyrillicHover.wid": Fantasque Sans Mono Bold on a 16 x 16 glyph grid.

Fantasque Sans Mono is a rounded, hand-drawn looking monospaced face that suits a cartoon yard
and stays legible at the small sizes of the menus. Glyphs are white with a thin dark-brown
outline baked in: the engine multiplies them by the print colour, so white and yellow texts keep
a dark rim on the light grass of the play field while black texts stay plain black.
The four Windows-1252 characters Fantasque lacks (ˆ ‰ ˜ ™) come from DejaVu Sans Mono Bold.
"""
import io
import shutil
from pathlib import Path

import numpy as np
from PIL import Image, ImageDraw, ImageFont

from formats.wid import GRID, FontMetrics, encode
from lib.style import OUTLINE

PRIMARY = Path("/usr/share/fonts/truetype/fantasque-sans/Normal/TTF/FantasqueSansMono-Bold.ttf")
FALLBACK = Path("/usr/share/fonts/truetype/dejavu/DejaVuSansMono-Bold.ttf")
PRIMARY_SIZE = 124  # Fantasque's advance at this size is 64.2 px
FALLBACK_SIZE = 110  # DejaVu's capitals are then as tall as Fantasque's (80 px)
LICENCE = Path(__file__).with_name("LICENSE.txt")

ADVANCE = 64  # pixels: crisp up to the pause text's scale 2 in full screen
WORLD_ADVANCE_MILLI = 1100  # one advance is 1.1 world units at scale 1
OUTLINE_RADIUS = 4  # ~1 screen pixel at the menus' scale 0.5 in full screen
LEFT_PAD = 8  # room for overhangs and the outline left and right of the advance box
CELL_WIDTH = ADVANCE + 2 * LEFT_PAD
BASELINE = 118  # room above for the accents of capitals (Š, Å) and their outline
CELL_HEIGHT = 152  # and below for descenders and the low quote (‚)

SPACES = {0x20, 0xA0}
SUBSTITUTES = {0xAD: "-"}  # the soft hyphen shows as a hyphen, as Windows draws it
UNDERSCORE = 0x5F


def game_codes() -> list:
    """Every code of the game's 8-bit encoding (Windows-1252) that has a printable character."""
    codes = []
    for code in list(range(0x20, 0x7F)) + list(range(0x80, 0x100)):
        try:
            bytes([code]).decode("cp1252")
        except UnicodeDecodeError:
            continue  # 0x81, 0x8D, 0x8F, 0x90, 0x9D are undefined
        codes.append(code)
    return codes


def _mask(font, text: str, stroke: int, origin_x: int) -> np.ndarray:
    """Coverage (0..1) of text drawn with its baseline origin at (origin_x, BASELINE) in a cell."""
    margin = 40  # draw on a larger canvas first, so that ink outside the cell is caught
    canvas = Image.new("L", (CELL_WIDTH + 2 * margin, CELL_HEIGHT + 2 * margin), 0)
    ImageDraw.Draw(canvas).text(
        (origin_x + margin, BASELINE + margin), text, font=font, fill=255, anchor="ls",
        stroke_width=stroke, stroke_fill=255,
    )
    # The ink must keep one clear pixel inside the cell, so that filtering never reaches a neighbour.
    left, top, right, bottom = canvas.getbbox() or (margin + 1, margin + 1, margin + 2, margin + 2)
    if left <= margin or top <= margin or right >= margin + CELL_WIDTH or bottom >= margin + CELL_HEIGHT:
        raise ValueError(f"glyph {text!r} does not fit in its {CELL_WIDTH} x {CELL_HEIGHT} cell")
    full = np.asarray(canvas, np.float32) / 255.0
    return full[margin : margin + CELL_HEIGHT, margin : margin + CELL_WIDTH]


class GlyphSource:
    """Renders one character into a cell: from Fantasque, or from DejaVu where Fantasque has none."""

    def __init__(self):
        self.primary = ImageFont.truetype(str(PRIMARY), PRIMARY_SIZE)
        self.fallback = ImageFont.truetype(str(FALLBACK), FALLBACK_SIZE)
        missing = self.primary.getmask("\uffff")
        self._primary_notdef = (missing.size, bytes(missing))

    def has_glyph(self, char: str) -> bool:
        mask = self.primary.getmask(char)
        return (mask.size, bytes(mask)) != self._primary_notdef

    def masks(self, char: str, stroke: int):
        """(fill, fill with outline) coverage of the character in its cell."""
        if self.has_glyph(char):
            return _mask(self.primary, char, 0, LEFT_PAD), _mask(self.primary, char, stroke, LEFT_PAD)
        # DejaVu's advance is wider: centre its ink in the advance box instead.
        left, _, right, _ = self.fallback.getmask(char).getbbox()
        origin = LEFT_PAD + round((ADVANCE - (right - left)) / 2 - left)
        return _mask(self.fallback, char, 0, origin), _mask(self.fallback, char, stroke, origin)

    def underscore(self, stroke: int):
        """A bar as wide as the whole cell, so that a row of underscores printed with the menus'
        spacing of 0.1 joins into one line; its height and depth are Fantasque's."""
        fill = _mask(self.primary, "_", 0, LEFT_PAD)
        rows = np.nonzero(fill.max(axis=1) > 0.5)[0]
        bar = np.zeros_like(fill)
        bar[rows[0] : rows[-1] + 1, 1 + stroke : CELL_WIDTH - 1 - stroke] = 1.0
        outlined = np.zeros_like(fill)
        outlined[rows[0] - stroke : rows[-1] + 1 + stroke, 1 : CELL_WIDTH - 1] = 1.0
        return bar, outlined


def cap_height(source: GlyphSource) -> int:
    fill, _ = source.masks("H", 0)
    rows = np.nonzero(fill.max(axis=1) > 0.5)[0]
    assert rows[-1] == BASELINE - 1, "capitals must stand on the baseline"
    return BASELINE - rows[0]


def render_atlas(codes) -> np.ndarray:
    """The 16 x 16 grid of glyphs as straight RGBA: white fill, dark outline, shape in alpha."""
    source = GlyphSource()
    outline = np.array(OUTLINE, np.float32)
    # Transparent pixels carry the outline's colour, the colour at every glyph's edge, so that
    # filtering shows no fringe (and the PNG stays small).
    atlas = np.zeros((GRID * CELL_HEIGHT, GRID * CELL_WIDTH, 4), np.float32)
    atlas[:, :, :3] = outline
    for code in codes:
        if code in SPACES:
            continue
        if code == UNDERSCORE:
            fill, outer = source.underscore(OUTLINE_RADIUS)
        else:
            char = SUBSTITUTES.get(code, bytes([code]).decode("cp1252"))
            fill, outer = source.masks(char, OUTLINE_RADIUS)
        whiteness = np.divide(fill, outer, out=np.zeros_like(fill), where=outer > 0)
        colour = outline + (1.0 - outline) * whiteness[:, :, None]
        top, left = (code // GRID) * CELL_HEIGHT, (code % GRID) * CELL_WIDTH
        atlas[top : top + CELL_HEIGHT, left : left + CELL_WIDTH, :3] = colour
        atlas[top : top + CELL_HEIGHT, left : left + CELL_WIDTH, 3] = outer
    return np.clip(np.round(atlas * 255), 0, 255).astype(np.uint8)


def metrics(source: GlyphSource) -> FontMetrics:
    return FontMetrics(
        cell_width=CELL_WIDTH,
        cell_height=CELL_HEIGHT,
        advance=ADVANCE,
        left_pad=LEFT_PAD,
        baseline=BASELINE,
        cap_height=cap_height(source),
        world_advance_milli=WORLD_ADVANCE_MILLI,
    )


def build(out_dir: Path) -> None:
    folder = Path(out_dir) / "data" / "_font"
    folder.mkdir(parents=True, exist_ok=True)
    codes = game_codes()
    png = io.BytesIO()
    Image.fromarray(render_atlas(codes), "RGBA").save(png, format="PNG", compress_level=6)
    (folder / "CyrillicHover.wid").write_bytes(encode(metrics(GlyphSource()), codes, png.getvalue()))
    shutil.copyfile(LICENCE, folder / "LICENSE.txt")
