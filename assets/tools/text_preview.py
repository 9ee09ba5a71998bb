"""Draws texts with the game font as the engine does, to judge the font on the real grounds.

Each glyph's cell is stretched to its place on the screen and sampled bilinearly without
mipmaps, as SDL's linear filtering does, from the atlas or the halved copy of it the engine
picks for the text's size; the texel colour is multiplied by the print colour.
A font with a halo grid has every halo of a text drawn first, in the halo colour the engine
picks for the print colour (halo_colour), then the glyphs.
Positions follow the engine's rules: the first advance box starts at x, capitals are centred on y.
"""
import numpy as np

from formats.wid import GRID, HALO_GRID, FontMetrics

FIELD_UNITS_X, FIELD_UNITS_Y = 32.0, 24.0  # the field is x -16..16, y -12..12 (y up)
DARK_HALO = (0.0, 0.0, 0.0)
LIGHT_HALO = (255 / 255, 247 / 255, 219 / 255)


def relative_luminance(rgb) -> np.ndarray:
    """The web's guidelines' relative luminance of sRGB colours (0..1, last axis RGB)."""
    rgb = np.asarray(rgb, np.float64)
    linear = np.where(rgb <= 0.04045, rgb / 12.92, ((rgb + 0.055) / 1.055) ** 2.4)
    return linear @ np.array([0.2126, 0.7152, 0.0722])


def contrast(a, b) -> np.ndarray:
    """Contrast ratio (1..21) between two luminances."""
    light, dark = np.maximum(a, b), np.minimum(a, b)
    return (light + 0.05) / (dark + 0.05)


def halo_colour(colour):
    """The engine's halo under a text of colour (r, g, b): black or cream, whichever contrasts more."""
    text = relative_luminance(colour[:3])
    on_dark = contrast(text, relative_luminance(DARK_HALO))
    on_light = contrast(text, relative_luminance(LIGHT_HALO))
    return DARK_HALO if on_dark >= on_light else LIGHT_HALO


MOST_HALVINGS = 3  # the engine's: copies down to an eighth, while the cells stay whole


