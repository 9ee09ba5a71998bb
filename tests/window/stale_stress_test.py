"""The window never shows a stale picture: hundreds of cycles of what a desktop does to a window
that is not in front (another window over it and away again, the window moved, minimised and
restored, the desktop switched away and back, the focus taken and given back), in the menus and
in play, under openbox.

The game is asked for the frame it drew last (COOPWARD_TEST_LAST_FRAME: a request file, answered
with a BMP of that frame's recording drawn again). After each cycle, with another window holding
the focus, the window's pixels must be that frame exactly: the game holds while inactive, and
whatever the window system discarded meanwhile must have been drawn again from it. The game
runs without the once-a-second refresh of a still picture there, so a loss that was not drawn
again stays on screen and fails here. The frame at the start of a span without focus and the one
at its end must be the same frame: a game that stepped while inactive would have moved its eggs
(and could have lost a life). The life icons must stay as they were through the whole run.

    stale_stress_test.py GAME_DIR OUT_DIR [CYCLES]
"""
import subprocess
import sys
import time
import unittest
from pathlib import Path

import numpy as np
from PIL import Image

sys.path.insert(0, str(Path(__file__).resolve().parent))
from vision import field  # noqa: E402
from vision.desktop import Desktop, wait_for  # noqa: E402
from vision.session import FIELD_HEIGHT, FIELD_WIDTH, SessionError, end_cleanly_on_terminate  # noqa: E402

GAME = Path(sys.argv[1]) if len(sys.argv) > 1 else Path("build/game")
OUT = Path(sys.argv[2]) if len(sys.argv) > 2 else Path("/tmp/coopward-stale")
CYCLES = int(sys.argv[3]) if len(sys.argv) > 3 else 200

LIVES = (700, 250, 795, 480)  # the panel's life icons
COVER_HOME = (4, 4)  # the other window's place when it is not over the game: the screen's corner
COVER_SIZE = (90, 50)
# The compositor redraws a frame's changed parts with the drawing clipped to them; where a text's
# glyph triangles cross such a clip, SDL's software renderer rounds a few edge pixels differently
# from the frame drawn whole (seen: 53 to 55 pixels, by at most 55 levels, at the edge of the
# panel's level digit). A stale picture (an egg a pixel away, black, a text missing) differs in
# more pixels, or by more.
EDGE_ROUNDING = 64
MOST_ROUNDED_PIXELS = 120
HOLD_SECONDS = 0.15  # two frames this far apart alike: the game holds (its menus and play move)
SETTLE_SECONDS = 6  # for the window system's events to reach the game and be drawn


PAUSE_BAND = (200, 255, 600, 345)  # the pause text, scale 2 across the middle


def pause_text_shown(shot):
    left, top, right, bottom = PAUSE_BAND
    return int((shot[top:bottom, left:right].min(axis=2) > 225).sum()) > 3000


