"""A high score's way in the real game, with our own score server, judged from screenshots.

With a high-score table whose scores are all below zero, any game that ends is a new best:
leaving one with Escape and Yes opens the name entry, a name typed with xdotool is recorded
with OK, and Yes on the question sends it. The game talks to the server through a proxy of
this script that holds each answer back for a moment, so that the wait message can be seen.
The server's database must then hold the score, and the High scores item must show the name.
The game then uploads the game's recording: the server's verifier must mark the score verified,
its page must say so, and the recording it hands back must play to the same score with
coopward-verify. With the server stopped, Yes gives the failure question, and No returns to the menus with the
table shown. Screenshots of each step are kept in OUT_DIR.

    scores_window_test.py GAME_DIR SERVER_PROGRAM OUT_DIR VERIFIER
"""
import socket
import sqlite3
import struct
import subprocess
import sys
import tempfile
import threading
import time
import unittest
import urllib.request
from pathlib import Path

import numpy as np

sys.path.insert(0, str(Path(__file__).resolve().parent))
from vision import field  # noqa: E402
from vision.desktop import Desktop, wait_for  # noqa: E402
from vision.session import end_cleanly_on_terminate  # noqa: E402

GAME = Path(sys.argv[1]) if len(sys.argv) > 1 else Path("build/game")
SERVER = Path(sys.argv[2]) if len(sys.argv) > 2 else Path("build/server/coopward-scores")
OUT = Path(sys.argv[3]) if len(sys.argv) > 3 else Path("/tmp/coopward-scores")
VERIFIER = Path(sys.argv[4]) if len(sys.argv) > 4 else Path("build/src/frame/coopward-verify")

SLATE = (280, 240, 520, 330)  # the question's dark slate on the confirmation board
RECORDS_BOARD = (150, 40, 650, 560)
FIRST_LINE = (field.world_to_pixel(-5.5, 0)[0], field.world_to_pixel(0, 5.52)[1])  # left, centre y
PROXY_DELAY = 1.5  # seconds each answer of the server is held back


def crop(shot, box):
    left, top, right, bottom = (int(v) for v in box)
    return shot[top:bottom, left:right].astype(np.int16)


def coloured(shot, box, red, green, blue):
    """Pixels of box near the colour (each channel > 200 where it is 1, < 90 where 0)."""
    part = crop(shot, box)
    masks = [(part[:, :, i] > 200) if on else (part[:, :, i] < 90) for i, on in enumerate((red, green, blue))]
    return int(np.logical_and.reduce(masks).sum())


def question_in(shot, red):
    """The board's slate with yellow (or red) lines on it."""
    slate = (crop(shot, SLATE).max(axis=2) < 70).mean()
    return slate > 0.5 and coloured(shot, SLATE, 1, 0 if red else 1, 0) > 200


def answers_shown(shot):
    """The question's YES and NO, one white and one black."""
    answers = (300, 345, 500, 375)
    return coloured(shot, answers, 1, 1, 1) > 60 and coloured(shot, answers, 0, 0, 0) > 100


def records_shown(shot):
    """The table: ten yellow lines down the board."""
    rows = [coloured(shot, (120, y - 10, 620, y + 10), 1, 1, 0) for y in
            (field.world_to_pixel(0, 6.5 - 0.98 * rank)[1] for rank in range(1, 11))]
    return min(rows) > 30


def name_glyphs(shot, rank):
    """Characters in the name field (the first 10 places) of a line of the table: the places of
    the fixed advance that hold yellow ink. Counting places, not runs of ink, holds for any face:
    a letter whose strokes stand apart (an H) is one place."""
    y = field.world_to_pixel(0, 6.5 - 0.98 * rank)[1]
    left = field.world_to_pixel(-5.5, 0)[0]
    right = field.world_to_pixel(-5.5 + 10 * 0.65, 0)[0]
    part = crop(shot, (left, y - 9, right, y + 9))
    yellow = ((part[:, :, 0] > 200) & (part[:, :, 1] > 200) & (part[:, :, 2] < 90)).sum(axis=0)
    place = (right - left) / 10
    inked = [yellow[int(round(i * place)):int(round((i + 1) * place))].sum() for i in range(10)]
    return sum(1 for pixels in inked if pixels > 8)


