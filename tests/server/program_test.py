#!/usr/bin/env python3
"""The built score server as an operator runs it: started on a free port, asked over HTTP,
stopped by SIGTERM or SIGINT with its database left behind; wrong options are refused.

Usage: program_test.py PATH_TO_COOPWARD_SCORES
"""
import signal
import sqlite3
import subprocess
import sys
import tempfile
import unittest
import urllib.error
import urllib.request
from pathlib import Path

PROGRAM = None


def get(address):
    try:
        with urllib.request.urlopen(address, timeout=5) as response:
            return response.status, response.read().decode("utf-8")
    except urllib.error.HTTPError as error:
        return error.code, error.read().decode("utf-8", "replace")


class ScoreServerProgram(unittest.TestCase):
    def start(self, database):
        process = subprocess.Popen([PROGRAM, "--port", "0", "--db", str(database)], stdout=subprocess.PIPE,
                                   stderr=subprocess.PIPE, text=True)
        self.addCleanup(lambda: process.poll() is None and process.kill())
        line = process.stdout.readline().strip()
        self.assertTrue(line.startswith("listening on 127.0.0.1:"), line)
        return process, "http://" + line.split(" ")[-1]

    def test_serves_until_a_stop_signal(self):
        for stop in (signal.SIGTERM, signal.SIGINT):
            with self.subTest(signal=stop.name), tempfile.TemporaryDirectory() as folder:
                database = Path(folder) / "scores.db"
                process, base = self.start(database)
                status, body = get(base + "/cgi/version.pl?version&prg=Coopward")
                self.assertEqual(status, 200)
                fields = body.split("|")
                self.assertEqual(fields[0], "OK")
                self.assertEqual(len(fields[4]), 16)
                status, page = get(base + "/cgi/version.pl?prg=Coopward&show&type=0")
                self.assertEqual(status, 200)
                self.assertIn("<html", page)
                self.assertEqual(get(base + "/cgi/version.pl?hs&prg=Coopward&inf=AAAA")[0], 400)
                self.assertEqual(get(base + "/elsewhere")[0], 404)
                process.send_signal(stop)
                self.assertEqual(process.wait(timeout=10), 0)
                with sqlite3.connect(database) as connection:
                    columns = [row[1] for row in connection.execute("PRAGMA table_info(scores)")]
                    self.assertEqual(columns, ["id", "name", "score", "add_text", "received_at", "verification",
                                               "upload_ticket", "ticket_until"])
                    self.assertEqual(connection.execute("SELECT COUNT(*) FROM scores").fetchone()[0], 0)

    def test_refuses_wrong_options(self):
        for arguments in ([], ["--port", "0"], ["--db", "x.db"], ["--port", "70000", "--db", "x.db"],
                          ["--port", "abc", "--db", "x.db"], ["--port", "0", "--db", "x.db", "--verbose"],
                          ["--port", "0", "--db"]):
            with self.subTest(arguments=arguments):
                result = subprocess.run([PROGRAM] + arguments, capture_output=True, text=True, timeout=10)
                self.assertEqual(result.returncode, 2)
                self.assertIn("usage:", result.stderr)

    def test_fails_on_a_database_it_cannot_open(self):
        result = subprocess.run([PROGRAM, "--port", "0", "--db", "/nonexistent-folder/scores.db"],
                                capture_output=True, text=True, timeout=10)
        self.assertEqual(result.returncode, 1)
        self.assertIn("cannot open", result.stderr)


if __name__ == "__main__":
    PROGRAM = sys.argv.pop(1)
    unittest.main()
