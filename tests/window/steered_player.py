"""The scripted winner of play_win_player.py without a mouse: it chooses its shots the same way,
but turns the gun only with a pad (the engine's virtual pad) or the keyboard, and fires with the
pad's A or Ctrl.

Steering moves the drawn crosshair along the gun's fan, 14 world units from the field's bottom
left corner, so the gun's aim can be read back from a screenshot: the crosshair is found on
that arc. The player first holds Up (Left) long enough to cross the whole fan, which leaves the
gun at the top of it, and checks that the crosshair shows it there; then, for each shot, a hold
for the bulk of the turn (how far a hold turns follows from its length and the game's ramp) and
taps of one fine step each for the rest, reading the aim back after each move, until it is
within a step of the shot's.
"""
import math
import sys
import time
from pathlib import Path

import numpy as np
from PIL import Image

sys.path.insert(0, str(Path(__file__).resolve().parent))
from play_win_player import Player  # noqa: E402
from vision import field  # noqa: E402

# The game's steering (src/frame/gun_steering.*, src/gameplay/gun.cpp).
MIN_AIM = math.atan(-math.pi / 4)
MAX_AIM = math.pi / 4 - 0.001
FINE_STEP = 0.01
RAMP_SECONDS = 0.25
FULL_SPEED = (MAX_AIM - MIN_AIM) / (1 - RAMP_SECONDS / 2)
FAN_REACH = 14 * field.PX_PER_UNIT  # pixels from the field's bottom left corner
FRAME = 1 / 60
CLOSE_ENOUGH = 0.006     # radians: the aim is left alone within this
TAPS_UP_TO = 0.05        # smaller turns are made with taps alone
STEERING_TIME = 1.8      # seconds allowed from the plan to the shot for steering
MATCH_AT_MOST = 22.0     # mean difference per channel over the softened crosshair's pixels


def hold_seconds(turn):
    """How long a hold turns the gun this far: a fine step in its first frame, then a speed
    that grows to full over RAMP_SECONDS. The game counts the hold by its clock, not by frames,
    so slow frames turn as far; the frames only make it end a frame early or late."""
    rest = max(0.0, turn - FINE_STEP) / FULL_SPEED
    if rest <= RAMP_SECONDS / 2:
        return math.sqrt(2 * RAMP_SECONDS * rest)
    return rest + RAMP_SECONDS / 2


def aim_of_fan_pixel(px, py):
    x, y = field.pixel_to_world(px, py)
    return math.atan((y + 12) / (x + 16) - math.pi / 4)


def blurred(picture):
    """Each pixel the mean of the 3 x 3 around it (the edges repeated)."""
    padded = np.pad(picture, ((1, 1), (1, 1), (0, 0)), mode="edge")
    height, width = picture.shape[:2]
    return sum(padded[dy:dy + height, dx:dx + width] for dy in range(3) for dx in range(3)) / 9


