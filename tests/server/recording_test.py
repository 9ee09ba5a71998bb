#!/usr/bin/env python3
"""Recordings sent after their scores, verified by the built server with the real verifier: a
score sent as the game sends it with the golden recording's score and that recording is shown
verified, and its download is the same bytes, which play the same again. Forged ones never are:
a score with no recording, a tampered recording, a genuine recording sent for another score;
uploads with an unknown or used value, or too large, are refused. With PostgreSQL (when a
throwaway cluster can be started), two instances share the queue and verify each job once.

Usage: recording_test.py COOPWARD_SCORES COOPWARD_VERIFY ENCODE_SUBMISSION GOLDEN_FOLDER [THROWAWAY_POSTGRES_SH]
"""
import re
import socket
import subprocess
import sys
import tempfile
import time
import unittest
import urllib.error
import urllib.request
from collections import Counter
from pathlib import Path

SERVER = VERIFY = ENCODE = GOLDEN = THROWAWAY = None
# How long a verification may take in a slow (debug or sanitizer) build on a busy machine.
VERIFY_WAIT = 90


def request(address, body=None, timeout=10):
    """The status, the body and the headers of a GET, or of a POST of body."""
    req = urllib.request.Request(address, data=body, method="POST" if body is not None else "GET")
    if body is not None:
        req.add_header("Content-Type", "application/octet-stream")
    try:
        with urllib.request.urlopen(req, timeout=timeout) as response:
            return response.status, response.read(), response.headers
    except urllib.error.HTTPError as error:
        return error.code, error.read(), error.headers


def free_port():
    with socket.socket() as probe:
        probe.bind(("127.0.0.1", 0))
        return probe.getsockname()[1]


