"""Saving pictures: colours bled into transparent pixels, then PNG or JPEG."""
from pathlib import Path

import numpy as np
from PIL import Image


_NEIGHBOURS = ((-1, 0), (1, 0), (0, -1), (0, 1), (-1, -1), (-1, 1), (1, -1), (1, 1))


def bleed(rgba: np.ndarray, rounds: int = 8) -> np.ndarray:
    """Gives fully transparent pixels the colour of their nearest visible neighbours, so that
    smooth scaling shows no dark fringes. rgba: H x W x 4 uint8, straight (not premultiplied)."""
    out = rgba.copy()
    known = out[:, :, 3] > 0
    colour = out[:, :, :3].astype(np.float32)
    h, w = known.shape
    for _ in range(rounds):
        if known.all():
            break
        # Neighbours wrap round the edges; one padded copy serves all eight directions.
        padded_colour = np.pad(colour * known[:, :, None], ((1, 1), (1, 1), (0, 0)), mode="wrap")
        padded_known = np.pad(known, 1, mode="wrap")
        total = np.zeros_like(colour)
        count = np.zeros(known.shape, np.float32)
        for dy, dx in _NEIGHBOURS:
            total += padded_colour[1 - dy: 1 - dy + h, 1 - dx: 1 - dx + w]
            count += padded_known[1 - dy: 1 - dy + h, 1 - dx: 1 - dx + w]
        fill = (~known) & (count > 0)
        colour[fill] = total[fill] / count[fill][:, None]
        known = known | fill
    out[:, :, :3] = np.clip(colour, 0, 255).astype(np.uint8)
    out[:, :, 3] = rgba[:, :, 3]
    return out


def cairo_to_rgba(surface) -> np.ndarray:
    """A cairo ARGB32 image surface (premultiplied BGRA) as straight RGBA uint8."""
    surface.flush()
    w, h = surface.get_width(), surface.get_height()
    stride = surface.get_stride()
    data = np.frombuffer(surface.get_data(), np.uint8).reshape(h, stride)[:, : w * 4].reshape(h, w, 4)
    b, g, r, a = (data[:, :, i].astype(np.float32) for i in range(4))
    alpha = np.maximum(a, 1) / 255.0
    rgb = np.stack([r / alpha, g / alpha, b / alpha], axis=2)
    rgba = np.concatenate([np.clip(rgb, 0, 255), a[:, :, None]], axis=2).astype(np.uint8)
    return rgba


def save_png(surface_or_rgba, path: Path) -> None:
    """A picture with any transparency as RGBA, compressed hard. A wholly opaque one (the loading
    picture, the exit screen's background) as RGB compressed lightly: it is decoded while the
    player waits for it, and the same pixels come out in three quarters of the time (no alpha to
    inflate, and a light deflate inflates faster)."""
    rgba = surface_or_rgba if isinstance(surface_or_rgba, np.ndarray) else cairo_to_rgba(surface_or_rgba)
    path = Path(path)
    path.parent.mkdir(parents=True, exist_ok=True)
    if rgba[:, :, 3].min() == 255:
        Image.fromarray(np.ascontiguousarray(rgba[:, :, :3]), "RGB").save(path, compress_level=1)
    else:
        Image.fromarray(bleed(rgba), "RGBA").save(path, optimize=True)


def save_jpeg(surface_or_rgba, path: Path, quality: int = 90) -> None:
    rgba = surface_or_rgba if isinstance(surface_or_rgba, np.ndarray) else cairo_to_rgba(surface_or_rgba)
    path = Path(path)
    path.parent.mkdir(parents=True, exist_ok=True)
    Image.fromarray(rgba[:, :, :3], "RGB").save(path, quality=quality, optimize=True)
