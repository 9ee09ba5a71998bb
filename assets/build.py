#!/usr/bin/python3
"""Makes the game folder's data from assets/.

Runs every generator, checks the files against the manifest and draws the contact sheet:

    /usr/bin/python3 assets/build.py --out build/game [--sheet build/contact_sheet.png]

A generator is a module assets/<area>/make_<name>.py with build(out_dir); it writes its files
under out_dir with the manifest's relative paths. Areas run in stages because later pictures
are made from earlier ones (the menu's help pages show play pictures); the sounds depend on
nothing. Two worker processes share the work; the critical stages go first.
"""
import argparse
import importlib
import json
import os
import sys
import time
import traceback
from concurrent.futures import FIRST_COMPLETED, ProcessPoolExecutor, wait
from dataclasses import dataclass
from pathlib import Path

sys.dont_write_bytecode = True  # keep the source tree clean: CMake watches every file in it
ASSETS = Path(__file__).resolve().parent
sys.path.insert(0, str(ASSETS))

from tools.manifest import EXTRAS, owners, read_manifest  # noqa: E402

# Stage of each area: an area starts when every area of an earlier stage is done.
# None: no order (the sounds). Areas not listed run last.
STAGES = {"formats": 0, "font": 0, "play": 1, "menu": 2, "wdata": 2, "audio": None}
LAST_STAGE = 3
NOT_AREAS = {"lib", "tools"}
DEFAULT_SECONDS = 1.0  # expected time of a generator never timed before
SHOWN_MISSING = 6  # missing files named per area; the rest are counted


@dataclass(frozen=True)
class Job:
    area: str
    module: str  # e.g. "play.make_eggs"

    @property
    def stage(self):
        return STAGES.get(self.area, LAST_STAGE)


def discover(assets: Path = ASSETS) -> list:
    jobs = []
    for folder in sorted(p for p in assets.iterdir() if p.is_dir() and p.name not in NOT_AREAS):
        for script in sorted(folder.glob("make_*.py")):
            jobs.append(Job(folder.name, f"{folder.name}.{script.stem}"))
    return jobs


def run_generator(assets: str, module: str, out_dir: str):
    """In a worker: imports the generator and runs it. Returns (seconds, CPU seconds, traceback or
    None); the CPU time tells a slow generator from a busy machine."""
    sys.dont_write_bytecode = True
    if assets not in sys.path:
        sys.path.insert(0, assets)
    start, start_cpu = time.perf_counter(), time.process_time()
    error = None
    try:
        importlib.import_module(module).build(Path(out_dir))
    except BaseException:  # a generator's SystemExit is a failure too
        error = traceback.format_exc()
    return time.perf_counter() - start, time.process_time() - start_cpu, error


def is_ready(job: Job, unfinished: list) -> bool:
    if job.stage is None:
        return True
    return not any(other.stage is not None and other.stage < job.stage for other in unfinished)


def priority(job: Job, jobs: list, seconds: dict) -> float:
    """The job's own time plus all the work that waits for its stage: longest chain first."""
    own = seconds.get(job.module, DEFAULT_SECONDS)
    if job.stage is None:
        return own
    waiting_for_it = [j for j in jobs if j.stage is not None and j.stage > job.stage]
    later = sum(seconds.get(j.module, DEFAULT_SECONDS) for j in waiting_for_it)
    return own + later


def run_all(jobs: list, out_dir: Path, workers: int, seconds: dict, assets: Path = ASSETS) -> tuple:
    """Runs the jobs in stage order; returns (seconds of each module, failures as (module, traceback))."""
    timings, failures = {}, []
    unfinished = list(jobs)
    running = {}
    with ProcessPoolExecutor(max_workers=workers) as pool:
        while unfinished:
            waiting = [j for j in unfinished if j not in running.values()]
            ready = [j for j in waiting if is_ready(j, unfinished)] if not failures else []
            ready.sort(key=lambda j: -priority(j, jobs, seconds))
            for job in ready[: workers - len(running)]:
                future = pool.submit(run_generator, str(assets), job.module, str(out_dir))
                running[future] = job
            if not running:
                break  # a failure stopped the build: nothing more is started
            done, _ = wait(running, return_when=FIRST_COMPLETED)
            for future in done:
                job = running.pop(future)
                unfinished.remove(job)
                took, cpu, error = future.result()
                timings[job.module] = took
                if error:
                    failures.append((job.module, error))
                outcome = "  FAILED" if error else ""
                print(f"  {job.module:32s} {took:6.2f} s (CPU {cpu:5.2f} s){outcome}", flush=True)
    return timings, failures


