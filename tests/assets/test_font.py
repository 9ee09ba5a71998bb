"""The game font in the built game folder: its header, its coverage of the game's encoding and
whether the atlas agrees with the metrics the engine places text by.

    /usr/bin/python3 test_font.py <game folder>
"""
import io
import struct
import sys
import unittest
from pathlib import Path

import numpy as np
from PIL import Image

FONT = "data/_font/CyrillicHover.wid"
GAME_DIR = Path("build/game")  # replaced by the command line's folder when run as a script


def game_codes() -> set:
    """The printable codes of Windows-1252, the game's text encoding."""
    codes = set()
    for code in range(0x20, 0x100):
        try:
            if code != 0x7F:
                bytes([code]).decode("cp1252")
                codes.add(code)
        except UnicodeDecodeError:
            pass
    return codes


BLANK = {0x20, 0xA0}  # space and no-break space
HALO_GRID = 1  # the header's flag: the atlas's lower half holds the glyphs' halos
HALO_RADIUS = 9  # pixels the halo reaches beyond the fill at least (10 as drawn, less its soft edge)


class WidFont:
    """An independent reader of the .wid layout: 60-byte header, then the PNG atlas."""

    def __init__(self, data: bytes):
        if data[:8] != b"CWFONT01":
            raise ValueError(f"bad magic {data[:8]!r}")
        (self.cell_width, self.cell_height, self.advance, self.left_pad, self.baseline, self.cap_height,
         self.world_advance_milli, self.flags) = struct.unpack_from("<8H", data, 8)
        bits = data[24:56]
        self.covered = {c for c in range(256) if bits[c >> 3] & (1 << (c & 7))}
        (length,) = struct.unpack_from("<I", data, 56)
        if len(data) != 60 + length:
            raise ValueError(f"PNG length {length} does not match the file size {len(data)}")
        atlas = Image.open(io.BytesIO(data[60:]))
        atlas.load()
        self.atlas_size = atlas.size
        self.atlas = np.asarray(atlas.convert("RGBA"), np.float32) / 255.0

    def cell(self, code: int, grid: int = 0) -> np.ndarray:
        """The code's cell in the fill grid (0) or the halo grid (1) below it."""
        top, left = (grid * 16 + code // 16) * self.cell_height, (code % 16) * self.cell_width
        return self.atlas[top : top + self.cell_height, left : left + self.cell_width]

    def ink_columns(self, code: int):
        cols = np.nonzero(self.cell(code)[:, :, 3].max(axis=0) > 0.25)[0]
        return (cols[0], cols[-1]) if len(cols) else None

    def fill_rows(self, code: int):
        """First and last row of the glyph's bright fill (its outline left out)."""
        cell = self.cell(code)
        fill = (cell[:, :, 3] > 0.5) & (cell[:, :, :3].min(axis=2) > 0.5)
        rows = np.nonzero(fill.any(axis=1))[0]
        return rows[0], rows[-1]


def read_font(game_dir: Path) -> WidFont:
    return WidFont((game_dir / FONT).read_bytes())


class FontFileTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.font = read_font(GAME_DIR)

    def test_header_describes_two_16_by_16_grids_at_world_advance_1_1(self):
        f = self.font
        self.assertEqual(f.flags, HALO_GRID)
        self.assertEqual(f.atlas_size, (16 * f.cell_width, 2 * 16 * f.cell_height))
        self.assertEqual(f.world_advance_milli, 1100)
        self.assertLessEqual(f.left_pad + f.advance, f.cell_width)
        self.assertTrue(0 < f.cap_height < f.baseline < f.cell_height)

    def test_covers_exactly_the_printable_codes_of_the_encoding(self):
        self.assertEqual(self.font.covered, game_codes())
        for code in range(256):
            with self.subTest(code=hex(code)):
                for grid in (0, 1):
                    has_ink = self.font.cell(code, grid)[:, :, 3].max() > 0
                    self.assertEqual(has_ink, code in self.font.covered and code not in BLANK)

    def test_glyphs_are_distinct(self):
        # A glyph missing from the source font would show as a copy of its "missing" box, or an
        # accented letter as its bare base letter. The soft hyphen is drawn as a hyphen on purpose.
        seen = {}
        for code in sorted(self.font.covered - BLANK - {0xAD}):
            key = self.font.cell(code)[:, :, 3].round(2).tobytes()
            if key in seen:
                self.fail(f"{hex(code)} looks the same as {hex(seen[key])}")
            seen[key] = code

    def test_glyphs_keep_a_clear_border_in_their_cells(self):
        # Linear filtering reads one texel beyond a cell: ink there would show a neighbour's edge.
        for code in sorted(self.font.covered):
            for grid in (0, 1):
                alpha = self.font.cell(code, grid)[:, :, 3]
                border = np.concatenate([alpha[0], alpha[-1], alpha[:, 0], alpha[:, -1]])
                self.assertEqual(border.max(), 0, hex(code))

    def test_every_halo_covers_its_glyph_and_reaches_beyond_it(self):
        # The engine draws the halo under the fill in a colour that stands out from the text's:
        # a glyph whose halo were short anywhere would lose its edge on a ground like its own.
        f = self.font
        reach = [(dy, dx) for dy in range(-HALO_RADIUS, HALO_RADIUS + 1)
                 for dx in range(-HALO_RADIUS, HALO_RADIUS + 1) if dx * dx + dy * dy <= HALO_RADIUS ** 2]
        for code in sorted(f.covered - BLANK - {ord("_")}):
            with self.subTest(code=hex(code)):
                fill, halo = f.cell(code, 0)[:, :, 3], f.cell(code, 1)[:, :, 3]
                inked = fill > 0.5
                grown = np.zeros_like(inked)
                for dy, dx in reach:
                    grown |= np.roll(np.roll(inked, dy, axis=0), dx, axis=1)
                self.assertGreaterEqual(halo[grown].min(), 0.99)
                self.assertEqual(halo[fill > 0].min() if (fill > 0).any() else 1, 1.0)

    def test_capitals_fill_the_cap_band_above_the_baseline(self):
        # The engine centres this band on the print's y; the drawn capitals must fill it.
        f = self.font
        for letter in "HEITNZ":
            with self.subTest(letter=letter):
                top, bottom = f.fill_rows(ord(letter))
                self.assertAlmostEqual(bottom + 1, f.baseline, delta=1)
                self.assertAlmostEqual(bottom + 1 - top, f.cap_height, delta=1)

    def test_letters_and_digits_sit_in_one_advance_box(self):
        # Monospaced: every letter and digit is centred in the same box, so columns of scores line up.
        f = self.font
        box_centre = f.left_pad + f.advance / 2
        for char in "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz":
            with self.subTest(char=char):
                left, right = f.ink_columns(ord(char))
                self.assertLess(right - left, f.advance + (f.cell_width - f.advance) / 2)
                self.assertAlmostEqual((left + right + 1) / 2, box_centre, delta=f.advance / 6)

    def test_underscores_join_into_a_line_at_the_menus_spacing(self):
        # Marker lines are rows of underscores at scales 0.5 and 0.6 with spacing 0.1 world units.
        f = self.font
        left, right = f.ink_columns(ord("_"))
        for scale in (0.5, 0.6):
            step = f.advance * (1 + 0.1 / (f.world_advance_milli / 1000 * scale))
            self.assertGreaterEqual(right + 1 - left, step, f"gaps at scale {scale}")


if __name__ == "__main__":
    if len(sys.argv) > 1:
        GAME_DIR = Path(sys.argv.pop(1))
    unittest.main()
