"""The game font file (.wid): a monospaced glyph atlas PNG behind a 60-byte little-endian header.

The engine has its own reader; this one serves the asset tools (contact sheet, previews).
"""
import io
import struct
from dataclasses import dataclass

from PIL import Image

MAGIC = b"CWFONT01"
HEADER = struct.Struct("<8s8H32sI")  # magic, 8 metrics, coverage bits, PNG length
GRID = 16  # the atlas is 16 x 16 cells, code c at column c % 16, row c // 16


@dataclass
class FontMetrics:
    cell_width: int
    cell_height: int
    advance: int  # pixels, the same for every character
    left_pad: int  # from the cell's left edge to the start of the advance box
    baseline: int  # from the cell's top
    cap_height: int
    world_advance_milli: int  # world advance at scale 1, thousandths of a world unit
    flags: int = 0  # HALO_GRID: a second 16 x 16 grid below the first holds each glyph's halo


HALO_GRID = 1


def coverage_bits(codes) -> bytes:
    bits = bytearray(32)
    for code in codes:
        bits[code >> 3] |= 1 << (code & 7)
    return bytes(bits)


def encode(metrics: FontMetrics, codes, atlas_png: bytes) -> bytes:
    head = HEADER.pack(
        MAGIC,
        metrics.cell_width,
        metrics.cell_height,
        metrics.advance,
        metrics.left_pad,
        metrics.baseline,
        metrics.cap_height,
        metrics.world_advance_milli,
        metrics.flags,
        coverage_bits(codes),
        len(atlas_png),
    )
    return head + atlas_png


def decode(data: bytes):
    """(metrics, covered codes, atlas as an RGBA PIL image) of a .wid file's bytes."""
    if len(data) < HEADER.size:
        raise ValueError("font file too short")
    magic, *numbers, bits, length = HEADER.unpack_from(data)
    if magic != MAGIC:
        raise ValueError(f"not a game font: magic {magic!r}")
    metrics = FontMetrics(*numbers)
    codes = [c for c in range(256) if bits[c >> 3] & (1 << (c & 7))]
    png = data[HEADER.size : HEADER.size + length]
    if len(png) != length:
        raise ValueError("font file truncated")
    atlas = Image.open(io.BytesIO(png))
    atlas.load()
    return metrics, codes, atlas.convert("RGBA")
