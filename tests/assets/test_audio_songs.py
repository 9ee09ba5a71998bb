"""The two songs as the game plays them through libxmp: real XM modules that run through every
order and wrap to order 0, in tune, never clipping, never falling silent for a bar.

    /usr/bin/python3 tests/assets/test_audio_songs.py [GAME_FOLDER]
"""
import sys
import tempfile
import unittest
from pathlib import Path

import numpy as np

# The built game folder, given by the test runner; without it the songs are built here.
GAME_DIR = Path(sys.argv.pop(1)) if len(sys.argv) > 1 and not sys.argv[1].startswith("-") else None
ROOT = Path(__file__).resolve().parents[2]
sys.path.insert(0, str(ROOT / "assets"))
sys.dont_write_bytecode = True

from audio import make_music, song_game, song_menu  # noqa: E402
from audio.xm_writer import key_frequency  # noqa: E402
from lib import xmp  # noqa: E402

RATE = 44100
# Song: (shortest, longest) time to the loop point, in seconds.
SONGS = {"sound/1.xm": (60, 90), "sound/2.xm": (60, 120)}
MAX_BYTES = 300 * 1024


def dbfs(value: float) -> float:
    return 20 * np.log10(max(value, 1e-12))


def pitch(segment: np.ndarray, expected: float) -> float:
    """The period of `segment` near 1/expected by autocorrelation, as a frequency."""
    segment = segment - segment.mean()
    correlation = np.fft.irfft(np.abs(np.fft.rfft(segment, 4 * len(segment))) ** 2)[: len(segment)]
    low, high = int(RATE / expected * 0.8), int(RATE / expected * 1.25) + 2
    lag = low + int(np.argmax(correlation[low:high]))
    before, at, after = correlation[lag - 1:lag + 2]
    return RATE / (lag + 0.5 * (before - after) / (before - 2 * at + after))


class Songs(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.tmp = tempfile.TemporaryDirectory()
        cls.folder = GAME_DIR
        if cls.folder is None:
            cls.folder = Path(cls.tmp.name)
            make_music.build(cls.folder)
        cls.info, cls.played = {}, {}
        for path in SONGS:
            with xmp.Player(cls.folder / path, rate=RATE) as player:
                cls.info[path] = player.info()
                cls.played[path] = player.render(seconds=300, loops=1)

    @classmethod
    def tearDownClass(cls):
        cls.tmp.cleanup()

    def test_songs_are_small_xm_modules_that_restart_at_order_0(self):
        for path in SONGS:
            with self.subTest(path=path):
                info = self.info[path]
                self.assertIn("XM 1.04", info.type)
                self.assertEqual(info.restart, 0)
                self.assertLess((self.folder / path).stat().st_size, MAX_BYTES)

    def test_songs_play_every_order_in_turn_then_wrap_to_0(self):
        for path, (shortest, longest) in SONGS.items():
            with self.subTest(path=path):
                played = self.played[path]
                # The order positions in the order they were played, each run counted once.
                runs = [int(p) for i, p in enumerate(played.positions) if i == 0 or p != played.positions[i - 1]]
                self.assertEqual(runs, list(range(len(self.info[path].orders))) + [0])
                self.assertEqual(played.loop_counts[-1], 1)
                wrap = played.frame_start[-1] / RATE
                self.assertTrue(shortest <= wrap <= longest, f"loops after {wrap:.1f} s")

    def test_mix_never_clips_and_is_never_silent_for_a_bar(self):
        for path in SONGS:
            with self.subTest(path=path):
                pcm = self.played[path].pcm.astype(np.float64) / 32768
                self.assertLess(dbfs(np.max(np.abs(pcm))), -1.0)
                self.assertTrue(-30 <= dbfs(np.sqrt(np.mean(pcm ** 2))) <= -14)
                # Two seconds is a bar or less in both songs.
                mono = pcm.mean(axis=1)
                window, hop = 2 * RATE, RATE // 4
                quietest = min(dbfs(np.sqrt(np.mean(mono[i:i + window] ** 2)))
                               for i in range(0, len(mono) - window, hop))
                self.assertGreater(quietest, -40.0)

    def test_every_written_note_sounds_at_concert_pitch(self):
        for path in SONGS:
            info = self.info[path]
            notes = self.played[path].notes
            for channel in range(info.channels):
                written = set(notes[:, channel]) - {0, xmp.KEY_OFF}
                if len(written) < 5:
                    continue  # a drum
                with self.subTest(path=path, channel=channel):
                    self.assert_channel_in_tune(path, channel)

    def assert_channel_in_tune(self, path: str, channel: int):
        with xmp.Player(self.folder / path, rate=RATE, mono=True) as player:
            for other in range(self.info[path].channels):
                player.mute(other, other != channel)
            played = player.render(seconds=300, loops=1)
        sound = played.mono()
        notes = played.notes[:, channel]
        # Where each note starts: the first frame of a row that carries it.
        row_start = np.r_[True, (played.rows[1:] != played.rows[:-1]) | (played.positions[1:] != played.positions[:-1])]
        onsets = [(played.frame_start[i], notes[i]) for i in np.flatnonzero(row_start & (notes > 0))]
        errors = []
        for (start, note), (end, _) in zip(onsets, onsets[1:] + [(len(sound), 0)]):
            # Skip the pluck (and any note delay), measure up to a quarter second of the ring.
            begin, stop = start + int(0.05 * RATE), min(end, start + RATE // 4)
            if note == xmp.KEY_OFF or stop - begin < int(0.06 * RATE):
                continue
            expected = key_frequency(note - 1)
            errors.append(1200 * np.log2(pitch(sound[begin:stop], expected) / expected))
        errors = np.abs(errors)
        self.assertGreater(len(errors), 20)
        self.assertLess(np.median(errors), 3.0)
        self.assertLess(np.max(errors), 12.0, "a note is out of tune (vibrato stays within about 15 cents)")


class SongInstruments(unittest.TestCase):
    def test_looped_samples_run_round_without_a_step(self):
        # A sustained note plays its loop over and over: a jump where the loop's end meets its
        # start would buzz at the loop's rate.
        for song in (song_menu, song_game):
            for instrument in song.instruments():
                sample = instrument.sample
                if sample.loop_start is None:
                    continue
                with self.subTest(song=song.__name__, instrument=instrument.name):
                    loop = sample.data[sample.loop_start:]
                    largest_step = np.max(np.abs(np.diff(loop)))
                    self.assertLessEqual(abs(loop[0] - loop[-1]), 1.2 * largest_step)
                    if sample.loop_start:
                        # ...nor where the attack hands over to the loop.
                        entry = sample.data[sample.loop_start - 1:sample.loop_start + 1]
                        self.assertLessEqual(abs(entry[1] - entry[0]), 1.2 * largest_step)


if __name__ == "__main__":
    unittest.main()