class SlowProxy:
    """Forwards connections on a port of its own to the server's, each answer held back."""

    def __init__(self, target_port):
        self.target = target_port
        self.listener = socket.socket()
        self.listener.bind(("127.0.0.1", 0))
        self.listener.listen()
        self.port = self.listener.getsockname()[1]
        threading.Thread(target=self._accept, daemon=True).start()

    def _accept(self):
        while True:
            try:
                client, _ = self.listener.accept()
            except OSError:
                return
            threading.Thread(target=self._serve, args=(client,), daemon=True).start()

    def _serve(self, client):
        try:
            self._forward(client)
        except OSError:
            client.close()  # the server is down: the game sees the connection end unanswered

    def _forward(self, client):
        with client, socket.create_connection(("127.0.0.1", self.target)) as server:
            client.settimeout(5)
            request = b""
            while b"\r\n\r\n" not in request:
                part = client.recv(65536)
                if not part:
                    return
                request += part
            # One request a connection: the server closes it once it has answered.
            head, _, rest = request.partition(b"\r\n\r\n")
            lines = [line for line in head.split(b"\r\n") if not line.lower().startswith(b"connection:")]
            # An upload's body may come after its head: all of it goes on.
            length = next((int(line.split(b":", 1)[1]) for line in lines
                           if line.lower().startswith(b"content-length:")), 0)
            while len(rest) < length:
                part = client.recv(65536)
                if not part:
                    return
                rest += part
            server.sendall(b"\r\n".join(lines + [b"Connection: close"]) + b"\r\n\r\n" + rest)
            answer = b""
            while True:
                part = server.recv(65536)
                if not part:
                    break
                answer += part
            time.sleep(PROXY_DELAY)
            client.sendall(answer)

    def close(self):
        self.listener.close()


def write_records(path, scores):
    """A records.dat of ten entries named "Coop" with these scores."""
    data = b""
    for score in scores:
        name = b"Coop"
        data += bytes([len(name)]) + name.ljust(10, b"\0") + b"\0" + struct.pack("<i", score)
    path.write_bytes(data)


