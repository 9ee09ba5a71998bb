#!/usr/bin/env python3
"""The latency of ordinary requests to a server on this machine: a few keep-alive connections from
127.0.0.1 asking one path over and over for a while. A request still unanswered when the time is
up, or past its timeout, counts with the time it had waited (so a server that stops answering
shows as slow, not as missing). Prints one line: p99, p50, max, the requests, those that failed
(an error, a timeout or a status other than 200) and those still waiting at the end.

Usage: request_latency.py PORT PATH [--seconds S] [--connections N] [--timeout S]
"""
import argparse
import http.client
import threading
import time


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("port", type=int)
    parser.add_argument("path")
    parser.add_argument("--seconds", type=float, default=10)
    parser.add_argument("--connections", type=int, default=4)
    parser.add_argument("--timeout", type=float, default=10)
    options = parser.parse_args()

    lock = threading.Lock()
    times = []
    failed = [0]
    in_flight = {}
    until = time.monotonic() + options.seconds

    def worker(index):
        connection = None
        while time.monotonic() < until:
            if connection is None:
                connection = http.client.HTTPConnection("127.0.0.1", options.port, timeout=options.timeout)
            started = time.monotonic()
            with lock:
                in_flight[index] = started
            try:
                connection.request("GET", options.path)
                response = connection.getresponse()
                response.read()
                ok = response.status == 200
            except (OSError, http.client.HTTPException):
                ok = False
            finished = time.monotonic()
            with lock:
                del in_flight[index]
                if finished <= until or ok:
                    times.append(finished - started)
                    if not ok:
                        failed[0] += 1
            if not ok:
                connection.close()
                connection = None

    threads = [threading.Thread(target=worker, args=(i,), daemon=True) for i in range(options.connections)]
    for thread in threads:
        thread.start()
    time.sleep(max(0.0, until - time.monotonic()))
    with lock:
        # Still waiting now: counted with the wait so far.
        now = time.monotonic()
        waits = sorted(times + [now - started for started in in_flight.values()])
        failed_now = failed[0]
        waiting = len(in_flight)
    if not waits:
        print("no requests")
        return

    def percentile(share):
        return waits[min(len(waits) - 1, int(share * len(waits)))] * 1000

    print(f"p99 {percentile(0.99):.1f} ms, p50 {percentile(0.5):.1f} ms, max {waits[-1] * 1000:.0f} ms "
          f"({len(waits)} requests, {failed_now} failed, {waiting} waiting at the end)")


if __name__ == "__main__":
    main()
