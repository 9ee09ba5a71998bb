"""The game font "data/_font/CyrillicHover.wid": Comfortaa Bold on a 16 x 16 glyph grid, with a
second grid of halos.

Comfortaa is the rounded face of the signs, the menu items and the logo, so the boards' texts
now match the rest of the lettering. The font is monospaced for the game (every character
advances the same, so columns of scores line up): each glyph is centred in the advance box, and
the few wide ones (M, W, O, @, ...) are narrowed to fit it.

The atlas holds two grids of the same cells. The upper one is the glyph's fill, white, shape in
alpha; the engine tints it with the print colour. The lower one is the glyph's halo: the fill
grown by HALO_RADIUS pixels all round, white, shape in alpha, which the engine draws first under
the fill in a colour of its own that stands out from the print colour (dark under white, yellow
and red texts, light under black ones). A text therefore reads on any ground, the dark green
boards and the light grass alike.
"""
import io
import shutil
from pathlib import Path

import numpy as np
from PIL import Image, ImageDraw, ImageFont

from formats.wid import GRID, HALO_GRID, FontMetrics, encode

FACE = Path("/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf")
FACE_SIZE = 90  # capitals 70 px tall
LICENCE = Path(__file__).with_name("LICENSE.txt")

ADVANCE = 64  # pixels: crisp up to the pause text's scale 2 in full screen
WORLD_ADVANCE_MILLI = 1100  # one advance is 1.1 world units at scale 1
WIDEST_INK = 66  # wider glyphs are narrowed to this: 1 px over each side of the advance box
HALO_RADIUS = 10  # ~2.1 screen pixels at the menus' scale 0.5 in an 800 x 600 window
LEFT_PAD = 12  # room for the overhang, the halo and one clear pixel left and right of the box
CELL_WIDTH = ADVANCE + 2 * LEFT_PAD
BASELINE = 110  # room above for the accents of capitals (À, Å) and their halo
CELL_HEIGHT = 144  # and below for descenders and the low quote (‚); both multiples of 8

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


class GlyphSource:
    """Renders one character's fill into a cell, centred in the advance box on the baseline."""

    def __init__(self):
        self.face = ImageFont.truetype(str(FACE), FACE_SIZE)
        missing = self.face.getmask("\uffff")
        self._notdef = (missing.size, bytes(missing))

    def has_glyph(self, char: str) -> bool:
        mask = self.face.getmask(char)
        return (mask.size, bytes(mask)) != self._notdef

    def fill(self, char: str) -> np.ndarray:
        """Coverage (0..1) of the character in its cell."""
        if not self.has_glyph(char):
            raise ValueError(f"{FACE.name} has no glyph for {char!r}")
        margin = 60
        canvas = Image.new("L", (4 * ADVANCE + 2 * margin, CELL_HEIGHT + 2 * margin), 0)
        ImageDraw.Draw(canvas).text((margin, BASELINE + margin), char, font=self.face, fill=255, anchor="ls")
        left, top, right, bottom = canvas.getbbox()
        ink = canvas.crop((left, top, right, bottom))
        if ink.width > WIDEST_INK:
            ink = ink.resize((WIDEST_INK, ink.height), Image.LANCZOS)
        x = LEFT_PAD + (ADVANCE - ink.width) // 2
        y = top - margin
        clear = HALO_RADIUS + 1  # the halo and one clear pixel stay inside the cell
        if x < clear or y < clear or x + ink.width > CELL_WIDTH - clear or y + ink.height > CELL_HEIGHT - clear:
            raise ValueError(f"glyph {char!r} and its halo do not fit in the {CELL_WIDTH} x {CELL_HEIGHT} cell")
        cell = np.zeros((CELL_HEIGHT, CELL_WIDTH), np.float32)
        cell[y : y + ink.height, x : x + ink.width] = np.asarray(ink, np.float32) / 255.0
        return cell

    def underscore(self):
        """A bar as wide as the whole cell, so that a row of underscores printed with the menus'
        spacing of 0.1 joins into one line; its height and depth are Comfortaa's. Its halo
        lies above and below it only: the neighbours carry the line on."""
        bar = np.zeros((CELL_HEIGHT, CELL_WIDTH), np.float32)
        rows = np.nonzero(self.fill("_").max(axis=1) > 0.5)[0]
        bar[rows[0] : rows[-1] + 1, 1 : CELL_WIDTH - 1] = 1.0
        halo = np.zeros_like(bar)
        halo[rows[0] - HALO_RADIUS : rows[-1] + 1 + HALO_RADIUS, 1 : CELL_WIDTH - 1] = 1.0
        return bar, halo


