"""The three particle textures: a smoke puff (gun recoil), a spark (gun muzzle), a dust mote (hatching).

Each is 64 x 64, white, with the shape in alpha: the engine tints particles with their colour.
The shapes stay clear of the texture's border so that no particle shows a square edge.
"""
from pathlib import Path

import numpy as np
from PIL import Image

from formats.dds import save_dds

SIZE = 64


def _polar():
    """Distance from the centre (1 at the middle of an edge) and angle of every pixel."""
    centre = (SIZE - 1) / 2
    y, x = np.mgrid[0:SIZE, 0:SIZE].astype(np.float64)
    dx, dy = (x - centre) / (SIZE / 2), (y - centre) / (SIZE / 2)
    return dx, dy, np.hypot(dx, dy), np.arctan2(dy, dx)


def _smoothstep(edge0, edge1, x):
    t = np.clip((x - edge0) / (edge1 - edge0), 0.0, 1.0)
    return t * t * (3 - 2 * t)


def _value_noise(rng, cells: int) -> np.ndarray:
    """Smooth noise in 0..1 over the texture, with about `cells` bumps across it."""
    grid = rng.random((cells + 1, cells + 1)).astype(np.float32)
    picture = Image.fromarray(grid, "F").resize((SIZE, SIZE), Image.BICUBIC)
    return np.clip(np.asarray(picture, np.float64), 0.0, 1.0)


def _white(alpha: np.ndarray) -> np.ndarray:
    rgba = np.full((SIZE, SIZE, 4), 255, np.uint8)
    rgba[:, :, 3] = np.clip(np.round(alpha * 255), 0, 255).astype(np.uint8)
    return rgba


def smoke_puff() -> np.ndarray:
    """A billowy round cloud: soft lobes around a dense middle, thinning to nothing at the rim."""
    rng = np.random.default_rng(7)
    dx, dy, r, _ = _polar()
    density = np.exp(-((r / 0.42) ** 2)) * 1.2
    for i in range(7):
        angle = i * 2 * np.pi / 7 + rng.uniform(-0.3, 0.3)
        distance = rng.uniform(0.32, 0.42)
        size = rng.uniform(0.2, 0.27)
        bx, by = distance * np.cos(angle), distance * np.sin(angle)
        density += 0.8 * np.exp(-(((dx - bx) ** 2 + (dy - by) ** 2) / size**2))
    density *= 0.55 + 0.9 * _value_noise(rng, 7)
    alpha = (1 - np.exp(-1.1 * density)) * _smoothstep(0.98, 0.7, r)
    return _white(0.9 * alpha / alpha.max())


def spark() -> np.ndarray:
    """A hot white core with a glow and a four-pointed twinkle, fainter rays on the diagonals."""
    dx, dy, r, _ = _polar()
    core = np.exp(-((r / 0.16) ** 2))
    glow = 0.55 * np.exp(-((r / 0.42) ** 2))
    straight = np.exp(-np.abs(dy) / 0.035) * np.exp(-np.abs(dx) / 0.38)
    straight += np.exp(-np.abs(dx) / 0.035) * np.exp(-np.abs(dy) / 0.38)
    u, v = (dx + dy) / np.sqrt(2), (dx - dy) / np.sqrt(2)
    diagonal = np.exp(-np.abs(v) / 0.03) * np.exp(-np.abs(u) / 0.2)
    diagonal += np.exp(-np.abs(u) / 0.03) * np.exp(-np.abs(v) / 0.2)
    alpha = np.clip(core + glow + 0.8 * straight + 0.45 * diagonal, 0, 1) * _smoothstep(0.98, 0.8, r)
    return _white(alpha)


def dust_mote() -> np.ndarray:
    """A lumpy, grainy clump: its rim wanders with the angle and its inside is patchy."""
    rng = np.random.default_rng(11)
    _, _, r, theta = _polar()
    rim = 0.64 + sum(
        rng.uniform(0.03, 0.08) * np.sin(k * theta + rng.uniform(0, 2 * np.pi)) for k in (2, 3, 5, 7)
    )
    body = _smoothstep(rim, rim * 0.35, r)
    patches = 0.55 + 0.45 * _value_noise(rng, 5)
    grain = 0.85 + 0.15 * _value_noise(rng, 21)
    alpha = body * patches * grain * _smoothstep(0.98, 0.8, r)
    return _white(0.85 * alpha / alpha.max())


def build(out_dir: Path) -> None:
    data = Path(out_dir) / "data"
    save_dds(smoke_puff(), data / "particle_clot.dds")
    save_dds(spark(), data / "particle_sharp.dds")
    save_dds(dust_mote(), data / "particle_dust.dds")
