"""Our DDS writer (assets/formats/dds.py): header fields at their documented offsets, and pixels
that another reader (ImageMagick) sees in the right place and the right channel.

    /usr/bin/python3 test_formats_dds.py [game folder, unused]
"""
import struct
import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

import numpy as np

sys.argv[1:] = []  # the game folder CTest passes is not needed here
sys.dont_write_bytecode = True
sys.path.insert(0, str(Path(__file__).resolve().parents[2] / "assets"))
from formats.dds import encode  # noqa: E402

CONVERT = "/usr/bin/convert"


def fixture() -> np.ndarray:
    """3 wide, 2 high, every channel of every pixel different: a swapped channel, a flipped row
    order or a transposed picture all change what is read back."""
    rgba = np.zeros((2, 3, 4), np.uint8)
    for y in range(2):
        for x in range(3):
            base = 40 * (3 * y + x)
            rgba[y, x] = (base + 1, base + 2, base + 3, 255 - base)
    return rgba


class DdsWriterTest(unittest.TestCase):
    def test_header_fields_at_documented_offsets(self):
        data = encode(fixture())
        self.assertEqual(data[:4], b"DDS ")
        size, flags, height, width, pitch = struct.unpack_from("<5I", data, 4)
        self.assertEqual((size, height, width, pitch), (124, 2, 3, 12))
        self.assertEqual(flags, 0x1 | 0x2 | 0x4 | 0x8 | 0x1000)  # caps, height, width, pitch, pixel format
        pf_size, pf_flags, four_cc, bits, r, g, b, a = struct.unpack_from("<8I", data, 76)
        self.assertEqual((pf_size, pf_flags, four_cc, bits), (32, 0x40 | 0x1, 0, 32))
        self.assertEqual((r, g, b, a), (0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000))
        (caps,) = struct.unpack_from("<I", data, 108)
        self.assertEqual(caps, 0x1000)
        self.assertEqual(len(data), 128 + 3 * 2 * 4)

    def test_imagemagick_reads_back_the_same_pixels(self):
        picture = fixture()
        with tempfile.TemporaryDirectory() as folder:
            path = Path(folder) / "fixture.dds"
            path.write_bytes(encode(picture))
            command = [CONVERT, str(path), "-depth", "8", "rgba:-"]
            raw = subprocess.run(command, check=True, capture_output=True).stdout
        self.assertEqual(np.frombuffer(raw, np.uint8).reshape(2, 3, 4).tolist(), picture.tolist())

    def test_rejects_pictures_without_alpha(self):
        with self.assertRaises(ValueError):
            encode(np.zeros((2, 2, 3), np.uint8))


if __name__ == "__main__":
    unittest.main()
