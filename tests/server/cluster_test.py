#!/usr/bin/env python3
"""Two score server instances on one throwaway PostgreSQL cluster, behind HAProxy, all on
loopback. The game's own submission worker sends scores through the proxy at load; one instance
is killed with SIGKILL a third of the way in. Afterwards every score the proxy saw acknowledged
(200 OK) is in the table exactly once, and no score is there twice.

Usage: cluster_test.py COOPWARD_SCORES SUBMIT_LOAD THROWAWAY_POSTGRES_SH HAPROXY_CFG
"""
import re
import signal
import socket
import subprocess
import sys
import tempfile
import threading
import time
import unittest
import urllib.request
from collections import Counter
from pathlib import Path
from urllib.parse import parse_qs, urlsplit

SERVER = LOAD = THROWAWAY = HAPROXY_CFG = None
SUBMISSIONS = 1500
CONCURRENCY = 32
PSQL = "/usr/lib/postgresql/15/bin/psql"


def free_port():
    with socket.socket() as probe:
        probe.bind(("127.0.0.1", 0))
        return probe.getsockname()[1]


def proxy_config(deployed, port, instances):
    """The deployed configuration with this test's addresses, faster checks and a log line per
    request that the test reads: the status, the instance and the address asked for."""
    text = Path(deployed).read_text()
    text = re.sub(r"(?m)^\s*server .*\n", "", text)
    text = re.sub(r"(?m)^(\s*)bind \S+$", rf"\1bind 127.0.0.1:{port}", text)
    text = text.replace("check inter 2s", "check inter 200ms")
    # Within the open-file limit a test machine grants.
    text = re.sub(r"(?m)^(\s*)maxconn \d+$", r"\1maxconn 1000", text)
    text = re.sub(r"(?m)^(\s*)option httplog$", r'\1log-format "%ST %s %HU"', text)
    text += "".join(f"    server scores{i + 1} {address}\n" for i, address in enumerate(instances))
    return text


def line_offsets(text):
    """Each line of text with where it begins."""
    at = 0
    for line in text.split(b"\n"):
        yield at, line
        at += len(line) + 1


