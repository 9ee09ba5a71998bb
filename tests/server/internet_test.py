#!/usr/bin/env python3
"""The built score server under what the internet sends it: slow and idle clients, keep-alive
clients, another process holding its database, a damaged or read-only database, a second server
on its port, floods of version checks from one address, many submissions at once and a kill in
the middle of them. Real processes on loopback addresses only (127.0.0.0/8: a client binds
127.0.0.2 and up to come from "another address"); every wait is bounded and every process and
socket is stopped by the test that made it.

Usage: internet_test.py PATH_TO_COOPWARD_SCORES PATH_TO_ENCODE_SUBMISSION
"""
import http.client
import os
import queue
import signal
import socket
import sqlite3
import statistics
import subprocess
import sys
import tempfile
import threading
import time
import unittest
from pathlib import Path

PROGRAM = None
ENCODER = None

VERSION = "/cgi/version.pl?version&prg=Coopward"
PAGE = "/cgi/version.pl?prg=Coopward&show&type=0"
EMPTY_PAGE = "No scores have been sent yet"
SCHEMA = ("CREATE TABLE scores (id INTEGER PRIMARY KEY AUTOINCREMENT, name BLOB NOT NULL, "
          "score INTEGER NOT NULL, add_text BLOB NOT NULL, received_at INTEGER NOT NULL)")
# Short timeouts keep the slow-client cases quick; the defaults are 5 s and 20 s.
QUICK = ["--header-timeout", "1", "--idle-timeout", "2"]


def submission_path(encoded):
    return "/cgi/version.pl?hs&prg=Coopward&inf=" + encoded


def encode(submissions):
    """The game's encoding of each (name, score, value, add) as it sends it."""
    lines = "".join(f"{name}\t{score}\t{value}\t{add}\n" for name, score, value, add in submissions)
    result = subprocess.run([ENCODER], input=lines, capture_output=True, text=True, timeout=30, check=True)
    return result.stdout.split()


class Client:
    """One keep-alive connection, from the given loopback address."""

    def __init__(self, port, source="127.0.0.1", timeout=5):
        self.connection = http.client.HTTPConnection("127.0.0.1", port, timeout=timeout,
                                                     source_address=(source, 0))

    def get(self, path):
        """(status, body, response). Asks again, once, on a new connection when the server had
        closed this one while it idled (as it does after the idle timeout), as browsers do."""
        for attempt in range(2):
            try:
                self.connection.request("GET", path)
                response = self.connection.getresponse()
                break
            except (http.client.RemoteDisconnected, ConnectionResetError, BrokenPipeError):
                self.connection.close()
                if attempt:
                    raise
        body = response.read().decode("utf-8", "replace")
        return response.status, body, response

    def value(self):
        status, body, _ = self.get(VERSION)
        if status != 200:
            raise AssertionError(f"version check answered {status}: {body}")
        return body.split("|")[4]

    def submit(self, name, score, add=""):
        [encoded] = encode([(name, score, self.value(), add)])
        return self.get(submission_path(encoded))

    def close(self):
        self.connection.close()


def raw_connect(port, source, timeout=5):
    connection = socket.create_connection(("127.0.0.1", port), timeout=timeout, source_address=(source, 0))
    return connection


def closed_within(connection, seconds):
    """True when the server closes (or resets) the connection within seconds."""
    connection.settimeout(seconds)
    try:
        while True:
            data = connection.recv(4096)
            if not data:
                return True
    except (ConnectionResetError, BrokenPipeError):
        return True
    except socket.timeout:
        return False


def stored_scores(database):
    with sqlite3.connect(database, timeout=10) as connection:
        return connection.execute("SELECT name, score FROM scores ORDER BY id").fetchall()


