"""Killed while it writes: the real game is killed with SIGKILL in the middle of writing each of
its files, and afterwards every file is whole (its old content or its new one) and the game
starts.

For each way the game writes (the settings on Apply and on a maximize, the high scores on OK and
on clearing them, the saved game and the restart record on the boss key and on Alt+Enter), a
first run under strace lists the system calls the game makes on its data files. Each later run
is killed by strace just before one of the calls of the writing, chosen at random: opening the
new copy, writing it, flushing it, closing it, renaming it over the old one, flushing the
folder. The files are then checked and the game started again.

Every write goes through a temporary file of its own, "<file>.<process id>-<write number>.new". So
that strace can watch those names, the game is started stopped, strace is attached to it by its
process id, and only then is it let go.

    kill_window_test.py GAME_DIR OUT_DIR [KILLS] [SEED] [WAY,...]

KILLS (default 6) runs are shared out over the six ways; scripts/kill_test.sh runs thousands.
"""
import os
import random
import re
import shutil
import signal
import struct
import subprocess
import sys
import time
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
from vision import field  # noqa: E402
from vision.desktop import Desktop, wait_for  # noqa: E402
from vision.session import FIELD_HEIGHT, FIELD_WIDTH, SessionError, end_cleanly_on_terminate  # noqa: E402

# Absolute: the traced game runs in a folder of its own and writes its trace into OUT.
GAME = (Path(sys.argv[1]) if len(sys.argv) > 1 else Path("build/game")).resolve()
OUT = (Path(sys.argv[2]) if len(sys.argv) > 2 else Path("/tmp/coopward-kills")).resolve()
KILLS = int(sys.argv[3]) if len(sys.argv) > 3 else 6
SEED = int(sys.argv[4]) if len(sys.argv) > 4 else 1
ONLY = sys.argv[5].split(",") if len(sys.argv) > 5 else None

DATA_FILES = ["settings.dat", "records.dat", "boss.dat", "game.dat", "eggs.dat", "chick.dat", "mis.dat"]
SIZES = {"settings.dat": (20, 20), "records.dat": (160, 160), "boss.dat": (6, 6), "game.dat": (48, 48),
         "mis.dat": (80, 80), "eggs.dat": (0, 48), "chick.dat": (0, 40)}  # (fixed size, record size)
# The files whose new content is the same at every run of a way: the settings and the records.
EXACT = ("settings.dat", "records.dat")
CALL = re.compile(r"^(\w+)\(")
# A write's temporary file as strace shows it: "<file>.<process id>-<write number>.new".
TEMPORARY = re.compile(r'"([^"]*\.\d+-\d+\.new)"')
# The temporary files watched in each run: those of the game's first WRITES writes (numbered
# across all its files; a run makes a few), whichever file each is of.
WRITES = 40
PID = re.compile(r"^\d+ +")
SKIPPED = 77  # ctest's SKIP_RETURN_CODE
WRITING_CALLS = {"openat", "open", "write", "pwrite64", "fsync", "fdatasync", "close", "rename", "renameat",
                 "renameat2", "unlink", "unlinkat", "ftruncate"}


def trace_lines(log):
    """strace's lines without the thread number it puts first when it follows threads."""
    return [PID.sub("", line) for line in Path(log).read_text().splitlines()]


def record_bytes(scores):
    data = b""
    for score in scores:
        data += bytes([4]) + b"Coop".ljust(10, b"\0") + b"\0" + struct.pack("<i", score)
    return data


def stop(desktop):
    """Kills what is left of the game and waits for its windows to go, so that the next run's
    window is never taken for an old one."""
    subprocess.run(["pkill", "-KILL", "-f", "^%s" % (desktop.game / "Coopward")])
    desktop.first.wait(10)
    if not wait_for(lambda: not desktop.windows(), 30):
        raise SessionError("the game's window outlived the game")


def message_boxes(desktop):
    """The game's message boxes: windows named like the game that xdotool does not list (they have
    no class), of another size than the field."""
    tree = desktop.run("xwininfo", "-root", "-tree", check=False)
    return [match.group(1) for match in re.finditer(r"^\s+(0x[0-9a-f]+) \"Coopward\": \(\)\s+(\d+)x(\d+)", tree,
                                                     re.MULTILINE)]


