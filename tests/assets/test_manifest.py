"""Every file of assets/manifest.txt is in the built game folder and loads as the game loads it.

    /usr/bin/python3 test_manifest.py <game folder>
"""
import contextlib
import io
import re
import struct
import subprocess
import sys
import tempfile
import textwrap
import unittest
import wave
from pathlib import Path

import numpy as np
from PIL import Image

GAME_DIR = Path(sys.argv.pop(1)) if len(sys.argv) > 1 else Path("build/game")
ASSETS = Path(__file__).resolve().parents[2] / "assets"
CONVERT = "/usr/bin/convert"
sys.dont_write_bytecode = True
sys.path.insert(0, str(ASSETS))

import build  # noqa: E402
from test_font import BLANK, game_codes, read_font  # noqa: E402


def manifest():
    """(path, scale x, scale y) of every listed file."""
    entries = []
    for line in (ASSETS / "manifest.txt").read_text().splitlines():
        if line.strip() and not line.startswith("#"):
            path, sx, sy = line.split()[:3]
            entries.append((path, float(sx), float(sy)))
    return entries


ENTRIES = manifest()


def built(pattern: str = ".*"):
    """The listed files matching pattern that exist: a missing file is reported once, above."""
    return [e for e in ENTRIES if re.fullmatch(pattern, e[0]) and (GAME_DIR / e[0]).is_file()]


class EveryFileTest(unittest.TestCase):
    def test_manifest_lists_the_game_files(self):
        # Guards the tests below against a manifest that reads as (nearly) empty.
        self.assertGreater(len(ENTRIES), 200)
        self.assertEqual(len({path for path, _, _ in ENTRIES}), len(ENTRIES), "a file is listed twice")

    def test_every_listed_file_exists(self):
        missing = [path for path, _, _ in ENTRIES if not (GAME_DIR / path).is_file()]
        if missing:
            self.fail(f"{len(missing)} files missing from {GAME_DIR}: " + ", ".join(missing[:20]))


class PictureTest(unittest.TestCase):
    def test_pictures_decode_at_twice_their_on_screen_size(self):
        for path, sx, sy in [e for e in built() if e[1] > 0 and e[2] > 0]:
            with self.subTest(path=path):
                with Image.open(GAME_DIR / path) as picture:
                    picture.load()  # decodes every row: a truncated file fails here
                    if path.endswith(".jpg"):
                        # Full-screen backgrounds: any size of the field's 4:3 shape, at least a window.
                        self.assertEqual(picture.format, "JPEG")
                        self.assertEqual(picture.width * 3, picture.height * 4)
                        self.assertGreaterEqual(picture.width, 800)
                    else:
                        self.assertEqual(picture.format, "PNG")
                        self.assertEqual(picture.size, (round(80 * sx), round(80 * sy)))
                        has_alpha = picture.mode in ("RGBA", "LA") or "transparency" in picture.info
                        # A picture over the whole field (the loading picture, the exit screen's
                        # background) may be opaque RGB; every other one is drawn over something.
                        whole_field = (sx, sy) == (20, 15) and picture.mode == "RGB"
                        self.assertTrue(has_alpha or whole_field, f"mode {picture.mode} has no alpha")


class ParticleTextureTest(unittest.TestCase):
    def test_particle_textures_are_white_shapes_in_alpha_that_imagemagick_reads(self):
        for path, _, _ in built(r"data/particle_\w+\.dds"):
            with self.subTest(path=path):
                data = (GAME_DIR / path).read_bytes()
                self.assertEqual(data[:4], b"DDS ")
                size, _, height, width, pitch = struct.unpack_from("<5I", data, 4)
                self.assertEqual((size, width, height, pitch), (124, 64, 64, 256))
                self.assertEqual(len(data), 128 + 64 * 64 * 4)
                bgra = np.frombuffer(data, np.uint8, offset=128).reshape(64, 64, 4)
                alpha = bgra[:, :, 3]
                self.assertTrue((bgra[:, :, :3][alpha > 0] == 255).all(), "the colour comes from the engine")
                border = np.concatenate([alpha[0], alpha[-1], alpha[:, 0], alpha[:, -1]])
                self.assertEqual(border.max(), 0, "a shape touching the edge shows a square particle")
                self.assertGreater(alpha.max(), 200)
                raw = subprocess.run([CONVERT, str(GAME_DIR / path), "-depth", "8", "rgba:-"],
                                     check=True, capture_output=True).stdout
                read_back = np.frombuffer(raw, np.uint8).reshape(64, 64, 4)
                self.assertTrue((read_back[:, :, 3] == alpha).all())


