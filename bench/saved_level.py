"""Writes a restart record and a saved game that bring the game up straight into a chosen level.

    /usr/bin/python3 bench/saved_level.py GAME_DIR LEVEL [--paused] [--hidden] [--track 1|2] [--seed N]

The files are those the game leaves when it restarts itself in play (data/boss.dat, and the saved
game data/game.dat, eggs.dat, chick.dat, mis.dat): the state just before LEVEL starts, with its
5 x LEVEL eggs waiting for the hens, three lives and no score. Started from GAME_DIR, the program
comes up visible on the play field with LEVEL on the panel. A game resumed after a restart always
comes back paused, so the record cannot start play by itself: press the pause key (P or Space)
once and the hens bring the eggs in. --paused writes the paused state itself; both come up the
same way. --hidden writes the record the boss key leaves: the program then comes up minimised and
builds its scene only once its window is restored.

Also importable: write_saved_level(game_dir, level, paused=False, track=1, seed=13, hidden=False).
"""
import argparse
import random
import struct
import sys
from fractions import Fraction
from pathlib import Path

STATE_PLAYING = 2
STATE_PAUSED = 12
# The track's grid point (0, 0) in the play field; every level puts it there.
TRACK_ORIGIN = (Fraction("-10.1"), Fraction("5.3"))
EGG_WAITING = -2  # grid x and y of an egg that no hen has taken yet
DIRECTION_DOWN = 3
# Beyond this the chain would not fit the eggs file the game reads back.
LAST_LEVEL = 4096 // 5 - 1


def colors_for_level(level):
    """How many egg colours a level draws from (1..n)."""
    for last, colors in ((3, 3), (6, 4), (8, 5), (9, 6), (10, 7), (12, 8)):
        if level <= last:
            return colors
    return 9


def ext80(value):
    """The 10 bytes of an 80-bit extended value, rounded from the exact decimal value."""
    value = Fraction(value)
    negative = value < 0
    magnitude = -value if negative else value
    if magnitude == 0:
        return bytes(10)
    exponent = 0
    while magnitude >= 2:
        magnitude /= 2
        exponent += 1
    while magnitude < 1:
        magnitude *= 2
        exponent -= 1
    mantissa = round(magnitude * (1 << 63))
    if mantissa == 1 << 64:  # rounded up to the next power of two
        mantissa >>= 1
        exponent += 1
    top = (exponent + 16383) | (0x8000 if negative else 0)
    return struct.pack("<QH", mantissa, top)


def boss_record(state, hidden=False):
    # Visible (or minimised, as after the boss key), the state to resume, not the menu scene, the
    # flags after it off.
    return bytes([0 if hidden else 1, state, 0, 0, 0, 0])


def game_record(level, track):
    record = struct.pack("<iiBB6x", level, 0, 3, track)
    record += ext80(TRACK_ORIGIN[0]) + bytes(6) + ext80(TRACK_ORIGIN[1]) + bytes(2)
    record += struct.pack("<i", 0)  # no new record rank
    assert len(record) == 48
    return record


def egg_record(color):
    # Rolling picture 1, waiting for a hen, facing down at speed 1, nothing pending.
    record = struct.pack("<BB6xddiiBB2xi????B3x", color, 1, 0.0, 0.0, EGG_WAITING, EGG_WAITING,
                         DIRECTION_DOWN, 1, -1, False, False, False, False, 0)
    assert len(record) == 48
    return record


def missile_record():
    # The restore reloads the gun from the chain's colours, so only sound values matter here.
    record = struct.pack("<B7xdd??6x", 1, 0.0, 0.0, True, False)
    record += (ext80(0) + bytes(6)) * 3
    assert len(record) == 80
    return record


def write_saved_level(game_dir, level, paused=False, track=1, seed=13, hidden=False):
    """Writes the files into game_dir/data; returns the list of paths written."""
    if not 1 <= level <= LAST_LEVEL:
        raise ValueError("level %d is outside 1..%d" % (level, LAST_LEVEL))
    if track not in (1, 2):
        raise ValueError("track %d is neither 1 nor 2" % track)
    data = Path(game_dir) / "data"
    if not data.is_dir():
        raise FileNotFoundError("%s is not a game folder (it has no data folder)" % game_dir)
    draw = random.Random(seed)
    colors = colors_for_level(level)
    eggs = b"".join(egg_record(draw.randint(1, colors)) for _ in range(5 * level))
    # The saved game first: a record never points at files that were not written whole.
    files = [("game.dat", game_record(level, track)), ("eggs.dat", eggs), ("chick.dat", b""),
             ("mis.dat", missile_record()),
             ("boss.dat", boss_record(STATE_PAUSED if paused else STATE_PLAYING, hidden))]
    written = []
    for name, content in files:
        path = data / name
        temporary = path.with_name(name + ".tmp")
        temporary.write_bytes(content)
        temporary.replace(path)
        written.append(path)
    return written


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("game_dir")
    parser.add_argument("level", type=int, help="the level as the panel shows it (1 is the first)")
    parser.add_argument("--paused", action="store_true", help="save the paused state")
    parser.add_argument("--hidden", action="store_true", help="start minimised, as after the boss key")
    parser.add_argument("--track", type=int, default=1, choices=(1, 2), help="1 vertical runs, 2 rows")
    parser.add_argument("--seed", type=int, default=13, help="seed of the eggs' colours")
    args = parser.parse_args(argv)
    try:
        write_saved_level(args.game_dir, args.level, args.paused, args.track, args.seed, args.hidden)
    except (ValueError, OSError) as error:
        print("saved_level.py: %s" % error, file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