class Traced:
    """The game and the strace attached to it, ended once both have ended (strace writes the
    end of the game into its trace)."""

    def __init__(self, game, tracer):
        self.game, self.tracer = game, tracer
        self.pid = game.pid

    def poll(self):
        game = self.game.poll()
        return game if game is not None and self.tracer.poll() is not None else None

    def wait(self, timeout=None):
        game = self.game.wait(timeout)
        self.tracer.wait(timeout)
        return game


def traced_start(command, options, cwd=None, env=None, output=None, folder=None):
    """command started under strace with options (its -P paths made by options(process id)):
    started stopped, so that its process id is known first, then strace attached to it, then let
    go. The process id stays the command's own after the shell's exec."""
    game = subprocess.Popen(["sh", "-c", 'kill -STOP $$; exec "$0" "$@"'] + command, cwd=cwd, env=env,
                            stdout=output or subprocess.DEVNULL, stderr=output or subprocess.DEVNULL)
    tracer = None
    try:
        def stopped():
            status = Path("/proc/%d/stat" % game.pid).read_text()
            return status[status.rindex(")") + 2] == "T"
        if not wait_for(lambda: game.poll() is not None or stopped(), 10) or game.poll() is not None:
            raise SessionError("the game did not wait to be traced")
        said = Path(folder or OUT) / "strace-attach.txt"
        with open(said, "w") as errors:
            tracer = subprocess.Popen(["strace", "-p", str(game.pid)] + options(game.pid),
                                      stdout=subprocess.DEVNULL, stderr=errors)
        # strace says so once it holds the process (seized and interrupted): from then on it sees
        # every call.
        if not wait_for(lambda: "attached" in said.read_text() or tracer.poll() is not None, 20) or \
                tracer.poll() is not None:
            raise SessionError("strace did not attach to the game: %s" % said.read_text().strip())
        os.kill(game.pid, signal.SIGCONT)
    except BaseException:
        for process in (game, tracer):
            if process is not None and process.poll() is None:
                process.kill()
            if process is not None:
                process.wait()
        raise
    return Traced(game, tracer)


def temporary_names(data, pid):
    """The names of the temporary files the game of process pid writes through."""
    return {str(data / ("%s.%d-%d.new" % (name, pid, write))) for name in DATA_FILES
            for write in range(1, WRITES + 1)}


def desktop_alive(desktop):
    return desktop.xvfb.poll() is None and (desktop.manager is None or desktop.manager.poll() is None)


class Way:
    """One way the game writes: how to reach the moment, and what it writes."""

    def __init__(self, name, files, drive, window_manager=False, low_records=False):
        self.name, self.files, self.drive = name, files, drive
        self.window_manager, self.low_records = window_manager, low_records


class Run:
    def __init__(self, desktop, window, pictures):
        self.desktop, self.window, self.pictures = desktop, window, pictures

    def key(self, *keys):
        self.desktop.key(*keys)
        time.sleep(0.25)

    def click(self, x, y):
        px, py = field.world_to_pixel(x, y)
        ox, oy = self.desktop.origin(self.window)
        self.desktop.run("xdotool", "mousemove", str(ox + int(px)), str(oy + int(py)), "click", "1")
        time.sleep(0.3)

    def play(self):
        self.key("Return")  # Start
        # The level's caption, then play: waited for, since a busy machine starts slowly.
        if not wait_for(lambda: self.pictures.track_shown(self.desktop.client(self.window)), 30):
            raise SessionError("no track after Start")
        time.sleep(1)


def apply_options(run):
    run.click(6, 6)  # Options
    run.click(5, 2.5)  # sound off
    run.click(-2, -5.5)  # Apply


def maximize(run):
    run.desktop.run("wmctrl", "-r", "Coopward", "-b", "add,maximized_vert,maximized_horz")


def name_entry_ok(run):
    run.play()
    run.key("Escape")
    run.key("Return")  # Yes: a new best score, the name entry
    # One key at a time: the name entry takes one letter a frame, and a frame of a busy machine
    # can last longer than xdotool's pause between two keys.
    for key in ("h", "e", "n", "Return", "Down", "Down", "Return"):  # a name, OK
        run.key(key)