class ServerTest(unittest.TestCase):
    def setUp(self):
        folder = tempfile.TemporaryDirectory()
        self.addCleanup(folder.cleanup)
        self.folder = Path(folder.name)
        self.database = self.folder / "scores.db"

    def start(self, *options, database=None, port=0, user=None):
        """Starts the server and waits for it to listen; returns (process, port)."""
        command = [PROGRAM, "--port", str(port), "--db", str(database or self.database), *options]
        if user:
            command = ["setpriv", "--reuid", user, "--regid", "nogroup", "--clear-groups", *command]
        # Its log goes to a file: a pipe nobody reads would stop the server once full.
        log = tempfile.TemporaryFile("w+")
        self.addCleanup(log.close)
        process = subprocess.Popen(command, stdout=subprocess.PIPE, stderr=log, text=True)
        self.addCleanup(self.stop, process)
        lines = queue.Queue()
        threading.Thread(target=lambda: lines.put(process.stdout.readline()), daemon=True).start()
        try:
            line = lines.get(timeout=20).strip()
        except queue.Empty:
            line = ""
        if not line.startswith("listening on "):
            process.kill()
            process.wait(timeout=10)
            log.seek(0)
            self.fail(f"the server did not start: {line!r} {log.read()!r}")
        return process, int(line.rsplit(":", 1)[1])

    def refused(self, *options, database=None, port=0, user=None):
        """Runs a server that must refuse to start; returns (status, stdout, stderr)."""
        command = [PROGRAM, "--port", str(port), "--db", str(database or self.database), *options]
        if user:
            command = ["setpriv", "--reuid", user, "--regid", "nogroup", "--clear-groups", *command]
        process = subprocess.Popen(command, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
        self.addCleanup(self.stop, process)
        try:
            out, err = process.communicate(timeout=15)
        except subprocess.TimeoutExpired:
            process.kill()
            out, err = process.communicate(timeout=10)
            return None, out, err
        return process.returncode, out, err

    @staticmethod
    def stop(process):
        if process.poll() is None:
            process.kill()
            process.wait(timeout=10)
        for stream in (process.stdout, process.stderr):
            if stream:
                stream.close()

    def client(self, port, source="127.0.0.1", timeout=5):
        client = Client(port, source, timeout)
        self.addCleanup(client.close)
        return client


class SlowClients(ServerTest):
    def test_slow_and_idle_clients_do_not_hold_up_others(self):
        process, port = self.start(*QUICK)
        holding = []
        self.addCleanup(lambda: [connection.close() for connection in holding])

        # Slowloris: a request line and then a header byte at a time, never ending the headers.
        slow = [raw_connect(port, f"127.0.1.{i + 1}") for i in range(8)]
        holding += slow
        stop_dripping = threading.Event()
        self.addCleanup(stop_dripping.set)

        def drip():
            for connection in slow:
                try:
                    connection.sendall(b"GET " + PAGE.encode() + b" HTTP/1.1\r\nHost: x\r\n")
                except OSError:
                    pass
            while not stop_dripping.wait(0.3):
                for connection in slow:
                    try:
                        connection.sendall(b"X")
                    except OSError:
                        pass

        threading.Thread(target=drip, daemon=True).start()
        time.sleep(0.5)
        # Answered while the slow clients are held; the bound is generous (the fault is a wait
        # of many seconds, an answer takes milliseconds).
        started = time.monotonic()
        status, body, _ = self.client(port, "127.0.2.1", timeout=2).get(PAGE)
        self.assertEqual(status, 200)
        self.assertLess(time.monotonic() - started, 2)
        # The header timeout ends each slow request however it drips.
        for connection in slow:
            self.assertTrue(closed_within(connection, 4), "a slow client was kept past the header timeout")
        stop_dripping.set()

        # Idle: connected and silent.
        idle = [raw_connect(port, f"127.0.3.{i // 10 + 1}") for i in range(50)]
        holding += idle
        time.sleep(0.3)
        started = time.monotonic()
        status, _, _ = self.client(port, "127.0.2.2", timeout=2).get(VERSION)
        self.assertEqual(status, 200)
        self.assertLess(time.monotonic() - started, 2)
        # The idle timeout closes them.
        for connection in idle:
            self.assertTrue(closed_within(connection, 5), "an idle connection was kept past the idle timeout")
        self.assertIsNone(process.poll())

    def test_keep_alive_answers_do_not_wait_for_delayed_acks(self):
        _, port = self.start(*QUICK)
        client = self.client(port)
        client.get(PAGE)
        times = []
        for _ in range(20):
            started = time.monotonic()
            status, _, _ = client.get(PAGE)
            times.append(time.monotonic() - started)
            self.assertEqual(status, 200)
        # An answer written in pieces without TCP_NODELAY waits for the client's delayed ACK,
        # 40 ms on Linux; an answer on loopback takes well under a millisecond, so 20 ms tells
        # the two apart even on a busy machine.
        self.assertLess(statistics.median(times), 0.020, times)


class TablePage(ServerTest):
    def test_page_reads_an_index_and_shows_each_change(self):
        # A large table made before the server starts, as an operator's database grows.
        with sqlite3.connect(self.database) as connection:
            connection.execute(SCHEMA)
            connection.executemany("INSERT INTO scores (name, score, add_text, received_at) VALUES (?, ?, ?, 0)",
                                   ((b"Filler", i % 100000, b"") for i in range(200000)))
        _, port = self.start(*QUICK)
        client = self.client(port)
        status, page, _ = client.get(PAGE)
        self.assertEqual(status, 200)
        self.assertIn("Filler", page)
        self.assertIn("99999", page)

        # The best 100 come from an index on (score DESC, id ASC), not from sorting the table.
        with sqlite3.connect(self.database, timeout=10) as connection:
            plan = " ".join(row[-1] for row in connection.execute(
                "EXPLAIN QUERY PLAN SELECT id, name, score, add_text, received_at FROM scores "
                "ORDER BY score DESC, id ASC LIMIT 100"))
        self.assertNotIn("TEMP B-TREE", plan)
        self.assertIn("INDEX", plan)

        # A new best score is on the next page asked for.
        self.assertEqual(client.submit("Topper", 1000000)[0], 200)
        status, page, _ = client.get(PAGE)
        self.assertIn("Topper", page)
        self.assertLess(page.index("Topper"), page.index("Filler"))


class SharedDatabase(ServerTest):
    def test_another_reader_does_not_fail_submissions(self):
        _, port = self.start(*QUICK)
        client = self.client(port)
        self.assertEqual(client.submit("First", 10)[0], 200)
        # An ordinary query left open by another process, as sqlite3 or a backup leaves it.
        reader = sqlite3.connect(self.database, isolation_level=None)
        self.addCleanup(reader.close)
        reader.execute("BEGIN")
        self.assertEqual(reader.execute("SELECT COUNT(*) FROM scores").fetchone()[0], 1)
        status, body, _ = client.submit("Second", 20)
        self.assertEqual(status, 200, body)
        reader.execute("COMMIT")
        self.assertEqual(reader.execute("PRAGMA journal_mode").fetchone()[0], "wal")
        self.assertEqual([name for name, _ in stored_scores(self.database)], [b"First", b"Second"])

    def test_a_held_write_lock_answers_503_and_the_page_keeps_its_scores(self):
        _, port = self.start(*QUICK)
        client = self.client(port, timeout=10)
        self.assertEqual(client.submit("Kept", 10)[0], 200)
        locker = sqlite3.connect(self.database, isolation_level=None, timeout=0)
        self.addCleanup(locker.close)
        locker.execute("BEGIN EXCLUSIVE")
        status, page, _ = client.get(PAGE)
        self.assertEqual(status, 200)
        self.assertIn("Kept", page)
        self.assertNotIn(EMPTY_PAGE, page)

        # Waits out the busy timeout (3 s), then asks the game to come back later.
        started = time.monotonic()
        status, body, response = client.submit("Blocked", 20)
        self.assertEqual(status, 503, body)
        self.assertGreater(int(response.getheader("Retry-After", "0")), 0)
        self.assertGreater(time.monotonic() - started, 2)
        status, page, _ = client.get(PAGE)
        self.assertIn("Kept", page)
        locker.execute("ROLLBACK")
        self.assertEqual(client.submit("After", 30)[0], 200)
        self.assertEqual([name for name, _ in stored_scores(self.database)], [b"Kept", b"After"])


class Refusals(ServerTest):
    def test_refuses_a_damaged_database(self):
        with sqlite3.connect(self.database) as connection:
            connection.execute(SCHEMA)
            connection.executemany("INSERT INTO scores (name, score, add_text, received_at) VALUES (?, ?, ?, 0)",
                                   ((b"Name%d" % i, i, b"x" * 50) for i in range(2000)))
        intact = self.database.read_bytes()
        page_size = int.from_bytes(intact[16:18], "big")
        garbage = bytes((i * 7 + 13) % 251 for i in range(page_size))
        cases = {
            # The header's magic string gone: not a database at all.
            "header": (garbage[:100] + intact[100:], "not a database"),
            # The scores table's pages overwritten, the schema on page 1 intact: readable until the
            # table is read.
            "table": (intact[:page_size] + garbage * (len(intact) // page_size - 1), r"malformed|corrupt|page \d"),
        }
        for case, (content, reason) in cases.items():
            with self.subTest(case=case):
                self.database.write_bytes(content)
                status, out, err = self.refused(*QUICK)
                self.assertEqual(status, 1, out + err)
                self.assertNotIn("listening", out)
                # SQLite's own reason, and the file it is about.
                self.assertRegex(err.lower(), reason)
                self.assertIn(str(self.database), err)

    def test_refuses_a_read_only_database(self):
        # Run as nobody: root writes whatever the modes say.
        self.folder.chmod(0o755)
        for case in ("file", "folder"):
            with self.subTest(case=case):
                folder = self.folder / case
                folder.mkdir()
                database = folder / "scores.db"
                with sqlite3.connect(database) as connection:
                    connection.execute(SCHEMA)
                if case == "file":
                    os.chown(folder, 65534, -1)
                    database.chmod(0o444)
                else:
                    os.chown(database, 65534, -1)
                    folder.chmod(0o555)
                status, out, err = self.refused(*QUICK, database=database, user="nobody")
                self.assertEqual(status, 1, out + err)
                self.assertNotIn("listening", out)
                self.assertRegex(err.lower(), "readonly|read-only|permission")

    def test_refuses_a_port_another_server_listens_on(self):
        _, port = self.start(*QUICK)
        status, out, err = self.refused(*QUICK, database=self.folder / "other.db", port=port)
        self.assertEqual(status, 1, out + err)
        self.assertNotIn("listening", out)
        self.assertIn("in use", err)
        # The first one serves on, alone.
        for _ in range(5):
            self.assertEqual(self.client(port).get(VERSION)[0], 200)


class Floods(ServerTest):
    def flood_version_checks(self, port, source, count):
        """count version checks, each on a connection of its own, from eight threads."""
        statuses = []
        lock = threading.Lock()

        def worker(n):
            for _ in range(n):
                with raw_connect(port, source) as connection:
                    connection.sendall(f"GET {VERSION} HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n".encode())
                    answer = b""
                    while True:
                        data = connection.recv(4096)
                        if not data:
                            break
                        answer += data
                with lock:
                    statuses.append(int(answer.split(b" ", 2)[1]) if answer else 0)

        threads = [threading.Thread(target=worker, args=(count // 8,)) for _ in range(8)]
        for thread in threads:
            thread.start()
        for thread in threads:
            thread.join(timeout=60)
        return statuses

    def test_a_flood_of_version_checks_leaves_other_players_values(self):
        _, port = self.start(*QUICK, "--version-rate", "0", "--submit-rate", "0")
        player = self.client(port, "127.0.0.2")
        value = player.value()
        flooder = self.client(port, "127.0.0.3")
        first_flooded = flooder.value()
        statuses = self.flood_version_checks(port, "127.0.0.3", 5000)
        self.assertEqual(statuses.count(200), 5000)
        last_flooded = flooder.value()

        [mine, oldest, newest] = encode([("Player", 500, value, ""), ("Flood", 1, first_flooded, ""),
                                         ("Flood", 2, last_flooded, "")])
        self.assertEqual(player.get(submission_path(mine))[0], 200)
        # The flooding address keeps only its own newest values.
        self.assertEqual(flooder.get(submission_path(oldest))[0], 400)
        self.assertEqual(flooder.get(submission_path(newest))[0], 200)

    def test_one_address_over_its_rate_is_answered_429(self):
        _, port = self.start(*QUICK)
        flooder = self.client(port, "127.0.0.3")
        answers = [flooder.get(VERSION) for _ in range(60)]
        limited = [response for status, _, response in answers if status == 429]
        self.assertTrue(limited, "60 version checks at once were all answered")
        self.assertGreater(int(limited[0].getheader("Retry-After", "0")), 0)
        # Another address is not limited by it.
        self.assertEqual(self.client(port, "127.0.0.2").get(VERSION)[0], 200)


class Submissions(ServerTest):
    def submit_concurrently(self, port, rounds, threads=16):
        """Threads, each from an address of its own, each round taking 16 values (an address's
        quota) and submitting a score with each; returns the threads, the statuses by name and an
        event that stops them after their round."""
        statuses = {}
        lock = threading.Lock()
        stop = threading.Event()

        def worker(index):
            client = Client(port, f"127.0.4.{index + 1}", timeout=15)
            try:
                for round_ in range(rounds):
                    if stop.is_set():
                        return
                    names = [f"T{index}R{round_}S{i}" for i in range(16)]
                    values = [client.value() for _ in names]
                    queries = encode([(name, i, value, "") for i, (name, value) in enumerate(zip(names, values))])
                    for name, query in zip(names, queries):
                        status = client.get(submission_path(query))[0]
                        with lock:
                            statuses[name] = status
            except (OSError, http.client.HTTPException, AssertionError):
                pass  # the server was killed
            finally:
                client.close()

        pool = [threading.Thread(target=worker, args=(i,), daemon=True) for i in range(threads)]
        for thread in pool:
            thread.start()
        self.addCleanup(stop.set)
        return pool, statuses, stop

    def test_concurrent_submissions_are_all_stored_in_a_wal_database(self):
        _, port = self.start(*QUICK, "--version-rate", "0", "--submit-rate", "0")
        pool, statuses, _ = self.submit_concurrently(port, rounds=2)
        for thread in pool:
            thread.join(timeout=60)
        self.assertEqual(len(statuses), 16 * 2 * 16)
        self.assertEqual(set(statuses.values()), {200})
        self.assertEqual(sorted(name.decode() for name, _ in stored_scores(self.database)), sorted(statuses))
        with sqlite3.connect(self.database) as connection:
            self.assertEqual(connection.execute("PRAGMA journal_mode").fetchone()[0], "wal")

    def test_every_acknowledged_score_survives_a_kill(self):
        process, port = self.start(*QUICK, "--version-rate", "0", "--submit-rate", "0")
        pool, statuses, stop = self.submit_concurrently(port, rounds=1000)
        deadline = time.monotonic() + 10
        while len(statuses) < 200 and time.monotonic() < deadline:
            time.sleep(0.05)
        process.send_signal(signal.SIGKILL)
        process.wait(timeout=10)
        stop.set()
        for thread in pool:
            thread.join(timeout=30)
        acknowledged = {name for name, status in dict(statuses).items() if status == 200}
        self.assertGreater(len(acknowledged), 100)
        with sqlite3.connect(self.database) as connection:
            self.assertEqual(connection.execute("PRAGMA integrity_check").fetchone()[0], "ok")
        stored = {name.decode() for name, _ in stored_scores(self.database)}
        self.assertLessEqual(acknowledged, stored)


if __name__ == "__main__":
    ENCODER = sys.argv.pop(2)
    PROGRAM = sys.argv.pop(1)
    unittest.main()
