"""Our XM writer, checked by playing small modules through libxmp: notes sound at concert
pitch whatever rate a sample was made at, the volume column and the envelope shape the level,
and a pattern jump takes the song back to order 0.

    /usr/bin/python3 tests/assets/test_audio_xm_writer.py [GAME_FOLDER]
"""
import sys
import unittest
from pathlib import Path

import numpy as np

# The test runner passes the game folder; these modules are made here instead.
if len(sys.argv) > 1 and not sys.argv[1].startswith("-"):
    sys.argv.pop(1)
ROOT = Path(__file__).resolve().parents[2]
sys.path.insert(0, str(ROOT / "assets"))
sys.dont_write_bytecode = True

from audio import xm_writer as xm  # noqa: E402
from audio.tracker import key  # noqa: E402
from lib import xmp  # noqa: E402

RATE = 44100
ROW_SECONDS = 6 * 2.5 / 125


def sine_instrument(rate: int, period: int, envelope=None, sustain=None) -> xm.Instrument:
    """A looped sine of `period` samples made at `rate`, tuned so its keys play at concert pitch."""
    cycle = 0.8 * np.sin(2 * np.pi * np.arange(period) / period)
    sample = xm.Sample(np.tile(cycle, 4), rate, xm.base_key_of(rate / period), loop_start=0)
    return xm.Instrument("sine", sample, envelope=envelope, sustain=sustain)


def module(cells: list[tuple[int, int, xm.Cell]], instrument: xm.Instrument, patterns: int = 1,
           orders=None) -> bytes:
    built = [xm.Pattern(32, 2) for _ in range(patterns)]
    for pattern, row, cell in cells:
        built[pattern].set(row, 0, cell)
    return xm.Module("test", 2, 6, 125, built, orders or list(range(patterns)), [instrument]).to_bytes()


def render(data: bytes, seconds: float = 30) -> xmp.Rendering:
    with xmp.Player(data, rate=RATE, mono=True) as player:
        return player.render(seconds=seconds, loops=1)


def peak_frequency(segment: np.ndarray) -> float:
    size = 1 << 20
    spectrum = np.abs(np.fft.rfft(segment * np.hanning(len(segment)), size))
    return np.argmax(spectrum) * RATE / size


def rms_dbfs(segment: np.ndarray) -> float:
    return 20 * np.log10(max(np.sqrt(np.mean(segment ** 2)), 1e-12))


class NoteNames(unittest.TestCase):
    def test_note_names_are_concert_pitch(self):
        for name, hertz in [("C4", 261.63), ("A4", 440.0), ("F#5", 739.99), ("Bb2", 116.54), ("B0", 30.87)]:
            with self.subTest(name=name):
                self.assertAlmostEqual(xm.key_frequency(key(name)), hertz, delta=0.01)


class Writer(unittest.TestCase):
    def test_keys_sound_at_concert_pitch_whatever_the_sample_rate(self):
        # (rate the sample was made at, samples per cycle, key played)
        for rate, period, name in [(44100, 64, "C2"), (22050, 100, "A4"), (8363, 32, "C7"), (32000, 77, "F#5"),
                                   (11025, 128, "E1")]:
            with self.subTest(rate=rate, period=period, key=name):
                note = xm.Cell(key(name) + 1, 1, 0x50)
                sound = render(module([(0, 0, note)], sine_instrument(rate, period))).mono()
                heard = peak_frequency(sound[int(0.1 * RATE):int(2.0 * RATE)])
                cents = 1200 * np.log2(heard / xm.key_frequency(key(name)))
                self.assertLess(abs(cents), 2.0)

    def test_volume_column_sets_the_note_level(self):
        cells = [(0, 0, xm.Cell(key("A4") + 1, 1, 0x10 + 64)), (0, 16, xm.Cell(key("A4") + 1, 1, 0x10 + 32))]
        sound = render(module(cells, sine_instrument(RATE, 100))).mono()
        row = int(ROW_SECONDS * RATE)
        loud, soft = (rms_dbfs(sound[start + row:start + 8 * row]) for start in (0, 16 * row))
        self.assertAlmostEqual(loud - soft, 6.02, delta=0.3)

    def test_envelope_holds_at_its_sustain_point_until_the_key_is_released(self):
        # Up in 2 ticks, down to half by tick 10, held there, then gone 10 ticks after release.
        instrument = sine_instrument(RATE, 100, envelope=[(0, 0), (2, 64), (10, 32), (20, 0)], sustain=2)
        cells = [(0, 0, xm.Cell(key("A4") + 1, 1)), (0, 16, xm.Cell(xm.KEY_OFF))]
        sound = render(module(cells, instrument)).mono()
        row = int(ROW_SECONDS * RATE)
        held_early, held_late = rms_dbfs(sound[3 * row:5 * row]), rms_dbfs(sound[13 * row:15 * row])
        self.assertAlmostEqual(held_early, held_late, delta=0.5)
        self.assertLess(rms_dbfs(sound[18 * row:20 * row]), held_late - 40)

    def test_pattern_jump_goes_back_to_order_0(self):
        cells = [(0, 0, xm.Cell(key("A4") + 1, 1)), (1, 3, xm.Cell(effect=xm.EFFECT_JUMP, parameter=0))]
        played = render(module(cells, sine_instrument(RATE, 100), patterns=3))
        runs = [int(p) for i, p in enumerate(played.positions) if i == 0 or p != played.positions[i - 1]]
        self.assertEqual(runs, [0, 1, 0])
        self.assertEqual(played.loop_counts[-1], 1)
        self.assertEqual(played.rows[played.positions == 1].max(), 3)

    def test_orders_must_name_existing_patterns(self):
        with self.assertRaises(ValueError):
            module([], sine_instrument(RATE, 100), patterns=1, orders=[0, 1])


if __name__ == "__main__":
    unittest.main()