class Recordings(unittest.TestCase):
    def setUp(self):
        self.folder = Path(tempfile.mkdtemp(prefix="coopward-recordings-"))
        self.folder.chmod(0o711)  # a throwaway cluster's owner must get through
        self.processes = []
        self.addCleanup(self.clean_up)
        self.golden = (Path(GOLDEN) / "lost_game.cwrp").read_bytes()
        self.expected = (Path(GOLDEN) / "lost_game.expected").read_text()
        self.golden_score = int(re.search(r"^score (-?\d+)$", self.expected, re.M).group(1))

    def clean_up(self):
        for process in self.processes:
            if process.poll() is None:
                process.kill()
            process.wait(timeout=10)
            process.stdout.close()
            process.stderr.close()
        subprocess.run(["rm", "-rf", str(self.folder)])

    def start(self, database, *options):
        # A sanitizer's verifier reserves terabytes of address space for its shadow memory.
        if "libasan" in subprocess.run(["ldd", VERIFY], capture_output=True, text=True).stdout:
            options += ("--verify-memory", "0")
        process = subprocess.Popen([SERVER, "--port", "0", "--db", str(database), *options],
                                   stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
        self.processes.append(process)
        line = process.stdout.readline().strip()
        self.assertTrue(line.startswith("listening on 127.0.0.1:"), line)
        return process, "http://" + line.split(" ")[-1]

    def stop(self, process):
        process.terminate()
        self.assertEqual(process.wait(timeout=20), 0)
        return process.stderr.read()

    def submit(self, base, score, name="Ann"):
        """A version check and a submission, as the game sends them; returns the value used."""
        status, body, _ = request(base + "/cgi/version.pl?version&prg=Coopward")
        self.assertEqual(status, 200)
        value = body.decode().split("|")[4]
        encoded = subprocess.run([ENCODE, name, str(score), value, ""], capture_output=True, text=True,
                                 check=True).stdout.strip()
        status, body, _ = request(base + "/cgi/version.pl?hs&prg=Coopward&inf=" + encoded)
        self.assertEqual((status, body), (200, b"OK"))
        return value

    def upload(self, base, value, recording):
        return request(base + "/cgi/recording?v=" + value, recording)[0]

    @staticmethod
    def rows(base):
        """Each row of the page as (score, mark, recording id or None)."""
        page = request(base + "/cgi/version.pl?prg=Coopward&show&type=0")[1].decode()
        return [(int(score), mark, int(link) if link else None) for score, mark, link in re.findall(
            r'<td class="score">(-?\d+)</td>.*?<td class="check \w+">(\w+)(?: <a href="recording\?id=(\d+)">)?',
            page)]

    def wait_for_verdicts(self, base, count):
        """The rows once count of them have a verdict (neither pending nor unverified)."""
        deadline = time.monotonic() + VERIFY_WAIT
        while time.monotonic() < deadline:
            rows = self.rows(base)
            if sum(mark in ("verified", "failed") for _, mark, _ in rows) >= count:
                return rows
            time.sleep(0.2)
        self.fail(f"no {count} verdicts in time: {self.rows(base)}")

    def test_a_genuine_recording_is_verified_and_downloads_as_sent(self):
        process, base = self.start(self.folder / "scores.db", "--verifier", VERIFY)
        value = self.submit(base, self.golden_score)
        self.assertEqual(self.upload(base, value, self.golden), 200)
        [(score, mark, ident)] = self.wait_for_verdicts(base, 1)
        self.assertEqual((score, mark), (self.golden_score, "verified"))

        status, body, headers = request(f"{base}/cgi/recording?id={ident}")
        self.assertEqual(status, 200)
        self.assertEqual(body, self.golden)
        self.assertEqual(headers["Content-Type"], "application/octet-stream")
        self.assertEqual(headers["Content-Disposition"], f'attachment; filename="coopward-{ident}.cwrp"')
        downloaded = self.folder / "downloaded.cwrp"
        downloaded.write_bytes(body)
        played = subprocess.run([VERIFY, str(downloaded)], capture_output=True, text=True, timeout=120)
        self.assertEqual((played.returncode, played.stdout), (0, self.expected))

        self.assertEqual(request(f"{base}/cgi/recording?id={ident + 1}")[0], 404)
        self.assertEqual(self.upload(base, value, self.golden), 404)  # the value is used up
        self.assertIn(f"score {ident} verified", self.stop(process))

    def test_forgeries_are_never_shown_verified(self):
        process, base = self.start(self.folder / "scores.db", "--verifier", VERIFY)
        self.submit(base, 9000)  # no recording comes
        tampered = bytearray(self.golden)
        tampered[len(tampered) - 200] ^= 0x01  # in the packed readings
        self.assertEqual(self.upload(base, self.submit(base, self.golden_score), bytes(tampered)), 200)
        self.assertEqual(self.upload(base, self.submit(base, self.golden_score + 1), self.golden), 200)

        self.assertEqual(self.upload(base, "NeverGivenValue0", self.golden), 404)
        self.assertEqual(self.upload(base, self.submit(base, 5), b""), 400)
        # Too large: refused as its header ends, before the body is sent at all.
        with socket.create_connection(("127.0.0.1", int(base.rsplit(":", 1)[1])), timeout=10) as raw:
            raw.sendall(b"POST /cgi/recording?v=" + self.submit(base, 6).encode() +
                        b" HTTP/1.1\r\nHost: x\r\nContent-Length: 5000000\r\n\r\n")
            self.assertTrue(raw.recv(4096).startswith(b"HTTP/1.1 413 "))

        rows = self.wait_for_verdicts(base, 2)
        marks = {score: mark for score, mark, _ in rows}
        self.assertEqual(marks, {9000: "unverified", self.golden_score: "failed", self.golden_score + 1: "failed",
                                 5: "unverified", 6: "unverified"})
        log = self.stop(process)
        self.assertIn(f"played to {self.golden_score}, not {self.golden_score + 1}", log)

        # Only the verified ones, when the page is to show no other: none here.
        process, base = self.start(self.folder / "scores.db", "--verified-only", "--verify-workers", "0")
        self.assertEqual(self.rows(base), [])
        self.stop(process)

    def test_a_verifier_that_cannot_start_leaves_the_recording_queued(self):
        process, base = self.start(self.folder / "scores.db", "--verifier", str(self.folder / "missing"))
        self.assertEqual(self.upload(base, self.submit(base, self.golden_score), self.golden), 200)
        time.sleep(1)
        self.assertEqual([mark for _, mark, _ in self.rows(base)], ["pending"])
        log = self.stop(process)
        self.assertIn("left queued", log)
        # A verifier that can run takes the job up.
        process, base = self.start(self.folder / "scores.db", "--verifier", VERIFY)
        self.assertEqual([mark for _, mark, _ in self.wait_for_verdicts(base, 1)], ["verified"])

    def test_two_instances_share_the_queue_and_verify_each_job_once(self):
        if not THROWAWAY:
            self.skipTest("no throwaway PostgreSQL given")
        started = subprocess.run([THROWAWAY, "start", str(self.folder / "pg"), str(free_port())],
                                 capture_output=True, text=True, timeout=60)
        self.assertEqual(started.returncode, 0, started.stderr)
        self.addCleanup(lambda: subprocess.run([THROWAWAY, "stop", str(self.folder / "pg")], capture_output=True,
                                               timeout=60))
        uri = started.stdout.strip()
        instances = [self.start(uri, "--verifier", VERIFY, "--verify-workers", "2") for _ in range(2)]
        jobs = 6
        for i in range(jobs):  # each submitted to one instance and uploaded to the other
            value = self.submit(instances[i % 2][1], self.golden_score)
            self.assertEqual(self.upload(instances[(i + 1) % 2][1], value, self.golden), 200)
        for _, base in instances:
            self.assertEqual([mark for _, mark, _ in self.wait_for_verdicts(base, jobs)], ["verified"] * jobs)
        logs = [self.stop(process) for process, _ in instances]
        verified = Counter(re.findall(r"score (\d+) verified", "".join(logs)))
        self.assertEqual(len(verified), jobs, logs)
        self.assertEqual(set(verified.values()), {1}, logs)
        # Both instances did some of the work.
        self.assertTrue(all(" verified" in log for log in logs), logs)


if __name__ == "__main__":
    SERVER, VERIFY, ENCODE, GOLDEN = sys.argv[1:5]
    THROWAWAY = sys.argv[5] if len(sys.argv) > 5 else None
    del sys.argv[1:6 if THROWAWAY else 5]
    unittest.main()