def clear_records(run):
    run.click(6, 2)  # High scores
    run.click(0, -6.4)  # clear
    run.key("Left", "Return")  # Yes


def boss_key(run):
    run.play()
    run.key("F12")


def alt_enter(run):
    run.play()
    run.desktop.chord("alt", "Return")


WAYS = [
    Way("settings-on-apply", ["settings.dat"], apply_options),
    Way("settings-on-maximize", ["settings.dat"], maximize, window_manager=True),
    Way("records-on-ok", ["records.dat"], name_entry_ok, low_records=True),
    Way("records-on-clearing", ["records.dat"], clear_records),
    Way("saved-game-on-boss-key", ["game.dat", "eggs.dat", "chick.dat", "mis.dat", "boss.dat"], boss_key,
        window_manager=True),
    Way("saved-game-on-alt-enter", ["game.dat", "eggs.dat", "chick.dat", "mis.dat", "boss.dat", "settings.dat"],
        alt_enter, window_manager=True),
]


class Killer:
    def __init__(self):
        self.rng = random.Random(SEED)
        self.kills = 0
        self.damaged = []
        self.missed = []
        self.done = {}  # kills tried, by way
        self.calls = {}  # the writing calls its dry run saw, by way
        self.pictures = field.FieldPictures(GAME)

    def desktop(self, way):
        desktop = Desktop(GAME, OUT, way.name, way.window_manager)
        # The folder every run of this way starts from: the files of a first start.
        try:
            desktop.start()
            if not wait_for(desktop.viewable_window, 60):
                raise SessionError("no window on the first start")
            time.sleep(1.5)
            stop(desktop)
        except BaseException:
            desktop.close()
            raise
        if way.low_records:
            (desktop.game / "data" / "records.dat").write_bytes(record_bytes([-1 - i for i in range(10)]))
        self.template = desktop.folder / "template"
        shutil.copytree(desktop.game / "data", self.template)
        return desktop

    def reset(self, desktop):
        data = desktop.game / "data"
        shutil.rmtree(data)
        shutil.copytree(self.template, data)

    def traced(self, desktop, inject=None, log=None):
        """The game started under strace, watching the calls on the data folder, the data files
        and their temporary files."""
        data = desktop.game / "data"

        def options(pid):
            paths = [str(data)] + [str(data / name) for name in DATA_FILES] + sorted(temporary_names(data, pid))
            command = ["-o", str(log or "/dev/null")]
            for path in paths:
                command += ["-P", path]
            if inject:
                command += ["-e", "inject=%s:signal=SIGKILL:when=%d" % inject]
            return command
        process = traced_start([str(desktop.game / "Coopward")], options, cwd=desktop.game, env=desktop.env,
                               folder=desktop.folder)
        desktop.first = process
        return process

    def menu_window(self, desktop, process, timeout=60):
        """The game's window once it shows the main menu, looked up again at every try: a loaded
        machine can leave xwininfo or xwd without the window for a moment."""
        def shown():
            window = desktop.viewable_window()
            try:
                return window if window and self.pictures.main_menu_shown(desktop.client(window)) else None
            except (SessionError, KeyError, ValueError, subprocess.SubprocessError):
                return None
        return wait_for(lambda: shown() or process.poll() is not None, timeout)

    def drive(self, desktop, way, process):
        """Plays the way; a game that dies on the way (killed a call early) ends the drive."""
        window = self.menu_window(desktop, process)
        if window is True:
            return
        if window is None:
            raise SessionError("no main menu")
        try:
            desktop.focus(window)
            way.drive(Run(desktop, window, self.pictures))
        except (SessionError, KeyError, ValueError, subprocess.SubprocessError):
            if not wait_for(lambda: process.poll() is not None, 5):
                raise

    def writing_calls(self, log):
        """The calls of the writing (from the first call on a temporary file), each as (call, its
        number among the calls of that name).

        Looking a folder up happens at every frame, so its count depends on the timing: the kills
        fall on the calls that open, write, flush, close, rename and remove. Listing the folder
        for leftover temporary files opens and closes it at every write, so at the same place in
        every run."""
        lines = [line for line in trace_lines(log) if CALL.match(line)]
        seen, calls, writing = {}, [], False
        for line in lines:
            name = CALL.match(line).group(1)
            if name not in WRITING_CALLS:
                continue
            seen[name] = seen.get(name, 0) + 1
            writing = writing or bool(TEMPORARY.search(line))
            if writing:
                calls.append((name, seen[name]))
        return calls

    @staticmethod
    def killed_at(log, call):
        """Whether the traced run's last call is the one chosen, cut short by the kill."""
        lines = trace_lines(log)
        made = [line for line in lines if CALL.match(line) and CALL.match(line).group(1) == call[0]]
        return bool(lines) and "killed by SIGKILL" in lines[-1] and len(made) >= call[1] and \
            "= ?" in made[call[1] - 1] and all(not CALL.match(line) or line is made[call[1] - 1]
                                              for line in lines[lines.index(made[call[1] - 1]):-1])

    def check(self, desktop, way, label):
        data = desktop.game / "data"
        old = {name: (self.template / name).read_bytes() if (self.template / name).exists() else None
               for name in way.files}
        for name in way.files:
            path = data / name
            if not path.exists() or path.is_symlink() or not path.is_file():
                if path.exists() or old[name] is not None:
                    self.damaged.append("%s: %s is not a file" % (label, name))
                continue
            content = path.read_bytes()
            size, record = SIZES[name]
            whole = len(content) == size if size else len(content) % record == 0
            if not whole:
                self.damaged.append("%s: %s has %d bytes" % (label, name, len(content)))
            elif name in EXACT and content not in (old[name], self.written.get(name)):
                self.damaged.append("%s: %s is neither its old content nor its new one" % (label, name))
        # A restart record never points at a saved game that was not written whole.
        if (data / "boss.dat").exists() and "game.dat" in way.files:
            for name in ("game.dat", "eggs.dat", "chick.dat", "mis.dat"):
                if not (data / name).exists():
                    self.damaged.append("%s: boss.dat written before %s" % (label, name))

    def starts(self, desktop):
        """The game starts on what the kill left: its window comes, shown or minimised, after the
        messages about damaged files (each answered with Enter), if any."""
        desktop.start()
        answered = set()

        def window():
            for candidate in reversed(desktop.windows()):
                if desktop.iconic(candidate):
                    return candidate
                info = desktop.window_info(candidate)
                if info.get("Map State") == "IsViewable" and (int(info.get("Width", 0)), int(
                        info.get("Height", 0))) in ((FIELD_WIDTH, FIELD_HEIGHT), (1024, 768)):
                    return candidate
            for box in message_boxes(desktop):  # a message first: OK
                if box not in answered and len(answered) < 4:
                    answered.add(box)
                    desktop.run("xdotool", "windowfocus", "--sync", box, check=False)
                    desktop.run("xdotool", "key", "Return", check=False)
            return None

        started = wait_for(window, 30)
        time.sleep(1)
        alive = desktop.first.poll() is None
        stop(desktop)
        return bool(started) and alive

    def dry_run(self, desktop, way):
        """Plays the way once under strace without a kill: the calls of its writing."""
        self.reset(desktop)
        log = OUT / ("%s-dry-run.txt" % way.name)
        process = self.traced(desktop, log=log)
        self.drive(desktop, way, process)

        def written():
            text = Path(log).read_text()
            return all('.new", "%s"' % (desktop.game / "data" / name) in text for name in way.files)
        # Every file of the way renamed into place (a busy machine may take a while), then a moment
        # for the calls that follow.
        wait_for(written, 20)
        time.sleep(1)
        stop(desktop)
        # A temporary file strace was not told of would hide its calls from every kill: its name
        # still shows where it is renamed into place.
        watched = temporary_names(desktop.game / "data", process.pid)
        for line in trace_lines(log):
            for path in TEMPORARY.findall(line):
                if path not in watched:
                    raise RuntimeError("%s: the game wrote through %s, which was not traced" % (way.name, path))
        self.written = {name: (desktop.game / "data" / name).read_bytes() for name in EXACT
                        if (desktop.game / "data" / name).is_file()}
        calls = self.writing_calls(log)
        if not calls:
            raise SessionError("%s: the dry run wrote nothing" % way.name)
        return calls

    def kill_once(self, desktop, way, call, label):
        self.reset(desktop)
        log = desktop.folder / "kill.txt"
        process = self.traced(desktop, inject=call, log=log)
        self.drive(desktop, way, process)
        wait_for(lambda: process.poll() is not None, 15)
        stop(desktop)
        if self.killed_at(log, call):
            self.kills += 1
        else:
            self.missed.append(label)
            shutil.copy(log, OUT / ("missed-%d.txt" % len(self.missed)))
        self.check(desktop, way, label)
        started = self.starts(desktop)
        if not desktop_alive(desktop):
            raise SessionError("the X server or the window manager went away")
        if not started:
            self.damaged.append("%s: the game did not start afterwards" % label)

    def run_way(self, way, kills):
        """Kills the game kills times on this way. A desktop that breaks under a run (its X server
        gone) is set up again, and the run counts as missed."""
        desktop, calls = None, []
        reported = len(self.damaged)
        try:
            for number in range(kills):
                label = "%s kill %d" % (way.name, number + 1)
                try:
                    if desktop is None:
                        desktop = self.desktop(way)
                        calls = self.dry_run(desktop, way)
                    call = self.rng.choice(calls)
                    label = "%s kill %d before %s #%d" % (way.name, number + 1, *call)
                    self.kill_once(desktop, way, call, label)
                except SessionError as error:
                    self.missed.append("%s: %s" % (label, error))
                    if len(self.missed) > max(3, KILLS // 20):
                        raise
                    if desktop is not None:
                        desktop.close()
                    desktop = None
                self.done[way.name] = self.done.get(way.name, 0) + 1
                self.calls[way.name] = len(calls)
                with open(OUT / "progress.txt", "a") as progress:
                    progress.write("%s %s: %d kills, %d damaged, %d missed\n"
                                   % (time.strftime("%H:%M:%S"), label, self.kills, len(self.damaged),
                                      len(self.missed)))
                    for problem in self.damaged[reported:]:
                        progress.write("  DAMAGED %s\n" % problem)
                    reported = len(self.damaged)
        finally:
            if desktop is not None:
                desktop.close()


def main():
    end_cleanly_on_terminate()
    # A machine that forbids tracing (some containers) cannot run this test: it says so and is
    # counted as skipped, never as passed.
    OUT.mkdir(parents=True, exist_ok=True)
    try:
        traced_start(["true"], lambda pid: ["-o", "/dev/null"]).wait(10)
        traced = True
    except (OSError, SessionError):
        traced = False
    if not traced:
        print("strace cannot attach to programs on this machine: the kill test is skipped")
        sys.exit(SKIPPED)
    killer = Killer()
    started = time.monotonic()
    (OUT / "progress.txt").unlink(missing_ok=True)
    ways = [way for way in WAYS if ONLY is None or way.name in ONLY]
    # In rounds of at most 25 kills a way, so that a long run cut short has tried every way.
    shares = [KILLS // len(ways) + (1 if index < KILLS % len(ways) else 0) for index in range(len(ways))]
    while any(shares):
        for index, way in enumerate(ways):
            kills = min(shares[index], 25)
            if kills:
                killer.run_way(way, kills)
                shares[index] -= kills
    for way in ways:
        print("%s: %d calls while writing, %d kills" % (way.name, killer.calls.get(way.name, 0),
                                                        killer.done.get(way.name, 0)))
    print("%d kills in %.0f s, %d damaged files or failed starts" % (killer.kills, time.monotonic() - started,
                                                                    len(killer.damaged)))
    for problem in killer.damaged:
        print("DAMAGED", problem)
    for label in killer.missed:
        print("MISSED (not killed at its call)", label)
    # A run the desktop failed to drive up to its call may be missed, at most one in fifty.
    sys.exit(1 if killer.damaged or killer.kills < KILLS * 0.98 else 0)


if __name__ == "__main__":
    main()