class Font:
    def __init__(self, metrics: FontMetrics, atlas_rgba):
        self.metrics = metrics
        self.atlas = np.asarray(atlas_rgba, np.float32) / 255.0
        self._copies = [self.atlas]

    def halvings(self) -> int:
        m, count = self.metrics, 0
        while count < MOST_HALVINGS and m.cell_width % (2 << count) == 0 and m.cell_height % (2 << count) == 0:
            count += 1
        return count

    def level_for(self, pixels_per_texel: float) -> int:
        """The copy the engine draws from: the smallest that is not enlarged."""
        level = 0
        while level < self.halvings() and pixels_per_texel * (2 << level) <= 1.0:
            level += 1
        return level

    def copy(self, level: int) -> np.ndarray:
        """The atlas halved level times, each time by averaging 2 x 2 texels (alpha-weighted)."""
        while len(self._copies) <= level:
            a = self._copies[-1]
            h, w = a.shape[0] // 2, a.shape[1] // 2
            blocks = a[: 2 * h, : 2 * w].reshape(h, 2, w, 2, 4)
            alpha = blocks[..., 3].mean(axis=(1, 3))
            rgb = (blocks[..., :3] * blocks[..., 3:4]).mean(axis=(1, 3))
            rgb = np.divide(rgb, alpha[..., None], out=np.ones_like(rgb), where=alpha[..., None] > 0)
            self._copies.append(np.concatenate([rgb, alpha[..., None]], axis=2))
        return self._copies[level]

    @property
    def has_halos(self) -> bool:
        return bool(self.metrics.flags & HALO_GRID)

    def cell(self, code: int, halo: bool = False, level: int = 0) -> np.ndarray:
        m = self.metrics
        width, height = m.cell_width >> level, m.cell_height >> level
        top = (code // GRID + (GRID if halo else 0)) * height
        left = (code % GRID) * width
        return self.copy(level)[top : top + height, left : left + width]


def _bilinear(cell: np.ndarray, u: np.ndarray, v: np.ndarray) -> np.ndarray:
    """Samples cell (H x W x 4) at texel coordinates u (columns) and v (rows), clamped to its edge."""
    h, w = cell.shape[:2]
    u = np.clip(u - 0.5, 0, w - 1)
    v = np.clip(v - 0.5, 0, h - 1)
    u0, v0 = np.floor(u).astype(int), np.floor(v).astype(int)
    u1, v1 = np.minimum(u0 + 1, w - 1), np.minimum(v0 + 1, h - 1)
    fu, fv = (u - u0)[None, :, None], (v - v0)[:, None, None]
    top = cell[v0][:, u0] * (1 - fu) + cell[v0][:, u1] * fu
    bottom = cell[v1][:, u0] * (1 - fu) + cell[v1][:, u1] * fu
    return top * (1 - fv) + bottom * fv


def print_text(
    screen: np.ndarray, font: Font, text: bytes, x: float, y: float, scale=(1.0, 1.0), spacing=0.1,
    colour=(1.0, 1.0, 1.0, 1.0), centred=False, halos=True,
) -> None:
    """Blends text into screen (H x W x 3 floats 0..1 showing the whole field), at world (x, y);
    without halos, the glyphs alone."""
    m = font.metrics
    px_per_unit = screen.shape[1] / FIELD_UNITS_X
    world_advance = m.world_advance_milli / 1000.0 * scale[0]
    world_per_texel_x = world_advance / m.advance
    world_per_texel_y = m.world_advance_milli / 1000.0 * scale[1] / m.advance
    step = world_advance + spacing
    if centred:
        x -= (len(text) * step - spacing) / 2
    cap_centre = m.baseline - m.cap_height / 2
    cell_top = y + cap_centre * world_per_texel_y  # world y of the cell's top edge
    colour = tuple(colour) + (1.0,) * (4 - len(colour))
    layers = [(True, halo_colour(colour) + colour[3:])] if font.has_halos and halos else []
    for halo, tint in layers + [(False, colour)]:
        _draw_layer(screen, font, text, x, cell_top, step, world_per_texel_x, world_per_texel_y,
                    px_per_unit, np.array(tint, np.float32), halo)


def _draw_layer(screen, font, text, x, cell_top, step, world_per_texel_x, world_per_texel_y,
                px_per_unit, tint, halo) -> None:
    m = font.metrics
    level = font.level_for(max(world_per_texel_x, world_per_texel_y) * px_per_unit)
    for i, code in enumerate(text):
        cell_left = x + i * step - m.left_pad * world_per_texel_x
        # Screen pixels covered by the cell.
        sx0 = (cell_left + FIELD_UNITS_X / 2) * px_per_unit
        sx1 = sx0 + m.cell_width * world_per_texel_x * px_per_unit
        sy0 = (FIELD_UNITS_Y / 2 - cell_top) * px_per_unit
        sy1 = sy0 + m.cell_height * world_per_texel_y * px_per_unit
        cols = np.arange(max(0, int(np.floor(sx0))), min(screen.shape[1], int(np.ceil(sx1))))
        rows = np.arange(max(0, int(np.floor(sy0))), min(screen.shape[0], int(np.ceil(sy1))))
        if len(cols) == 0 or len(rows) == 0:
            continue
        u = (cols + 0.5 - sx0) / (sx1 - sx0) * m.cell_width
        v = (rows + 0.5 - sy0) / (sy1 - sy0) * m.cell_height
        texels = _bilinear(font.cell(code, halo, level), u / (1 << level), v / (1 << level)) * tint
        alpha = texels[:, :, 3:4]
        region = screen[rows[0] : rows[-1] + 1, cols[0] : cols[-1] + 1]
        region[:] = texels[:, :, :3] * alpha + region * (1 - alpha)
