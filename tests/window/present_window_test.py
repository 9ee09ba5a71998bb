"""Both ways of presenting frames (COOPWARD_PRESENT=renderer and =compositor) show the same
picture of the main menu, of a level in play and of a paused game.

The game runs on its scripted frame clock (COOPWARD_FRAME_CLOCK), so each picture is a known
frame whatever the machine's speed: the clock runs a count of frames, then stands still and
says so on standard error; a key pressed while it stands is taken at that frozen instant and
lets it run the next count. Each path runs twice, and the two runs of one path must agree to the
pixel (a fault of the frame clock, or stale pixels the compositor failed to redraw, shows up
there); the two paths agree within the tolerance stated below. Screenshots of every run are kept
in OUT_DIR, with difference pictures of any comparison that failed.

    present_window_test.py GAME_DIR OUT_DIR
"""
import sys
import threading
import time
import unittest
from pathlib import Path

import numpy as np
from PIL import Image

HERE = Path(__file__).resolve().parent
sys.path.insert(0, str(HERE))
sys.path.insert(0, str(HERE.parents[1] / "bench"))
from saved_level import write_saved_level  # noqa: E402
from vision import field  # noqa: E402
from vision.desktop import Desktop, wait_for  # noqa: E402
from vision.session import FIELD_HEIGHT, FIELD_WIDTH, end_cleanly_on_terminate  # noqa: E402

GAME = Path(sys.argv[1]) if len(sys.argv) > 1 else Path("build/game")
OUT = Path(sys.argv[2]) if len(sys.argv) > 2 else Path("/tmp/coopward-present")

PATHS = ("renderer", "compositor")
RUNS = 2
# The menu after the cow, the bird and the snail have walked for two and a half seconds.
MENU_FRAMES = "150"
# A resumed game comes back paused: 30 frames of that, P, 600 frames of play (a hen comes every
# three seconds with eggs for the track), P, 30 frames paused.
LEVEL = 5
LEVEL_FRAMES = "30,600,30"
STANDS = "time stands"

# Renderer against compositor. The accelerated renderer (OpenGL) and SDL's software renderer
# sample scaled and turned pictures each their own way and round alpha blending differently, so
# the edges of the turned gun and of the sparks differ by up to about 50 levels, never by more
# than a pixel's worth of placement; everything else agrees within a level or two. So each pixel
# is compared with the other picture's pixels at the same place and one pixel around, the
# nearest counting. Measured on Xvfb with llvmpipe, with the letters of the text on whole pixels
# (the software renderer cuts a position down to a whole pixel, OpenGL draws it where it falls),
# the worst of the four scenes: largest 49 (the level in play), mean 0.13, 0.05 % of the pixels
# beyond 8. The bounds stand a little above; a picture missing, left behind or a pixel further
# out of place exceeds them at once.
NEAR_LARGEST = 64
MEAN_DIFFERENCE = 0.25
ROUNDING = 8
NEAR_BEYOND_ROUNDING = 0.001  # a fraction of the pixels

# The pause text, centred on the field's middle at twice the font's size.
PAUSE_BOX = tuple(int(v) for v in (*field.world_to_pixel(-6, 1.5), *field.world_to_pixel(6, -1.5)))
FIELD_BOX = (0, 0, FIELD_WIDTH, FIELD_HEIGHT)
# The fence and the belt the hens walk along, left of the panel.
BELT_BOX = tuple(int(v) for v in (*field.world_to_pixel(-16, 12), *field.world_to_pixel(11.8, 6.4)))


def crop(picture, box):
    left, top, right, bottom = box
    return picture[top:bottom, left:right].astype(np.int16)


def mean_difference(a, b, box):
    return float(np.abs(crop(a, box) - crop(b, box)).mean())


def save(picture, name):
    Image.fromarray(np.ascontiguousarray(picture.astype(np.uint8))).save(OUT / ("%s.png" % name))


def save_difference(a, b, name):
    """Each pixel's largest channel difference, eight times brighter."""
    difference = np.abs(a.astype(np.int16) - b.astype(np.int16)).max(axis=2)
    amplified = np.clip(difference * 8, 0, 255).astype(np.uint8)
    save(np.repeat(amplified[:, :, None], 3, axis=2), name + "-difference")


class Run:
    """One start of the game on one path, stepped by its frame clock; its screenshots by scene."""

    active = set()  # runs under way, for a test runner's timeout to end

    def __init__(self, path, number, kind):
        self.name = "%s-%s-%d" % (kind, path, number)
        self.desktop = Desktop(GAME, OUT, self.name)
        Run.active.add(self)
        self.desktop.env["COOPWARD_PRESENT"] = path
        self.desktop.env["COOPWARD_FRAME_CLOCK"] = MENU_FRAMES if kind == "menu" else LEVEL_FRAMES
        if kind == "level":
            write_saved_level(self.desktop.game, LEVEL)
        self.log = OUT / ("%s-game.txt" % self.name)
        self.shots = {}

    def stands(self):
        return self.log.read_text(errors="replace").count(STANDS) if self.log.exists() else 0

    def wait_until_time_stands(self, times):
        if not wait_for(lambda: self.stands() >= times, 120, 0.05):
            raise AssertionError("%s: the frame clock did not stand still a %s time (log: %s)" %
                                 (self.name, ("first", "second", "third")[times - 1],
                                  self.log.read_text(errors="replace")[-600:]))

    def shot(self, scene):
        """The frozen frame, taken when two screenshots a moment apart agree."""
        previous = None
        for _ in range(20):
            picture = self.desktop.client(self.window)
            if previous is not None and np.array_equal(picture, previous):
                self.shots[scene] = picture
                save(picture, "%s-%s" % (self.name, scene))
                return
            previous = picture
            time.sleep(0.2)
        raise AssertionError("%s: the %s does not stand still" % (self.name, scene))

    def press(self, key):
        stood = self.stands()
        self.desktop.key(key)
        self.wait_until_time_stands(stood + 1)

    def play(self, kind):
        try:
            self.desktop.start()
            self.window = wait_for(self.desktop.viewable_window, 60)
            if not self.window:
                raise AssertionError("%s: no game window" % self.name)
            self.wait_until_time_stands(1)
            if kind == "menu":
                self.shot("menu")
                return self.shots
            # Focus and keys only now, while time stands: they land on a known frame.
            self.desktop.focus(self.window)
            self.shot("resumed")
            self.press("p")
            self.shot("level")
            self.press("p")
            self.shot("paused")
            return self.shots
        finally:
            self.desktop.close()
            Run.active.discard(self)


