"""Writes uncompressed A8R8G8B8 DDS files: the one texture format the engine reads besides PNG/JPEG."""
import struct
from pathlib import Path

import numpy as np

MAGIC = b"DDS "
HEADER_SIZE = 124
PIXEL_FORMAT_SIZE = 32

# Header flags: which header fields are valid.
DDSD_CAPS, DDSD_HEIGHT, DDSD_WIDTH, DDSD_PITCH, DDSD_PIXELFORMAT = 0x1, 0x2, 0x4, 0x8, 0x1000
# Pixel format flags.
DDPF_ALPHAPIXELS, DDPF_RGB = 0x1, 0x40
DDSCAPS_TEXTURE = 0x1000

RED_MASK, GREEN_MASK, BLUE_MASK, ALPHA_MASK = 0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000


def header(width: int, height: int) -> bytes:
    """The magic and the 124-byte header of a width x height A8R8G8B8 texture."""
    pixel_format = struct.pack(
        "<8I", PIXEL_FORMAT_SIZE, DDPF_RGB | DDPF_ALPHAPIXELS, 0, 32,
        RED_MASK, GREEN_MASK, BLUE_MASK, ALPHA_MASK,
    )
    flags = DDSD_CAPS | DDSD_HEIGHT | DDSD_WIDTH | DDSD_PITCH | DDSD_PIXELFORMAT
    pitch = 4 * width
    fields = struct.pack("<7I", HEADER_SIZE, flags, height, width, pitch, 0, 0)  # depth, mipmap count 0
    reserved = bytes(4 * 11)
    caps = struct.pack("<5I", DDSCAPS_TEXTURE, 0, 0, 0, 0)  # caps2..4, reserved2
    out = MAGIC + fields + reserved + pixel_format + caps
    assert len(out) == 4 + HEADER_SIZE
    return out


def encode(rgba: np.ndarray) -> bytes:
    """The whole file for an H x W x 4 uint8 RGBA picture (straight alpha), rows top to bottom."""
    if rgba.dtype != np.uint8 or rgba.ndim != 3 or rgba.shape[2] != 4:
        raise ValueError("expected an H x W x 4 uint8 array")
    height, width = rgba.shape[:2]
    bgra = np.ascontiguousarray(rgba[:, :, [2, 1, 0, 3]])
    return header(width, height) + bgra.tobytes()


def save_dds(rgba: np.ndarray, path: Path) -> None:
    path = Path(path)
    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_bytes(encode(rgba))


def decode(data: bytes) -> np.ndarray:
    """RGBA pixels of a file written by encode (uncompressed A8R8G8B8 only)."""
    if data[:4] != MAGIC or len(data) < 4 + HEADER_SIZE:
        raise ValueError("not a DDS file")
    height, width = struct.unpack_from("<2I", data, 12)
    pixels = np.frombuffer(data, np.uint8, count=width * height * 4, offset=4 + HEADER_SIZE)
    return pixels.reshape(height, width, 4)[:, :, [2, 1, 0, 3]].copy()
