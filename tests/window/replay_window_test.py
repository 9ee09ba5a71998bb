"""Replays in the real game, judged from screenshots: the main menu's demo, and a lost game
watched again from the high-score table.

After 30 s without input on the main menu the demo plays (the track is drawn), and a key brings
the menu back. Then a game is started, fired into a few times with Ctrl where the chain
comes in, and left to the snake until it is lost; with a table whose scores are all below zero the score is a new best, named
and kept unsent. Its line on the table is chosen with Up and Enter: the game plays again, for
about as long as it was played, and the table comes back. The recording the game kept beside
the table then plays, in coopward-verify, to the score the table holds. Screenshots of each
step are kept in OUT_DIR.

    replay_window_test.py GAME_DIR COOPWARD_VERIFY OUT_DIR
"""
import struct
import subprocess
import sys
import time
import unittest
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
from vision import field  # noqa: E402
from vision.desktop import Desktop, wait_for  # noqa: E402
from vision.session import end_cleanly_on_terminate  # noqa: E402
from scores_window_test import coloured, question_in, records_shown, write_records  # noqa: E402

GAME = Path(sys.argv[1]) if len(sys.argv) > 1 else Path("build/game")
VERIFY = Path(sys.argv[2]) if len(sys.argv) > 2 else Path("build/src/frame/coopward-verify")
OUT = Path(sys.argv[3]) if len(sys.argv) > 3 else Path("/tmp/coopward-replays")

DEMO_AFTER = 30  # seconds without input
LONGEST_GAME = 420  # seconds for a game left to the snake to be lost


def table_shown(shot):
    """The table, whichever line is highlighted: the lines below the first are yellow (the first,
    the one chosen, may be drawn white)."""
    rows = [coloured(shot, (120, y - 10, 620, y + 10), 1, 1, 0) for y in
            (field.world_to_pixel(0, 6.5 - 0.98 * rank)[1] for rank in range(2, 11))]
    return min(rows) > 30


def board_over_track(shot, pictures):
    """A board over the play field: the game-over picture, then the name entry's board with its
    black texts in the middle."""
    return not pictures.track_shown(shot) and coloured(shot, (150, 180, 650, 460), 0, 0, 0) > 500


class Replays(unittest.TestCase):
    def setUp(self):
        self.desktop = Desktop(GAME, OUT, "replay")
        self.pictures = field.FieldPictures(GAME)
        write_records(self.desktop.game / "data" / "records.dat", [-1 - rank for rank in range(10)])
        self.desktop.start()
        self.window = wait_for(self.desktop.viewable_window, 60)
        self.assertIsNotNone(self.window, "no game window")
        self.assertTrue(wait_for(lambda: self.pictures.main_menu_shown(self.client()), 60), "no main menu")

    def tearDown(self):
        self.desktop.close()

    def client(self):
        return self.desktop.client(self.window)

    def shot(self, name):
        picture = self.client()
        self.desktop.save(picture, name)
        return picture

    def test_the_idle_menu_plays_the_demo_and_a_key_ends_it(self):
        started = time.monotonic()
        self.assertTrue(wait_for(lambda: self.pictures.track_shown(self.client()), DEMO_AFTER + 30),
                        "no demo after %d s on the menu" % (DEMO_AFTER + 30))
        self.assertGreaterEqual(time.monotonic() - started, DEMO_AFTER - 5, "the demo did not wait")
        time.sleep(3)
        self.assertTrue(self.pictures.track_shown(self.shot("1-demo")), "the demo stopped by itself")
        self.desktop.focus(self.window)
        self.desktop.key("space")
        self.assertTrue(wait_for(lambda: self.pictures.main_menu_shown(self.client()), 5),
                        "a key did not bring the menu back")
        self.shot("2-menu-after-demo")

    def test_a_lost_game_is_watched_from_the_table_to_its_score(self):
        self.desktop.focus(self.window)
        self.desktop.key("Return")  # Start
        self.assertTrue(wait_for(lambda: self.pictures.track_shown(self.client()), 20), "no game")
        began = time.monotonic()
        # Aimed where the chain comes out of the funnel on either track, and fired as the eggs come.
        x, y = self.desktop.origin(self.window)
        self.desktop.run("xdotool", "mousemove", str(x + 170), str(y + 200))
        for _ in range(10):
            time.sleep(3)
            self.desktop.key("ctrl")  # fire the loaded egg
        self.shot("3-playing")
        self.assertTrue(wait_for(lambda: board_over_track(self.client(), self.pictures), LONGEST_GAME, step=1),
                        "the game was not lost within %d s" % LONGEST_GAME)
        played = time.monotonic() - began
        self.shot("4-game-over")
        time.sleep(4)  # the snake's second and the game-over picture's two
        self.assertTrue(board_over_track(self.shot("5-name-entry"), self.pictures), "no name entry")
        self.desktop.type("r", "Return", "Down", "Down", "Return")  # a name, OK
        self.assertTrue(wait_for(lambda: question_in(self.client(), red=False), 5), "no submit question")
        self.desktop.key("Escape")  # not sent: the table
        self.assertTrue(wait_for(lambda: records_shown(self.client()), 5), "no table")
        self.shot("6-table")
        recordings = list((self.desktop.game / "data").glob("replay-*.cwrp"))
        self.assertEqual(len(recordings), 1, "the game's recording was not kept")

        self.desktop.key("Up", "Return")  # the recorded line, watched
        self.assertTrue(wait_for(lambda: self.pictures.track_shown(self.client()), 10), "no playback")
        watching = time.monotonic()
        self.shot("7-watching")
        self.assertTrue(wait_for(lambda: table_shown(self.client()), played + 60, step=0.5),
                        "the table did not come back after the game played again")
        watched = time.monotonic() - watching
        self.shot("8-table-again")
        # Played through, not stopped early: about as long as the game (its caption and game-over
        # picture are not counted in either).
        self.assertGreater(watched, played * 0.8, "watched %.0f s of a %.0f s game" % (watched, played))

        score = struct.unpack("<i", (self.desktop.game / "data" / "records.dat").read_bytes()[12:16])[0]
        result = subprocess.run([str(VERIFY), str(recordings[0])], capture_output=True, text=True, timeout=60)
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)
        self.assertIn("score %d\n" % score, result.stdout)
        print("game %.0f s, watched %.0f s, score %d; %s" % (played, watched, score, result.stdout.replace("\n", ", ")))


if __name__ == "__main__":
    end_cleanly_on_terminate()
    unittest.main(argv=[sys.argv[0]], verbosity=2)