class Crosshair:
    """Finds the drawn crosshair on the gun's fan in a screenshot."""

    def __init__(self, game_dir):
        size = round(1.6 * field.PX_PER_UNIT)
        picture = Image.open(Path(game_dir) / "data" / "curshoot.png").convert("RGBA")
        picture = np.asarray(picture.resize((size, size), Image.BOX)).astype(np.float32)
        self.half = size // 2
        self.opaque = picture[:, :, 3] > 200
        # Against the grass, softened as the shot is: the engine draws it between pixels.
        grass = np.array([90, 140, 60], np.float32)
        alpha = picture[:, :, 3:4] / 255
        self.colours = blurred(picture[:, :, :3] * alpha + grass * (1 - alpha))[self.opaque]
        # Every pixel within a pixel and a half of the fan whose crosshair lies wholly inside
        # the field: its thin lines match only where it is drawn.
        self.points = []
        for py in range(self.half, 600 - self.half + 1):
            for px in range(self.half, 400):
                reach = math.hypot(px, 600 - py)
                if abs(reach - FAN_REACH) <= 1.5 and math.atan2(600 - py, px) <= math.radians(62):
                    self.points.append((px, py))
        self.aims = np.array([aim_of_fan_pixel(px, py) for px, py in self.points])
        # The crosshair's pixels at each of them, as indices into the screenshot.
        dy, dx = np.nonzero(self.opaque)
        self.rows = np.array([py for _, py in self.points])[:, None] - self.half + dy[None, :]
        self.columns = np.array([px for px, _ in self.points])[:, None] - self.half + dx[None, :]

    def aim(self, shot, near=None):
        """(the aim the crosshair shows, how well it matched: lower is better); near: only
        aims within 0.15 of this are looked at."""
        chosen = np.arange(len(self.points))
        if near is not None:
            chosen = chosen[np.abs(self.aims - near) < 0.15]
            if not len(chosen):
                return near, float("inf")
        rows, columns = self.rows[chosen], self.columns[chosen]
        top, bottom = rows.min() - 1, rows.max() + 2
        left, right = columns.min() - 1, columns.max() + 2
        area = blurred(shot[top:bottom, left:right].astype(np.float32))
        differences = np.abs(area[rows - top, columns - left] - self.colours).mean(axis=(1, 2))
        best = int(np.argmin(differences))
        return float(self.aims[chosen[best]]), float(differences[best])


class PadSteering:
    """The virtual pad's command file: the D-pad's Up and Down, A to fire."""
    name = "pad"

    def __init__(self, commands):
        self.commands = commands

    def send(self, *lines):
        with open(self.commands, "a") as out:
            out.write("".join(line + "\n" for line in lines))

    def tap(self, button):
        self.send("button %s 1" % button, "wait 2", "button %s 0" % button)
        time.sleep(0.25)

    def menu(self, *buttons):
        for button in buttons:
            self.tap(dict(up="dpup", down="dpdown", enter="a")[button])

    def hold(self, up, seconds):
        button = "dpup" if up else "dpdown"
        self.send("button %s 1" % button)
        time.sleep(seconds)
        self.send("button %s 0" % button)
        time.sleep(2 * FRAME)

    def taps(self, up, count):
        """Each tap a frame down and a frame up: one fine step each."""
        button = "dpup" if up else "dpdown"
        lines = []
        for _ in range(count):
            lines += ["button %s 1" % button, "wait 1", "button %s 0" % button, "wait 1"]
        self.send(*lines)
        time.sleep((2 * count + 3) * FRAME)

    def fire(self):
        self.send("button a 1", "wait 2", "button a 0")


class KeyboardSteering:
    """xdotool: Left and Right turn the gun, Ctrl fires. A key cannot be held for exactly one
    frame from outside the game, so a tap is a little longer than a frame and may turn a
    little more than a step; the aim read back after it puts that right."""
    name = "keyboard"

    def __init__(self, desktop):
        self.desktop = desktop

    def menu(self, *keys):
        for key in keys:
            self.desktop.run("xdotool", "key", dict(up="Up", down="Down", enter="Return")[key])
            time.sleep(0.25)

    def hold(self, up, seconds):
        key = "Left" if up else "Right"
        self.desktop.run("xdotool", "keydown", key, "sleep", "%.3f" % seconds, "keyup", key)
        time.sleep(2 * FRAME)

    def taps(self, up, count):
        key = "Left" if up else "Right"
        steps = []
        for _ in range(count):
            steps += ["keydown", key, "sleep", "0.02", "keyup", key, "sleep", "0.03"]
        self.desktop.run("xdotool", *steps)
        time.sleep(2 * FRAME)

    def fire(self):
        self.desktop.run("xdotool", "key", "Control_L")


class DesktopGame:
    """What Player asks of a game session, from a Desktop and its game window."""

    def __init__(self, desktop, window):
        self.desktop = desktop
        self.window = window
        self.origin = desktop.origin(window)

    def screenshot(self):
        before = time.monotonic()
        screen = self.desktop.screen()
        after = time.monotonic()
        x, y = self.origin
        return screen[y:y + 600, x:x + 800], (before + after) / 2

    def running(self):
        return self.desktop.first is not None and self.desktop.first.poll() is None

    def focus(self):
        self.desktop.focus(self.window)