class Cluster(unittest.TestCase):
    def setUp(self):
        self.folder = Path(tempfile.mkdtemp(prefix="coopward-cluster-"))
        # The cluster's owner (postgres, when the tests run as root) must get through to it.
        self.folder.chmod(0o711)
        self.processes = []
        self.addCleanup(self.clean_up)
        database = self.folder / "pg"
        started = subprocess.run([THROWAWAY, "start", str(database), str(free_port())], capture_output=True,
                                 text=True, timeout=60)
        self.assertEqual(started.returncode, 0, started.stderr)
        self.database_started = True
        self.uri = started.stdout.strip()

    def clean_up(self):
        for process in self.processes:
            if process.poll() is None:
                process.kill()
            process.wait(timeout=10)
            for stream in (process.stdout, process.stderr):
                if stream:
                    stream.close()
        if getattr(self, "database_started", False):
            subprocess.run([THROWAWAY, "stop", str(self.folder / "pg")], capture_output=True, timeout=60)
        subprocess.run(["rm", "-rf", str(self.folder)], check=False)

    def start(self, command, **options):
        process = subprocess.Popen(command, **options)
        self.processes.append(process)
        return process

    def start_instance(self):
        process = self.start([SERVER, "--port", "0", "--db", self.uri, "--trust-proxy", "127.0.0.1",
                              "--version-rate", "0", "--submit-rate", "0", "--values-per-address", "1000"],
                             stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        line = process.stdout.readline().strip()
        self.assertTrue(line.startswith("listening on 127.0.0.1:"), line)
        return process, line.split(" ")[-1]

    def sql(self, query):
        result = subprocess.run([PSQL, "-X", "-A", "-t", "-F", " ", "-d", self.uri, "-c", query],
                                capture_output=True, text=True, timeout=30)
        self.assertEqual(result.returncode, 0, result.stderr)
        return [line.split(" ") for line in result.stdout.splitlines() if line]

    def test_no_acknowledged_score_is_lost_when_an_instance_is_killed(self):
        began = time.monotonic()
        (victim, victim_address), (survivor, survivor_address) = self.start_instance(), self.start_instance()
        port = free_port()
        config = self.folder / "haproxy.cfg"
        config.write_text(proxy_config(HAPROXY_CFG, port, [victim_address, survivor_address]))
        log_path = self.folder / "haproxy.log"
        with open(log_path, "w") as log:
            proxy = self.start(["haproxy", "-db", "-f", str(config)], stdout=log, stderr=subprocess.STDOUT)
        base = f"http://127.0.0.1:{port}"
        deadline = time.monotonic() + 10
        while True:
            try:
                with urllib.request.urlopen(base + "/cgi/version.pl?prg=Coopward&show&type=0", timeout=2) as page:
                    if page.status == 200:
                        break
            except OSError:
                pass
            self.assertLess(time.monotonic(), deadline, "HAProxy did not answer:\n" + log_path.read_text())
            time.sleep(0.1)

        load = self.start([LOAD, base, str(SUBMISSIONS), str(CONCURRENCY)], stdout=subprocess.PIPE,
                          stderr=subprocess.PIPE, text=True)
        finished = []
        killed_after = None
        timer = threading.Timer(90, load.kill)
        timer.start()
        for line in load.stdout:
            finished.append(line.split())
            if killed_after is None and len(finished) >= SUBMISSIONS // 3:
                victim.send_signal(signal.SIGKILL)
                killed_after = len(finished)
                log_at_kill = log_path.stat().st_size
        load.wait()
        timer.cancel()
        summary = load.stderr.read().strip()
        self.assertEqual(load.returncode, 0, "the load did not finish in time: " + summary)
        self.assertEqual(victim.wait(timeout=10), -signal.SIGKILL)
        self.assertIsNone(survivor.poll(), "the other instance died too")
        proxy.send_signal(signal.SIGUSR1)  # a soft stop: its log is whole once it ends
        proxy.wait(timeout=20)

        # The submissions HAProxy answered with 200 OK, and by which instance.
        acknowledged_encoded = []
        statuses = Counter()
        by_instance = Counter()
        acknowledged_after_kill = 0
        log = log_path.read_bytes()
        for at, entry in ((at, entry.decode(errors="replace")) for at, entry in line_offsets(log)):
            fields = entry.split(" ", 2)
            if len(fields) != 3 or "hs&" not in fields[2]:
                continue
            statuses[fields[0]] += 1
            if fields[0] == "200":
                by_instance[fields[1]] += 1
                acknowledged_after_kill += at >= log_at_kill
                acknowledged_encoded.append(parse_qs(urlsplit(fields[2]).query)["inf"][0])
        decoded = subprocess.run([LOAD, "--decode"], input="\n".join(acknowledged_encoded) + "\n",
                                 capture_output=True, text=True, timeout=30, check=True).stdout.split("\n")
        acknowledged = Counter(tuple(line.split(" ")) for line in decoded if line)
        self.assertNotIn(("undecodable",), acknowledged)

        stored = Counter()
        for name, score, copies in self.sql("SELECT convert_from(name, 'SQL_ASCII'), score, count(*) FROM scores"
                                            " GROUP BY name, score"):
            stored[(name, score)] = int(copies)
        sent = {(name, score) for outcome, name, score in finished}

        print(f"{SUBMISSIONS} workers, {CONCURRENCY} at once: {summary}")
        print(f"instance killed after {killed_after} workers had finished; {acknowledged_after_kill} "
              f"submissions acknowledged after that")
        print(f"submission answers through the proxy: {dict(statuses)}; acknowledged by instance: "
              f"{dict(by_instance)}")
        print(f"acknowledged {sum(acknowledged.values())}, rows stored {sum(stored.values())}, stored without "
              f"an acknowledgement {len(set(stored) - set(acknowledged))}, in {time.monotonic() - began:.1f} s")

        # Every value any instance handed out is good on every other: no submission is refused.
        self.assertEqual({status for status in statuses if status not in ("200", "502", "503")}, set(), statuses)
        self.assertEqual([key for key, count in acknowledged.items() if count > 1], [])
        self.assertEqual([key for key in acknowledged if key not in sent], [])
        self.assertEqual([key for key in acknowledged if stored[key] != 1], [], "acknowledged but not stored once")
        self.assertEqual([key for key, copies in stored.items() if copies > 1], [], "stored twice")
        # The run tested something: both instances acknowledged scores, the survivor after the
        # kill, and most of the load got through (every worker comes from one address, through the
        # proxy, so its values' quota is raised above the workers at once).
        self.assertEqual(len(by_instance), 2, by_instance)
        self.assertGreater(acknowledged_after_kill, SUBMISSIONS // 3)
        self.assertGreater(len(acknowledged), SUBMISSIONS * 3 // 4)


if __name__ == "__main__":
    SERVER, LOAD, THROWAWAY, HAPROXY_CFG = sys.argv[1:5]
    del sys.argv[1:5]
    unittest.main()