class MeshTest(unittest.TestCase):
    def test_sprite_mesh_is_a_textured_quad_of_1_6_centred_on_the_origin(self):
        text = (GAME_DIR / "data/sprite.x").read_text()
        self.assertTrue(text.startswith("xof 0303txt 0032"))
        numbers = lambda body: [float(n) for n in re.findall(r"-?\d+(?:\.\d+)?", body)]  # noqa: E731
        mesh = numbers(text[text.index("{", text.index("Mesh ")) :])
        count = int(mesh[0])
        vertices = np.array(mesh[1 : 1 + 3 * count]).reshape(count, 3)
        faces = int(mesh[1 + 3 * count])
        self.assertEqual((count, faces), (4, 2))
        self.assertEqual(vertices[:, :2].min(axis=0).tolist(), [-0.8, -0.8])
        self.assertEqual(vertices[:, :2].max(axis=0).tolist(), [0.8, 0.8])
        self.assertEqual(vertices[:, 2].tolist(), [0, 0, 0, 0])
        triangles = np.array(mesh[2 + 3 * count : 2 + 3 * count + 4 * faces]).reshape(faces, 4)
        self.assertEqual(triangles[:, 0].tolist(), [3, 3])
        corners = vertices[triangles[:, 1:].astype(int)][:, :, :2]
        areas = [abs(np.cross(t[1] - t[0], t[2] - t[0])) / 2 for t in corners]
        self.assertAlmostEqual(sum(areas), 1.6 * 1.6, msg="the two triangles cover the quad")
        uv = numbers(text[text.index("{", text.index("MeshTextureCoords")) :])
        self.assertEqual(int(uv[0]), 4)
        # The picture's top left corner (u, v = 0, 0) is on the quad's top left (y up).
        for (x, y, _), (u, v) in zip(vertices, np.array(uv[1:9]).reshape(4, 2)):
            self.assertEqual((u, v), ((x + 0.8) / 1.6, (0.8 - y) / 1.6))


class SoundTest(unittest.TestCase):
    def test_sound_effects_are_16_bit_44100_hz_wavs(self):
        for path, _, _ in built(r"sound/\w+\.WAV"):
            with self.subTest(path=path), wave.open(str(GAME_DIR / path)) as sound:
                self.assertEqual((sound.getsampwidth(), sound.getframerate()), (2, 44100))
                self.assertIn(sound.getnchannels(), (1, 2))
                self.assertGreater(sound.getnframes(), 0)

    def test_songs_load_in_libxmp_and_wrap_to_order_0(self):
        import lib.xmp as xmp

        for path, _, _ in built(r"sound/\w+\.xm"):
            with self.subTest(path=path), xmp.Player(GAME_DIR / path, rate=8000, mono=True) as player:
                self.assertGreater(len(player.info().orders), 0)
                played = player.render(seconds=20 * 60, loops=1)
                self.assertEqual(played.loop_counts[-1], 1, "the song never came to its end")
                self.assertEqual(played.positions[-1], 0, "the song loops to another order")


class FontTest(unittest.TestCase):
    def test_font_covers_the_game_encoding_with_one_advance(self):
        font = read_font(GAME_DIR)
        self.assertEqual(font.covered, game_codes())
        self.assertEqual(font.world_advance_milli, 1100)
        for code in sorted(font.covered - BLANK):
            self.assertGreater(font.cell(code)[:, :, 3].max(), 0.5, f"{hex(code)} has no glyph")
        box = (font.left_pad, font.left_pad + font.advance)
        for char in "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz":
            left, right = font.ink_columns(ord(char))
            self.assertLess(abs((left + right + 1) / 2 - sum(box) / 2), font.advance / 6, char)


def quietly():
    """Keeps the orchestrator's progress lines out of the test report."""
    stack = contextlib.ExitStack()
    stack.enter_context(contextlib.redirect_stdout(io.StringIO()))
    stack.enter_context(contextlib.redirect_stderr(io.StringIO()))
    return stack


class BuildTest(unittest.TestCase):
    """The orchestrator (assets/build.py) on a small tree of made-up generators."""

    def make_tree(self, generators: dict) -> Path:
        root = Path(self.enterContext(tempfile.TemporaryDirectory()))
        for module, body in generators.items():
            area, name = module.split(".")
            (root / area).mkdir(exist_ok=True)
            (root / area / "__init__.py").touch()
            (root / area / f"{name}.py").write_text(textwrap.dedent(body))
        return root

    def run_tree(self, root: Path):
        out = root / "out"
        out.mkdir()
        with quietly():
            return out, build.run_all(build.discover(root), out, 2, {}, assets=root)

    def test_menu_generators_start_after_the_play_pictures_are_made(self):
        root = self.make_tree({
            "play.make_eggs": """
                import time
                def build(out):
                    time.sleep(0.3)
                    (out / "egg.txt").write_text("egg")
            """,
            "menu.make_help": """
                def build(out):
                    (out / "help.txt").write_text("help shows " + (out / "egg.txt").read_text())
            """,
            "audio.make_sounds": """
                def build(out):
                    (out / "sound.txt").write_text("cluck")
            """,
        })
        out, (timings, failures) = self.run_tree(root)
        self.assertEqual(failures, [])
        self.assertEqual(set(timings), {"play.make_eggs", "menu.make_help", "audio.make_sounds"})
        self.assertEqual((out / "help.txt").read_text(), "help shows egg")

    def test_a_failing_generator_is_reported_with_its_traceback(self):
        root = self.make_tree({"formats.make_broken": """
            def build(out):
                raise ValueError('no such colour')
        """})
        _, (_, failures) = self.run_tree(root)
        self.assertEqual([module for module, _ in failures], ["formats.make_broken"])
        self.assertIn("ValueError: no such colour", failures[0][1])

    def test_missing_files_fail_the_check_only_once_their_area_exists(self):
        out = Path(self.enterContext(tempfile.TemporaryDirectory()))
        for name in ("particle_clot.dds", "particle_sharp.dds", "particle_dust.dds", "sprite.x"):
            (out / "data").mkdir(exist_ok=True)
            (out / "data" / name).touch()
        with quietly():
            self.assertTrue(build.check_manifest(out, {"formats"}, since=0))
            self.assertFalse(build.check_manifest(out, {"formats", "audio"}, since=0))


if __name__ == "__main__":
    unittest.main()