class SteeredPlayer(Player):
    def __init__(self, game, game_dir, out_dir, steering):
        super().__init__(game, game_dir, out_dir)
        self.steering = steering
        self.crosshair = Crosshair(game_dir)
        self.turn_wait = STEERING_TIME
        self.anchored = False
        # misses: how far from the shot's aim the gun was left, for each shot not spent anchoring.
        self.steer_stats = dict(moves=0, taps=0, holds=0, anchors=0, reads=0, misses=[])

    def press_start(self):
        # From whatever item is highlighted, Up then Down lands on Start.
        self.steering.menu("up", "down", "enter")

    def read_aim(self, near=None):
        """The aim the crosshair shows (looked for near an expected one first), or None."""
        self.steer_stats["reads"] += 1
        shot, _ = self.screenshot()
        aim, difference = self.crosshair.aim(shot, near)
        if difference > MATCH_AT_MOST and near is not None:
            aim, difference = self.crosshair.aim(shot)
        return (aim if difference <= MATCH_AT_MOST else None), shot

    def settled_aim(self, near):
        """The aim once it stands: frames slower than 60 a second may still be working through
        the turn asked for when the first screenshot is taken."""
        aim, shot = self.read_aim(near)
        for _ in range(10):
            if aim is None:
                return None, shot
            time.sleep(2 * FRAME)
            again, shot = self.read_aim(aim)
            if again is not None and abs(again - aim) < 0.002:
                return again, shot
            aim = again
        return aim, shot

    def anchor(self):
        """Up held across the whole fan: the gun at its top. True once the crosshair shows it."""
        for _ in range(4):
            self.steer_stats["anchors"] += 1
            self.steering.hold(True, 1.4)
            time.sleep(0.1)
            aim, shot = self.settled_aim(MAX_AIM)
            if aim is not None and abs(aim - MAX_AIM) < 0.02:
                self.say("the %s turned the gun to the top of its fan (read back as %.3f)"
                         % (self.steering.name, aim))
                self.save_once("steered-to-the-top.png", Image.fromarray(shot))
                return True
            time.sleep(0.5)  # play not under way yet (a caption), or the crosshair not seen
        return False

    def steer(self, target, deadline):
        """Turns the gun towards target until within CLOSE_ENOUGH or the deadline; returns the
        aim read back (or target when it could not be read)."""
        target = min(max(target, MIN_AIM + 0.02), MAX_AIM - 0.01)
        anchoring = not self.anchored
        if anchoring:
            # This shot's time goes on finding the gun; only a shot made without counts.
            self.anchored = self.anchor()
            if not self.anchored:
                return target
        began = time.monotonic()
        aim, _ = self.read_aim(self.aim)
        if aim is None:
            self.anchored = False
            return target
        start, moves = aim, 0
        while abs(target - aim) > CLOSE_ENOUGH and time.monotonic() < deadline:
            error = target - aim
            moves += 1
            self.steer_stats["moves"] += 1
            if abs(error) > TAPS_UP_TO:
                self.steer_stats["holds"] += 1
                self.steering.hold(error > 0, hold_seconds(abs(error) - 2 * FINE_STEP))
            else:
                count = max(1, round(abs(error) / FINE_STEP))
                self.steer_stats["taps"] += count
                self.steering.taps(error > 0, count)
            read, _ = self.settled_aim(target)
            if read is None:
                self.anchored = False  # the crosshair went (a new level): start from the top
                return target
            aim = read
        if not anchoring:
            self.steer_stats["misses"].append(abs(target - aim))
        self.say("steered from %.3f to %.3f for %.3f: %d moves in %.2f s"
                 % (start, aim, target, moves, time.monotonic() - began))
        return aim

    def aim_and_fire(self, px, py, aim):
        began = time.monotonic()
        reached = self.steer(aim, began + self.turn_wait - 0.15)
        time.sleep(max(0.0, began + self.turn_wait - time.monotonic()))
        self.steering.fire()
        return time.monotonic(), reached
