#!/usr/bin/env python3
"""Holds slow and idle connections to a server on this machine, as many attackers would: spread
over many loopback addresses (the server caps the connections of one address), each slow one
sending a request line and then one header byte every 3 seconds, each idle one connected and
silent; whichever the server closes is opened again. Prints the number held every few seconds
until it is stopped (SIGTERM or SIGINT) or its time is up.

Usage: hold_connections.py PORT [--slow N] [--idle N] [--seconds S] [--per-address N]
"""
import argparse
import asyncio
import errno
import os
import resource
import signal
import socket
import sys
import time

TARGET = b"GET /cgi/version.pl?prg=Coopward&show&type=0 HTTP/1.1\r\nHost: 127.0.0.1\r\n"


def addresses(count, per_address, first_octet):
    """count source addresses, per_address connections each, from 127.first_octet.0.1 on."""
    for index in range(count):
        host = index // per_address
        yield f"127.{first_octet + host // 65024}.{host // 254 % 256}.{host % 254 + 1}"


class Holder:
    def __init__(self, port):
        self.port = port
        self.held = {"slow": 0, "idle": 0}
        self.reopened = {"slow": 0, "idle": 0}
        self.failed = 0

    async def connect(self, source):
        # A non-blocking connect, waited for by hand: several times cheaper than asyncio's own,
        # and a server that does not accept holds up only this connection.
        loop = asyncio.get_running_loop()
        connection = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
        try:
            connection.setblocking(False)
            connection.bind((source, 0))
            error = connection.connect_ex(("127.0.0.1", self.port))
            if error == errno.EINPROGRESS:
                writable = loop.create_future()
                loop.add_writer(connection.fileno(), lambda: writable.done() or writable.set_result(None))
                try:
                    await asyncio.wait_for(writable, 10)
                finally:
                    loop.remove_writer(connection.fileno())
                error = connection.getsockopt(socket.SOL_SOCKET, socket.SO_ERROR)
            if error:
                raise OSError(error, os.strerror(error))
            return await asyncio.open_connection(sock=connection)
        except BaseException:
            connection.close()
            raise

    async def hold(self, kind, source, stop):
        """One connection of kind, opened again whenever it ends, until the task is cancelled.
        Nothing polls: a connection costs a wake-up only when something happens to it (and a
        slow one every 3 s for its byte), so that 10,000 of them fit in one Python process."""
        opened = False
        while not stop.is_set():
            try:
                reader, writer = await self.connect(source)
            except (OSError, asyncio.TimeoutError):
                self.failed += 1
                await asyncio.sleep(1)
                continue
            if opened:
                self.reopened[kind] += 1
            opened = True
            self.held[kind] += 1
            closed = asyncio.ensure_future(until_closed(reader))
            try:
                if kind == "slow":
                    writer.write(TARGET)
                    while not closed.done():
                        await asyncio.wait([closed], timeout=3)
                        if not closed.done():
                            writer.write(b"X")
                else:
                    await closed
            except OSError:
                pass
            finally:
                closed.cancel()
                self.held[kind] -= 1
                writer.close()


async def until_closed(reader):
    """Returns once the server has closed the connection (whatever it sent before)."""
    try:
        while await reader.read(4096):
            pass
    except OSError:
        pass


async def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("port", type=int)
    parser.add_argument("--slow", type=int, default=1000)
    parser.add_argument("--idle", type=int, default=10000)
    parser.add_argument("--seconds", type=float, default=600)
    parser.add_argument("--per-address", type=int, default=50)
    options = parser.parse_args()

    soft, hard = resource.getrlimit(resource.RLIMIT_NOFILE)
    needed = options.slow + options.idle + 100
    if soft < needed:
        resource.setrlimit(resource.RLIMIT_NOFILE, (min(hard, max(needed, soft)), hard))
        if hard < needed:
            print(f"hold_connections: only {hard} files may be open, fewer than {needed}", file=sys.stderr)

    stop = asyncio.Event()
    loop = asyncio.get_running_loop()
    for stop_signal in (signal.SIGTERM, signal.SIGINT):
        loop.add_signal_handler(stop_signal, stop.set)
    loop.call_later(options.seconds, stop.set)

    holder = Holder(options.port)
    started = time.monotonic()

    async def report():
        while not stop.is_set():
            print(f"held: {holder.held['slow']} slow, {holder.held['idle']} idle; reopened after the server closed "
                  f"them: {holder.reopened['slow']} slow, {holder.reopened['idle']} idle; failed to connect: "
                  f"{holder.failed} ({time.monotonic() - started:.0f} s)", flush=True)
            try:
                await asyncio.wait_for(stop.wait(), 5)
            except asyncio.TimeoutError:
                pass

    reporter = asyncio.create_task(report())
    tasks = []
    # Slow ones from 127.1.x.x, idle ones from 127.2.x.x and up: never the benchmark's own address.
    for kind, count, first_octet in (("slow", options.slow, 1), ("idle", options.idle, 2)):
        for source in addresses(count, options.per_address, first_octet):
            tasks.append(asyncio.create_task(holder.hold(kind, source, stop)))
            if len(tasks) % 200 == 0:
                await asyncio.sleep(0.01)  # the server's accept queue is not flooded at once
    await reporter
    for task in tasks:
        task.cancel()
    await asyncio.gather(*tasks, return_exceptions=True)


if __name__ == "__main__":
    asyncio.run(main())
