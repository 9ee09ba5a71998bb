#!/usr/bin/env python3
"""Golden recordings: each recording in the folder plays, in this build, to exactly the figures
in the .expected file beside it (level, score, lives, frames and the digest of the game's state),
so that a change to the game's logic that changes how a recorded game goes shows here. A change
that is meant to do so makes the recordings anew (see tests/replay/golden/README.md).

Usage: golden_test.py COOPWARD_VERIFY GOLDEN_FOLDER
"""
import subprocess
import sys
from pathlib import Path


def main():
    verify, folder = sys.argv[1], Path(sys.argv[2])
    recordings = sorted(folder.glob("*.cwrp"))
    if not recordings:
        print(f"no recordings in {folder}")
        return 1
    faults = 0
    for recording in recordings:
        expected = recording.with_suffix(".expected").read_text()
        run = subprocess.run([verify, str(recording)], capture_output=True, text=True, timeout=120)
        if run.returncode != 0 or run.stdout != expected:
            faults += 1
            print(f"{recording.name}: exit {run.returncode}\n--- expected\n{expected}--- played\n{run.stdout}{run.stderr}")
        else:
            print(f"{recording.name}: as expected")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
