"""The six sound effects: format, length, levels that sit together, clean starts and ends, and
a conveyor loop that runs round without a click.

    /usr/bin/python3 tests/assets/test_audio_sounds.py [GAME_FOLDER]
"""
import sys
import tempfile
import unittest
import wave
from pathlib import Path

import numpy as np

# The built game folder, given by the test runner; without it the sounds are built here.
GAME_DIR = Path(sys.argv.pop(1)) if len(sys.argv) > 1 and not sys.argv[1].startswith("-") else None
ROOT = Path(__file__).resolve().parents[2]
sys.path.insert(0, str(ROOT / "assets"))
sys.dont_write_bytecode = True

from audio import make_sounds  # noqa: E402

# Effects: (shortest, longest) in seconds.
EFFECTS = {
    "sound/shoot.WAV": (0.15, 0.5),
    "sound/mainmenuchg.WAV": (0.03, 0.2),
    "sound/chk.WAV": (0.1, 0.4),
    "sound/bonus.WAV": (0.5, 1.5),
    "sound/eating.WAV": (0.25, 0.8),
}
BELT = "sound/conv.WAV"


def dbfs(value: float) -> float:
    return 20 * np.log10(max(value, 1e-12))


def read(path: Path) -> np.ndarray:
    """The samples as floats in -1..1; the file must be mono 16-bit 44.1 kHz PCM."""
    with wave.open(str(path)) as sound:
        assert (sound.getnchannels(), sound.getsampwidth(), sound.getframerate()) == (1, 2, 44100), path
        assert sound.getcomptype() == "NONE", path
        return np.frombuffer(sound.readframes(sound.getnframes()), "<i2") / 32768.0


def seam_click_ratio(loop: np.ndarray) -> float:
    """How sharply the wave bends where the end runs into the start, against how sharply it
    bends anywhere inside (1 or below: the seam is as smooth as the rest, no click)."""
    across = np.concatenate([loop[-2:], loop[:2]])
    return np.max(np.abs(np.diff(across, 2))) / np.percentile(np.abs(np.diff(loop, 2)), 99)


class SoundEffects(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.tmp = tempfile.TemporaryDirectory()
        folder = GAME_DIR
        if folder is None:
            folder = Path(cls.tmp.name)
            make_sounds.build(folder)
        cls.sounds = {path: read(folder / path) for path in [*EFFECTS, BELT]}

    @classmethod
    def tearDownClass(cls):
        cls.tmp.cleanup()

    def test_effects_last_their_moment_and_peak_near_minus_3_dbfs(self):
        for path, (shortest, longest) in EFFECTS.items():
            with self.subTest(path=path):
                sound = self.sounds[path]
                self.assertGreaterEqual(len(sound) / 44100, shortest)
                self.assertLessEqual(len(sound) / 44100, longest)
                self.assertTrue(-7.0 <= dbfs(np.max(np.abs(sound))) <= -2.0, f"peak {dbfs(np.max(np.abs(sound))):.1f}")

    def test_belt_is_a_quiet_loop_of_one_to_two_seconds(self):
        belt = self.sounds[BELT]
        self.assertTrue(1.0 <= len(belt) / 44100 <= 2.0)
        self.assertLessEqual(dbfs(np.max(np.abs(belt))), -10.0)
        belt_rms = dbfs(np.sqrt(np.mean(belt ** 2)))
        for path in EFFECTS:
            # It runs under the whole level: well below every effect that plays over it.
            effect_rms = dbfs(np.sqrt(np.mean(self.sounds[path] ** 2)))
            self.assertLess(belt_rms, effect_rms - 6.0, path)

    def test_no_clipping_and_no_dc_offset(self):
        for path, sound in self.sounds.items():
            with self.subTest(path=path):
                self.assertLess(np.max(np.abs(sound)), 32760 / 32768)
                self.assertLess(abs(np.mean(sound)), 0.002)

    def test_effects_start_and_end_in_silence(self):
        # A sound that starts or stops mid-wave clicks.
        for path in EFFECTS:
            with self.subTest(path=path):
                sound = self.sounds[path]
                self.assertLess(abs(sound[0]), 0.01)
                self.assertLess(dbfs(np.max(np.abs(sound[-88:]))), -40.0)

    def test_belt_loop_seam_has_no_click_and_no_jump_in_level(self):
        belt = self.sounds[BELT]
        self.assertLess(seam_click_ratio(belt), 1.0)
        quarter = len(belt) // 4
        start, end = (dbfs(np.sqrt(np.mean(part ** 2))) for part in (belt[:quarter], belt[-quarter:]))
        self.assertAlmostEqual(start, end, delta=1.5)

    def test_seam_check_catches_loops_cut_mid_sound(self):
        # The belt cut short no longer closes its circle; a cut can land by luck where the wave
        # happens to match, so the check must catch most cuts, not every one.
        belt = self.sounds[BELT]
        cuts = np.linspace(0.3 * len(belt), 0.9 * len(belt), 20).astype(int)
        caught = sum(seam_click_ratio(belt[:cut]) > 1.0 for cut in cuts)
        self.assertGreaterEqual(caught, 15)


if __name__ == "__main__":
    unittest.main()