def check_manifest(out_dir: Path, areas_present: set, since: float) -> bool:
    """Every listed file must exist once its areas exist; reports what is missing or unlisted."""
    entries = read_manifest()
    listed = {e.path for e in entries}
    missing_required, missing_later = [], []
    for entry in entries:
        if (out_dir / entry.path).is_file():
            continue
        areas = owners(entry.path)
        (missing_required if set(areas) <= areas_present else missing_later).append((entry.path, areas))
    by_areas = {}
    for path, areas in missing_required:
        by_areas.setdefault(" or ".join(areas), []).append(path)
    for areas, paths in sorted(by_areas.items()):
        shown = ", ".join(paths[:SHOWN_MISSING])
        if len(paths) > SHOWN_MISSING:
            shown += f" and {len(paths) - SHOWN_MISSING} more"
        print(f"error: {len(paths)} files of {areas} are missing: {shown}", file=sys.stderr)
    if missing_later:
        waiting = sorted({"/".join(areas) for _, areas in missing_later})
        print(f"warning: {len(missing_later)} files not made yet, their areas are not written: "
              + ", ".join(waiting))
    for folder in ("data", "sound", "wdata"):
        for path in sorted((out_dir / folder).rglob("*")):
            relative = path.relative_to(out_dir).as_posix()
            if path.is_file() and path.stat().st_mtime >= since and relative not in listed | EXTRAS:
                print(f"warning: {relative} was made but is not in the manifest")
    return not missing_required


def load_timings(path) -> dict:
    try:
        return json.loads(Path(path).read_text()) if path else {}
    except (OSError, ValueError):
        return {}


def main(argv=None) -> int:
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", required=True, type=Path, help="the game folder")
    parser.add_argument("--sheet", type=Path, help="where to write the contact sheet (PNG)")
    parser.add_argument("--only", help="comma-separated areas to run (default: all)")
    parser.add_argument("--jobs", type=int, default=min(2, os.cpu_count() or 1))
    parser.add_argument("--timings", type=Path, help="file remembering each generator's time, for ordering")
    args = parser.parse_args(argv)

    start = time.time()
    wall = time.perf_counter()
    out_dir = args.out.resolve()
    out_dir.mkdir(parents=True, exist_ok=True)
    jobs = discover()
    areas_present = {j.area for j in jobs}
    if args.only:
        chosen = set(args.only.split(","))
        jobs = [j for j in jobs if j.area in chosen]
        areas_present &= chosen
    print(f"Making the game data in {out_dir}: {len(jobs)} generators in {', '.join(sorted(areas_present))}")

    timings, failures = run_all(jobs, out_dir, max(1, args.jobs), load_timings(args.timings))
    if args.timings:
        remembered = {**load_timings(args.timings), **timings}
        args.timings.write_text(json.dumps(remembered, indent=1, sort_keys=True))
    for module, error in failures:
        print(f"\nerror: generator {module} failed:\n{error}", file=sys.stderr)
    if failures:
        return 1
    complete = check_manifest(out_dir, areas_present, start - 2)
    if args.sheet:  # drawn even when files are missing: it shows which
        from tools.contact_sheet import write_contact_sheet

        write_contact_sheet(out_dir, args.sheet.resolve())
        print(f"Contact sheet: {args.sheet}")
    if not complete:
        return 1
    print(f"Game data made in {time.perf_counter() - wall:.1f} s")
    return 0


if __name__ == "__main__":
    sys.exit(main())