class Run:
    """One game under openbox, a small other window to take the focus and cover the game, and
    the figures of the run."""

    def __init__(self, desktop):
        self.desktop = desktop
        self.frame_path = desktop.folder / "last-frame.bmp"
        self.request = Path(str(self.frame_path) + ".request")
        self.cover = None
        self.cover_window = None
        self.window = None
        self.figures = {"cycles": 0, "stale pictures": 0, "eggs moved while inactive": 0,
                        "lives lost": 0, "frames compared": 0}
        self.lives = None
        self.kept = 0

    # The game's last frame and the window's pixels.

    def last_frame(self):
        self.frame_path.unlink(missing_ok=True)
        self.request.write_bytes(b"")
        if not wait_for(lambda: not self.request.exists(), 20, step=0.02):
            raise SessionError("the game did not answer the request for its last frame")
        if not self.frame_path.exists():
            raise SessionError("the game wrote no last frame (see its standard error)")
        with Image.open(self.frame_path) as picture:
            return np.asarray(picture.convert("RGB"))

    def client(self):
        x, y = self.desktop.origin(self.window)
        screen = self.desktop.screen()
        return screen[y:y + FIELD_HEIGHT, x:x + FIELD_WIDTH]

    def held_frame(self):
        """The last frame once the game holds: two requests some time apart give the same one."""
        previous = self.last_frame()
        end = time.monotonic() + 20
        while time.monotonic() < end:
            time.sleep(HOLD_SECONDS)
            frame = self.last_frame()
            if np.array_equal(frame, previous):
                return frame
            previous = frame
        raise SessionError("the game does not hold while another window has the focus")

    @staticmethod
    def same(shot, frame):
        difference = np.abs(shot.astype(np.int16) - frame.astype(np.int16)).max(axis=2)
        return difference.max() <= EDGE_ROUNDING and int((difference > 0).sum()) <= MOST_ROUNDED_PIXELS

    def keep(self, picture, name):
        if self.kept < 12:
            self.kept += 1
            self.desktop.save(picture, name)

    def check_picture(self, frame, cycle, what):
        """The window shows frame; it may take the window system's events a moment to arrive."""
        self.figures["frames compared"] += 1
        if wait_for(lambda: self.same(self.client(), frame), SETTLE_SECONDS, step=0.05):
            return
        self.figures["stale pictures"] += 1
        shot = self.client()
        difference = np.abs(shot.astype(np.int16) - frame.astype(np.int16)).max(axis=2)
        print("cycle %d (%s): STALE picture: %d pixels differ from the last frame (largest %d)"
              % (cycle, what, int((difference > 0).sum()), int(difference.max())), flush=True)
        self.keep(shot, "stale-%d-window" % cycle)
        self.keep(frame, "stale-%d-frame" % cycle)

    def check_lives(self, frame, cycle):
        icons = frame[LIVES[1]:LIVES[3], LIVES[0]:LIVES[2]]
        if self.lives is None:
            self.lives = icons
        elif not np.array_equal(icons, self.lives):
            self.figures["lives lost"] += 1
            print("cycle %d: the life icons changed" % cycle, flush=True)
            self.keep(frame, "lives-%d" % cycle)
            self.lives = icons

    # The desktop's actions.

    def run(self, *command):
        return self.desktop.run(*command, check=False)

    def start_cover(self):
        x, y = COVER_HOME
        self.cover = subprocess.Popen(
            ["xmessage", "-title", "stale-cover", "-geometry", "%dx%d+%d+%d" % (*COVER_SIZE, x, y),
             "other window"],
            env=self.desktop.env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        found = wait_for(lambda: self.run("xdotool", "search", "--name", "^stale-cover$").split(), 30)
        if not found:
            raise SessionError("the other window did not appear")
        self.cover_window = found[-1]
        wait_for(lambda: "IsViewable" in self.run("xwininfo", "-id", self.cover_window), 10)

    def focus_cover(self):
        self.run("xdotool", "windowactivate", "--sync", self.cover_window)
        self.desktop.focus(self.cover_window)

    def focus_game(self, seconds, in_play=False):
        self.run("xdotool", "windowactivate", "--sync", self.window)
        self.desktop.focus(self.window)
        # A game minimised in play comes back paused: the pause key twice plays on.
        for _ in range(3):
            if not in_play or not wait_for(lambda: pause_text_shown(self.client()), 0.3):
                break
            self.desktop.key("space")
            wait_for(lambda: not pause_text_shown(self.client()), 2)
        time.sleep(seconds)

    def cover_over_game(self, part):
        """The other window over a part of the game's field, then back in its corner."""
        x, y = self.desktop.origin(self.window)
        width, height = [(600, 450), (300, 200), (800, 600), (150, 500)][part % 4]
        self.run("xdotool", "windowsize", "--sync", self.cover_window, str(width), str(height))
        self.run("xdotool", "windowmove", "--sync", self.cover_window, str(x + 40 * (part % 5)), str(y + 30))
        self.run("xdotool", "windowraise", self.cover_window)
        time.sleep(0.05)
        self.run("xdotool", "windowsize", "--sync", self.cover_window, *map(str, COVER_SIZE))
        self.run("xdotool", "windowmove", "--sync", self.cover_window, *map(str, COVER_HOME))

    def move_game(self, step):
        """The game's window moved on the screen (its whole client area stays on it)."""
        places = [(140, 100), (110, 140), (200, 130), (112, 84)]
        x, y = places[step % len(places)]
        self.run("xdotool", "windowmove", "--sync", self.window, str(x), str(y))
        wait_for(lambda: self.desktop.origin(self.window)[0] >= 0, 5)

    def minimise_and_restore(self):
        self.run("xdotool", "windowminimize", "--sync", self.window)
        if not wait_for(lambda: self.desktop.iconic(self.window), 10):
            raise SessionError("the game's window did not minimise")
        # Restored as a pager does (openbox may or may not give it the focus), then the focus
        # goes back to the other window.
        self.run("wmctrl", "-i", "-R", self.window)
        if not wait_for(lambda: not self.desktop.iconic(self.window) and "IsViewable" in self.run(
                "xwininfo", "-id", self.window), 10):
            raise SessionError("the game's window did not come back")

    def switch_desktop(self):
        self.run("wmctrl", "-s", "1")
        wait_for(lambda: "IsUnMapped" in self.run("xwininfo", "-id", self.window), 5)
        self.run("wmctrl", "-s", "0")
        wait_for(lambda: "IsViewable" in self.run("xwininfo", "-id", self.window), 5)

    # The cycles.

    def cycle(self, number, where):
        """One cycle: play on for a moment (every other cycle), then a span without the focus
        in which the desktop acts on the window, checked at both ends."""
        kind = number % 5
        if number % 2 == 0:
            self.focus_game(0.3, where == "play")
        self.focus_cover()
        before = self.held_frame()
        self.check_picture(before, number, "%s, focus taken" % where)
        restored = False
        if kind == 0:
            self.cover_over_game(number // 5)
        elif kind == 1:
            self.move_game(number // 5)
            self.cover_over_game(number // 5 + 1)
        elif kind == 2:
            self.minimise_and_restore()
            restored = True
        elif kind == 3:
            self.switch_desktop()
        else:
            self.switch_desktop()
            self.move_game(number // 5 + 2)
            self.minimise_and_restore()
            restored = True
        self.focus_cover()
        after = self.held_frame()
        self.check_picture(after, number, "%s, %s" % (where, ["covered", "moved and covered", "restored",
                                                              "desktop switched", "all of them"][kind]))
        # A window brought back may take the focus for a moment (openbox gives it to a restored
        # window): then the game may rightly have drawn one frame more, a paused game's frame
        # in play. Only the spans it never had the focus in tell whether it held.
        if not restored and not np.array_equal(before, after):
            self.figures["eggs moved while inactive"] += 1
            print("cycle %d (%s): the frame changed while the game had no focus" % (number, where),
                  flush=True)
            self.keep(before, "moved-%d-before" % number)
            self.keep(after, "moved-%d-after" % number)
        if where == "play":
            self.check_lives(after, number)
        self.figures["cycles"] += 1


class StalePictures(unittest.TestCase):
    def test_the_window_always_shows_the_last_frame(self):
        pictures = field.FieldPictures(GAME)
        desktop = Desktop(GAME, OUT, "stale", window_manager=True)
        run = None
        try:
            run = Run(desktop)
            desktop.env["COOPWARD_TEST_LAST_FRAME"] = str(run.frame_path)
            started = time.monotonic()
            desktop.start()
            run.window = wait_for(desktop.viewable_window, 60)
            self.assertIsNotNone(run.window, "no game window")
            self.assertTrue(wait_for(lambda: pictures.main_menu_shown(desktop.client(run.window)), 60),
                            "the main menu never showed")
            run.start_cover()
            in_menus = CYCLES // 2
            for number in range(in_menus):
                run.cycle(number, "menus")
            desktop.save(run.client(), "1-menus")
            # A level: Start, then play until the track is drawn.
            run.focus_game(0.2)
            desktop.key("Return")
            self.assertTrue(wait_for(lambda: pictures.track_shown(desktop.client(run.window)), 30),
                            "no track after Start")
            for number in range(in_menus, CYCLES):
                run.cycle(number, "play")
            desktop.save(run.client(), "2-play")
            figures = dict(run.figures, seconds=round(time.monotonic() - started))
            print("figures: " + ", ".join("%s %s" % item for item in figures.items()), flush=True)
            self.assertGreaterEqual(figures["cycles"], CYCLES)
            self.assertEqual(figures["stale pictures"], 0, "stale pictures")
            self.assertEqual(figures["eggs moved while inactive"], 0, "the game stepped while inactive")
            self.assertEqual(figures["lives lost"], 0, "lives lost")
        finally:
            if run is not None and run.cover is not None and run.cover.poll() is None:
                run.cover.kill()
                run.cover.wait()
            desktop.close()


if __name__ == "__main__":
    end_cleanly_on_terminate()
    OUT.mkdir(parents=True, exist_ok=True)
    unittest.main(argv=sys.argv[:1], verbosity=2)