def nearest_difference(a, b):
    """For each pixel, the largest channel difference from the closest of the other picture's
    pixels at the same place or one pixel around, taken both ways."""
    a, b = a.astype(np.int16), b.astype(np.int16)

    def one_way(picture, other):
        padded = np.pad(other, ((1, 1), (1, 1), (0, 0)), mode="edge")
        height, width = picture.shape[:2]
        return np.min([np.abs(picture - padded[1 + dy:1 + dy + height, 1 + dx:1 + dx + width]).max(axis=2)
                       for dy in (-1, 0, 1) for dx in (-1, 0, 1)], axis=0)

    return np.maximum(one_way(a, b), one_way(b, a))


def difference_figures(a, b):
    """(the largest nearest difference, the mean difference, the fraction of pixels whose nearest
    difference is beyond rounding)."""
    near = nearest_difference(a, b)
    return int(near.max()), float(np.abs(a.astype(np.int16) - b).mean()), float((near > ROUNDING).mean())


class PresentationPaths(unittest.TestCase):
    shots = {}  # (path, run number) -> scene -> picture

    @classmethod
    def setUpClass(cls):
        # The paths side by side, each on a display of its own: the frame clock paces both.
        failures = []

        def runs(path):
            try:
                for number in range(1, RUNS + 1):
                    shots = {}
                    for kind in ("menu", "level"):
                        shots.update(Run(path, number, kind).play(kind))
                    cls.shots[path, number] = shots
            except BaseException as failure:  # noqa: B902 (reported below, in the main thread)
                failures.append(failure)

        threads = [threading.Thread(target=runs, args=(path,)) for path in PATHS]
        for thread in threads:
            thread.start()
        try:
            for thread in threads:
                thread.join()
        except BaseException:
            # Terminated: stop the games and displays under way; their threads then end at once.
            for run in list(Run.active):
                run.desktop.close()
            raise
        if failures:
            raise failures[0]

    def test_each_scene_shows_what_it_should(self):
        pictures = field.FieldPictures(GAME)
        for (path, number), shots in self.shots.items():
            with self.subTest(path=path, run=number):
                for scene, picture in shots.items():
                    self.assertGreater(float(picture.mean()), 40, "%s %s is dark" % (path, scene))
                self.assertTrue(pictures.main_menu_shown(shots["menu"]), "%s: no main menu" % path)
                self.assertEqual(pictures.track_shown(shots["level"]), 1, "%s: no level" % path)
                self.assertGreater(mean_difference(shots["level"], shots["menu"], FIELD_BOX), 20,
                                   "%s: the level looks like the menu" % path)
                # Hens came along the belt between the resumed game and the level in play.
                self.assertGreater(mean_difference(shots["level"], shots["resumed"], BELT_BOX), 2,
                                   "%s: nothing came in 600 frames of play" % path)
                for paused in ("resumed", "paused"):
                    self.assertGreater(mean_difference(shots[paused], shots["level"], PAUSE_BOX), 10,
                                       "%s: no pause text in the %s game" % (path, paused))

    def test_two_runs_of_one_path_show_the_same_frame(self):
        for path in PATHS:
            first, second = self.shots[path, 1], self.shots[path, 2]
            for scene in first:
                with self.subTest(path=path, scene=scene):
                    same = np.array_equal(first[scene], second[scene])
                    if not same:
                        save_difference(first[scene], second[scene], "runs-%s-%s" % (path, scene))
                    self.assertTrue(same, "%s: the %s differs between two runs (largest, mean, beyond: %s)" %
                                    (path, scene, difference_figures(first[scene], second[scene])))

    def test_both_paths_show_the_same_picture(self):
        renderer, compositor = self.shots["renderer", 1], self.shots["compositor", 1]
        for scene in renderer:
            largest, mean, beyond = difference_figures(renderer[scene], compositor[scene])
            print("%-8s renderer against compositor: largest %d, mean %.3f, beyond %d: %.3f %%" %
                  (scene, largest, mean, ROUNDING, beyond * 100), flush=True)
            with self.subTest(scene=scene):
                if largest > NEAR_LARGEST or mean > MEAN_DIFFERENCE or beyond > NEAR_BEYOND_ROUNDING:
                    save_difference(renderer[scene], compositor[scene], "paths-%s" % scene)
                self.assertLessEqual(largest, NEAR_LARGEST, scene)
                self.assertLessEqual(mean, MEAN_DIFFERENCE, scene)
                self.assertLessEqual(beyond, NEAR_BEYOND_ROUNDING, scene)


if __name__ == "__main__":
    end_cleanly_on_terminate()
    OUT.mkdir(parents=True, exist_ok=True)
    unittest.main(argv=sys.argv[:1], verbosity=2)
