#!/usr/bin/python3
"""Checks the screenshot of the engine's window test against what the check program printed.

    /usr/bin/python3 engine_window_pixels.py SHOT.png PROGRAM_OUTPUT POINTER_X POINTER_Y

POINTER_X, POINTER_Y: where the script put the pointer, in pixels of the window's client area.
Prints one line per check and exits 1 if any fails.
"""
import sys

from PIL import Image

TOLERANCE = 12  # per channel: filtering and blending round a little


def near(pixel, colour, tolerance=TOLERANCE):
    return all(abs(a - b) <= tolerance for a, b in zip(pixel, colour))


def main() -> int:
    shot = Image.open(sys.argv[1]).convert("RGB")
    lines = open(sys.argv[2]).read().splitlines()
    pointer = int(sys.argv[3]), int(sys.argv[4])
    field = next(list(map(int, line.split()[1:5])) for line in lines if line.startswith("field "))
    left, top, width, height = field
    scale = width / 800

    def screen(x, y):
        return round(left + (400 + 25 * x) * scale - 0.5), round(top + (300 - 25 * y) * scale - 0.5)

    failures = 0

    def report(ok, text):
        nonlocal failures
        failures += not ok
        print(("ok    " if ok else "FAIL  ") + text)

    for line in lines:
        words = line.split()
        if words[0] == "probe":
            kind, x, y = words[1], float(words[2]), float(words[3])
            colour = tuple(map(int, words[4:7]))
            where = screen(x, y)
            pixel = shot.getpixel(where)
            ok = near(pixel, colour) if kind == "is" else not near(pixel, colour)
            report(ok, f"{' '.join(words[7:])}: {pixel} at {where} {'is' if kind == 'is' else 'is not'} {colour}")
        elif words[0] == "box":
            kind = words[1]
            x0, y0, x1, y1 = map(float, words[2:6])
            colour = tuple(map(int, words[6:9]))
            (ax, ay), (bx, by) = screen(x0, y1), screen(x1, y0)
            changed = sum(
                not near(shot.getpixel((px, py)), colour, 30) for px in range(ax, bx + 1) for py in range(ay, by + 1)
            )
            ok = changed >= 20 if kind == "some" else changed == 0
            report(ok, f"{' '.join(words[9:])}: {changed} pixels differ from the background in {ax},{ay}..{bx},{by}")

    magenta = (255, 0, 255)
    cursor = shot.getpixel((left + pointer[0], top + pointer[1]))
    report(near(cursor, magenta), f"cursor sprite under the pointer: {cursor} at {pointer} in the window")

    counts = {}
    for line in lines:
        for name in ("space clicks", "space down frames", "left clicks"):
            if line.startswith(name + " "):
                counts[name] = int(line.split()[-1])
    report(counts.get("space clicks") == 1, f"space held for several frames clicks once: {counts.get('space clicks')}")
    report(counts.get("space down frames", 0) >= 5, f"frames with space held: {counts.get('space down frames')}")
    report(counts.get("left clicks") == 1, f"one left click: {counts.get('left clicks')}")
    system = next((tuple(map(int, line.split()[2:4])) for line in lines if line.startswith("system cursor ")), None)
    expected = (left + pointer[0], top + pointer[1])
    report(system == expected, f"the system cursor in screen pixels: {system}, the pointer is at {expected}")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