def grow(fill: np.ndarray, radius: int) -> np.ndarray:
    """The fill grown by radius pixels all round (a round brush): solid from the fill's half-covered
    edge outwards, its own edge kept soft."""
    fill = np.minimum(1.0, 2.0 * fill)
    halo = fill.copy()
    height, width = fill.shape
    for dy in range(-radius - 1, radius + 2):
        for dx in range(-radius - 1, radius + 2):
            weight = min(1.0, max(0.0, radius + 0.5 - float(np.hypot(dx, dy))))
            if weight == 0:
                continue
            shifted = np.zeros_like(fill)
            shifted[max(0, dy) : height + min(0, dy), max(0, dx) : width + min(0, dx)] = fill[
                max(0, -dy) : height + min(0, -dy), max(0, -dx) : width + min(0, -dx)
            ]
            np.maximum(halo, shifted * weight, out=halo)
    return halo


def cap_height(source: GlyphSource) -> int:
    rows = np.nonzero(source.fill("H").max(axis=1) > 0.5)[0]
    assert rows[-1] == BASELINE - 1, "capitals must stand on the baseline"
    return BASELINE - rows[0]


def render_atlas(codes) -> np.ndarray:
    """The two 16 x 16 grids as straight RGBA, white, shapes in alpha: fills above, halos below."""
    source = GlyphSource()
    atlas = np.zeros((2 * GRID * CELL_HEIGHT, GRID * CELL_WIDTH, 4), np.float32)
    atlas[:, :, :3] = 1.0  # transparent texels white too, so that filtering shows no fringe
    halo_top = GRID * CELL_HEIGHT
    for code in codes:
        if code in SPACES:
            continue
        if code == UNDERSCORE:
            fill, halo = source.underscore()
        else:
            fill = source.fill(SUBSTITUTES.get(code, bytes([code]).decode("cp1252")))
            halo = grow(fill, HALO_RADIUS)
        top, left = (code // GRID) * CELL_HEIGHT, (code % GRID) * CELL_WIDTH
        atlas[top : top + CELL_HEIGHT, left : left + CELL_WIDTH, 3] = fill
        atlas[halo_top + top : halo_top + top + CELL_HEIGHT, left : left + CELL_WIDTH, 3] = halo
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
        flags=HALO_GRID,
    )


def atlas_png(rgba: np.ndarray) -> Image.Image:
    """The atlas as a palette picture: every pixel is white, so the palette's 256 entries are
    white at each opacity and a pixel's index is its alpha. The decoder expands it to the same
    RGBA pixels, but inflates a quarter of the bytes: the 26 MB atlas decodes in a fifth of the
    time it took as RGBA, which every start waits for before its first text."""
    if not (rgba[:, :, :3] == 255).all():
        raise ValueError("the atlas has a pixel that is not white")
    picture = Image.fromarray(np.ascontiguousarray(rgba[:, :, 3]), "L").convert("P")
    picture.putpalette([255] * 768)
    return picture


def build(out_dir: Path) -> None:
    folder = Path(out_dir) / "data" / "_font"
    folder.mkdir(parents=True, exist_ok=True)
    codes = game_codes()
    png = io.BytesIO()
    atlas_png(render_atlas(codes)).save(png, format="PNG", compress_level=1, transparency=bytes(range(256)))
    (folder / "CyrillicHover.wid").write_bytes(encode(metrics(GlyphSource()), codes, png.getvalue()))
    shutil.copyfile(LICENCE, folder / "LICENSE.txt")