class HighScoreWay(unittest.TestCase):
    def setUp(self):
        self.folder = Path(tempfile.mkdtemp(prefix="coopward-scores-"))
        self.database = self.folder / "scores.db"
        self.server = subprocess.Popen([str(SERVER), "--port", "0", "--db", str(self.database),
                                        "--verifier", str(VERIFIER.resolve())],
                                       stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
        line = self.server.stdout.readline()
        self.assertIn("listening on", line, "the score server did not start: %s" % line)
        self.server_port = int(line.strip().rsplit(":", 1)[1])
        self.proxy = SlowProxy(self.server_port)
        self.desktop = None

    def tearDown(self):
        if self.desktop:
            self.desktop.close()
        self.proxy.close()
        if self.server.poll() is None:
            self.server.terminate()
            self.server.wait(10)
        self.server.stdout.close()

    def shot(self, name):
        picture = self.desktop.client(self.window)
        self.desktop.save(picture, name)
        return picture

    def start_game(self):
        self.desktop = Desktop(GAME, OUT, "scores")
        self.desktop.env["COOPWARD_SCORE_SERVER"] = "http://127.0.0.1:%d" % self.proxy.port
        write_records(self.desktop.game / "data" / "records.dat", [-1 - rank for rank in range(10)])
        self.desktop.start()
        self.window = wait_for(self.desktop.viewable_window, 60)
        self.assertIsNotNone(self.window, "no game window")
        pictures = field.FieldPictures(GAME)
        self.assertTrue(wait_for(lambda: pictures.main_menu_shown(self.desktop.client(self.window)), 60))
        self.desktop.focus(self.window)
        self.desktop.key("Return")  # Start
        self.assertTrue(wait_for(lambda: pictures.track_shown(self.desktop.client(self.window)), 20))
        time.sleep(2)

    def leave_game_into_the_name_entry(self):
        self.desktop.key("Escape")
        time.sleep(0.5)
        self.assertTrue(question_in(self.shot("1-leave-question"), red=False))
        self.desktop.key("Return")  # Yes, highlighted the first time
        time.sleep(0.7)
        entry = self.shot("2-name-entry")
        self.assertFalse(question_in(entry, red=False))
        self.assertGreater(coloured(entry, (150, 180, 650, 460), 0, 0, 0), 500, "no name entry texts")

    def test_a_new_best_score_reaches_the_server_and_the_table(self):
        self.start_game()
        self.leave_game_into_the_name_entry()
        self.desktop.run("xdotool", "keydown", "shift")
        time.sleep(0.1)
        self.desktop.type("h")
        time.sleep(0.1)
        self.desktop.run("xdotool", "keyup", "shift")
        self.desktop.type("e", "n", "n", "y")
        time.sleep(0.5)
        self.shot("3-name-typed")
        self.desktop.type("Return", "Down", "Down", "Return")  # end the editing, OK
        time.sleep(0.7)
        self.assertTrue(question_in(self.shot("4-submit-question"), red=False), "no submit question")
        self.desktop.key("Return")  # Yes
        waiting = wait_for(lambda: question_in(self.desktop.client(self.window), red=True), 5)
        self.assertTrue(waiting, "no wait message")
        self.assertFalse(answers_shown(self.shot("5-sending")), "the wait message offers answers")
        pictures = field.FieldPictures(GAME)
        self.assertTrue(wait_for(lambda: pictures.main_menu_shown(self.desktop.client(self.window)), 20),
                        "the main menu did not come back")
        self.shot("6-menu")
        with sqlite3.connect(self.database) as database:
            rows = database.execute("SELECT name, score FROM scores").fetchall()
        self.assertEqual(len(rows), 1)
        self.assertEqual(rows[0][0], b"Henny")  # the game's 8-bit text, kept as it came
        self.assertGreaterEqual(rows[0][1], 0)

        self.desktop.key("Up", "Up", "Up", "Return")  # High scores
        self.assertTrue(wait_for(lambda: records_shown(self.desktop.client(self.window)), 5), "no table")
        table = self.shot("7-table")
        self.assertEqual(name_glyphs(table, 1), 5, "the first line does not hold a five-letter name")
        self.assertEqual(name_glyphs(table, 2), 4, "the second line does not hold Coop")
        self.check_verified(rows[0][1])

    def check_verified(self, score):
        """The game's upload verified by the server, shown so, and downloadable whole."""
        def verification():
            with sqlite3.connect(self.database) as database:
                return database.execute("SELECT id, verification FROM scores").fetchone()
        self.assertTrue(wait_for(lambda: verification()[1] == 2, 60),
                        "the score was not verified (state %d)" % verification()[1])
        row_id = verification()[0]
        base = "http://127.0.0.1:%d/cgi/" % self.server_port
        with urllib.request.urlopen(base + "version.pl?prg=Coopward&show&type=0", timeout=10) as page:
            self.assertIn("verified", page.read().decode("utf-8", "replace"))
        recording = self.folder / "downloaded.cwrp"
        with urllib.request.urlopen(base + "recording?id=%d" % row_id, timeout=10) as answer:
            recording.write_bytes(answer.read())
        played = subprocess.run([str(VERIFIER), str(recording)], capture_output=True, text=True, timeout=60)
        self.assertEqual(played.returncode, 0, played.stderr)
        self.assertIn("\nscore %d\n" % score, played.stdout)

    def test_with_the_server_stopped_yes_asks_again_and_no_shows_the_table(self):
        self.server.terminate()
        self.server.wait(10)
        self.start_game()
        self.leave_game_into_the_name_entry()
        self.desktop.type("a", "Return", "Down", "Down", "Return", "Return")  # a name, OK, Yes
        failed = wait_for(lambda: question_in(self.desktop.client(self.window), red=True)
                          and answers_shown(self.desktop.client(self.window)), 30)
        self.assertTrue(failed, "no failure question")
        self.shot("3-failed")
        self.desktop.key("Right", "Return")  # No
        self.assertTrue(wait_for(lambda: records_shown(self.desktop.client(self.window)), 5),
                        "No did not show the table")
        self.shot("4-table")


if __name__ == "__main__":
    end_cleanly_on_terminate()
    OUT.mkdir(parents=True, exist_ok=True)
    unittest.main(argv=sys.argv[:1], verbosity=2)
