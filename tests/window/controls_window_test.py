"""The real game played without a mouse, judged from screenshots: once with a pad alone (the
engine's test-only virtual pad, COOPWARD_TEST_VIRTUAL_PAD, driven through its command file) and
once with the keyboard alone (xdotool). Each player answers the quit question, sets the options
(the sound off and a town typed: with the pad through the letter grid), starts a level, turns the
gun and fires, leaves the game into the name entry (the table's scores are all below zero),
types a name, declines the submission, and quits into the exit screen. The pad is also pulled
out and plugged in again during play: the game goes on, the mouse still aims and fires, and the
pad plugged in again pauses it. Screenshots of each step are kept in OUT_DIR.

    controls_window_test.py GAME_DIR OUT_DIR
"""
import struct
import sys
import time
import unittest
from pathlib import Path

import numpy as np
from PIL import Image

sys.path.insert(0, str(Path(__file__).resolve().parent))
from vision import field  # noqa: E402
from vision.desktop import Desktop, wait_for  # noqa: E402
from vision.session import end_cleanly_on_terminate  # noqa: E402

GAME = Path(sys.argv[1]) if len(sys.argv) > 1 else Path("build/game")
OUT = Path(sys.argv[2]) if len(sys.argv) > 2 else Path("/tmp/coopward-controls")

PAUSE_BAND = (200, 255, 600, 345)  # the pause text, scale 2 across the middle
SLATE = (280, 240, 520, 330)  # the question's dark slate on the confirmation board
QUESTION = (300, 255, 520, 300)
MOVING_AREA = (0, 0, 690, 560)  # the belt, the hens and the track, left of the panel
GUN_AREA = (0, 420, 220, 600)  # the gun, its loaded egg and the cursor near it
BOARD = (170, 100, 630, 530)  # the menus' chalk board
# The letter grid as the game lays it out: three rows of the key-name table, then the commands.
GRID_ROWS = ["QWERTYUIOP\u00c5\u00dc", "ASDFGHJKL\u00d6\u00c4", "ZXCVBNM\u00c6\u00d8", ["SHIFT", "DELETE", "DONE"]]


def crop(shot, box):
    left, top, right, bottom = box
    return shot[top:bottom, left:right].astype(np.int16)


def changed(a, b, box):
    return float(np.abs(crop(a, box) - crop(b, box)).mean())


def white_pixels(shot, box):
    return int((crop(shot, box).min(axis=2) > 225).sum())


def board_shown(shot):
    slate = (crop(shot, SLATE).max(axis=2) < 70).mean()
    question = crop(shot, QUESTION)
    yellow = ((question[:, :, 0] > 200) & (question[:, :, 1] > 200) & (question[:, :, 2] < 80)).sum()
    return slate > 0.6 and yellow > 300


def write_records(path, scores):
    """A records.dat of ten entries named "Coop" with these scores."""
    data = b""
    for score in scores:
        name = b"Coop"
        data += bytes([len(name)]) + name.ljust(10, b"\0") + b"\0" + struct.pack("<i", score)
    path.write_bytes(data)


class Keyboard:
    """The player's keys, by what they do on the screens."""
    KEYS = dict(up="Up", down="Down", left="Left", right="Right", enter="Return", escape="Escape",
                pause="p", fire="Control_L")

    def __init__(self, desktop):
        self.desktop = desktop

    def press(self, *actions):
        for action in actions:
            self.desktop.run("xdotool", "key", self.KEYS[action])
            time.sleep(0.25)

    def hold(self, action, seconds):
        self.desktop.run("xdotool", "keydown", self.KEYS[action])
        time.sleep(seconds)
        self.desktop.run("xdotool", "keyup", self.KEYS[action])
        time.sleep(0.2)

    def type_text(self, text, on_grid=None, opened=False):
        """Types into the field being edited and ends the editing with Enter."""
        for letter in text:
            if letter.isupper():
                self.desktop.chord("shift", letter.lower())  # Shift held over the letter's frame
            else:
                self.desktop.run("xdotool", "key", letter)
            time.sleep(0.25)
        self.press("enter")


class Pad:
    """The virtual pad: each press is a button held for two frames through the command file."""
    BUTTONS = dict(up="dpup", down="dpdown", left="dpleft", right="dpright", enter="a", escape="b",
                   pause="start", fire="a")

    def __init__(self, commands):
        self.commands = commands
        self.row, self.column, self.capitals = 0, 0, True  # the letter grid, as a new run has it

    def send(self, *lines):
        with open(self.commands, "a") as out:
            out.write("".join(line + "\n" for line in lines))

    def tap(self, button):
        self.send("button %s 1" % button, "wait 2", "button %s 0" % button)
        time.sleep(0.25)

    def press(self, *actions):
        for action in actions:
            self.tap(self.BUTTONS[action])

    def hold(self, action, seconds):
        self.send("button %s 1" % self.BUTTONS[action])
        time.sleep(seconds)
        self.send("button %s 0" % self.BUTTONS[action])
        time.sleep(0.2)

    def move_to(self, row, column):
        while self.row != row:
            self.tap("dpdown")
            self.row = (self.row + 1) % len(GRID_ROWS)
            self.column = min(self.column, len(GRID_ROWS[self.row]) - 1)
        while self.column != column:
            self.tap("dpright")
            self.column = (self.column + 1) % len(GRID_ROWS[self.row])

    def type_text(self, text, on_grid=None, opened=False):
        """Opens the grid with A (unless the A that started the editing opened it), types each
        letter with the D-pad and A, and presses Done."""
        if not opened:
            self.tap("a")
        for letter in text:
            if letter.isupper() != self.capitals:
                self.move_to(3, 0)
                self.tap("a")
                self.capitals = not self.capitals
            row = next(i for i in range(3) if letter.upper() in GRID_ROWS[i])
            self.move_to(row, GRID_ROWS[row].index(letter.upper()))
            self.tap("a")
        if on_grid:
            on_grid()
        self.move_to(3, 2)
        self.tap("a")


class Controls(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.pictures = field.FieldPictures(GAME)
        exit_background = Image.open(GAME / "wdata" / "exit_bg.png").convert("RGB").resize((800, 600), Image.BOX)
        cls.exit_background = np.asarray(exit_background).astype(np.int16)

    def setUp(self):
        self.desktop = None

    def tearDown(self):
        if self.desktop:
            self.desktop.close()

    def start(self, with_pad):
        desktop = self.desktop = Desktop(GAME, OUT, self.id().split(".")[-1])
        write_records(desktop.game / "data" / "records.dat", [-1 - rank for rank in range(10)])
        player = Keyboard(desktop)
        if with_pad:
            commands = desktop.folder / "pad-commands.txt"
            commands.write_text("")
            desktop.env["COOPWARD_TEST_VIRTUAL_PAD"] = str(commands)
            player = Pad(commands)
        desktop.start()
        self.window = wait_for(desktop.viewable_window, 60)
        self.assertIsNotNone(self.window, "no game window")
        self.assertTrue(wait_for(lambda: self.pictures.main_menu_shown(self.shot()), 60), "no main menu")
        desktop.focus(self.window)
        time.sleep(0.5)
        return player

    def shot(self, name=None):
        picture = self.desktop.client(self.window)
        if name:
            self.desktop.save(picture, name)
        return picture

    def menu_shown(self):
        return wait_for(lambda: self.pictures.main_menu_shown(self.shot()), 10)

    def assert_moving(self, seconds=1.0):
        before = self.shot()
        time.sleep(seconds)
        self.assertGreater(changed(before, self.shot(), MOVING_AREA), 0.5, "the game stands still")

    def play_without_a_mouse(self, player, grid_shots=False):
        # The quit question, answered No.
        player.press("escape")
        time.sleep(0.4)
        self.assertTrue(board_shown(self.shot("1-quit-question")), "no quit question")
        player.press("enter")
        self.assertTrue(self.menu_shown(), "No did not bring the menu back")

        # The options: the sound off, a town typed, applied.
        player.press("down", "enter")
        time.sleep(0.5)
        self.assertFalse(self.pictures.main_menu_shown(self.shot()), "no options")
        player.press("down", "right", "down", "down", "enter")
        player.type_text("Pad" if grid_shots else "Keys",
                         (lambda: self.shot("2-options-letter-grid")) if grid_shots else None, opened=True)
        player.press("down", "down", "enter")  # Apply
        self.assertTrue(self.menu_shown(), "Apply did not bring the menu back")
        settings = (self.desktop.game / "data" / "settings.dat").read_bytes()
        town = b"Pad" if grid_shots else b"Keys"
        self.assertIn(bytes([len(town)]) + town, settings, "the town typed was not saved")

        # A level: the gun turned and fired without the mouse.
        player.press("up", "enter")
        self.assertTrue(wait_for(lambda: self.pictures.track_shown(self.shot()), 20), "no track after Start")
        time.sleep(3)
        before = self.shot("3-playing")
        player.hold("left", 0.5)
        turned = self.shot("4-gun-turned")
        self.assertGreater(changed(before, turned, GUN_AREA), 1.0, "the gun did not turn")
        player.press("fire")
        time.sleep(0.3)
        self.assertGreater(changed(turned, self.shot("5-fired"), GUN_AREA), 0.5, "the gun did not fire")
        self.assert_moving()

    def leave_into_the_name_entry_and_quit(self, player, name, grid_shots=False):
        player.press("escape")
        time.sleep(0.4)
        self.assertTrue(board_shown(self.shot("7-leave-question")), "no leave question")
        player.press("left", "enter")  # Yes
        time.sleep(1)
        self.assertGreater((crop(self.shot("8-name-entry"), BOARD).max(axis=2) < 40).sum(), 500,
                           "no name entry texts")
        player.type_text(name, (lambda: self.shot("9-name-letter-grid")) if grid_shots else None)
        player.press("down", "down", "enter")  # OK
        time.sleep(0.5)
        self.assertTrue(board_shown(self.shot("10-submit-question")), "no submission question")
        records = (self.desktop.game / "data" / "records.dat").read_bytes()
        self.assertIn(bytes([len(name)]) + name.encode(), records, "the name typed was not recorded")
        player.press("escape")  # No: the table
        time.sleep(0.5)
        player.press("enter")  # Back
        self.assertTrue(self.menu_shown(), "the table's Back did not bring the menu back")
        player.press("escape", "left", "enter")  # Yes, quit
        self.assertTrue(wait_for(lambda: changed(self.shot(), self.exit_background, (0, 0, 800, 420)) < 6, 10),
                        "no exit screen")
        self.shot("11-exit-screen")

    def test_the_pad_alone(self):
        pad = self.start(with_pad=True)
        self.play_without_a_mouse(pad, grid_shots=True)

        # Pulled out during play: the game goes on and the mouse aims and fires.
        pad.send("unplug")
        time.sleep(0.5)
        self.assert_moving()
        x, y = self.desktop.origin(self.window)
        before = self.shot()
        self.desktop.run("xdotool", "mousemove", str(x + 400), str(y + 100))
        time.sleep(0.3)
        self.assertGreater(changed(before, self.shot(), GUN_AREA), 1.0, "the mouse did not turn the gun")
        pad.send("plug")
        time.sleep(0.5)
        pad.press("pause")
        self.assertTrue(wait_for(lambda: white_pixels(self.shot(), PAUSE_BAND) > 3000, 5),
                        "the pad plugged in again did not pause the game")
        self.shot("6-paused-by-the-pad-plugged-again")
        pad.press("pause")
        self.assert_moving()
        self.assertIsNone(self.desktop.first.poll(), "the program ended")
        self.leave_into_the_name_entry_and_quit(pad, "Hen", grid_shots=True)

    def test_the_keyboard_alone(self):
        keyboard = self.start(with_pad=False)
        self.play_without_a_mouse(keyboard)
        self.leave_into_the_name_entry_and_quit(keyboard, "Cock")


if __name__ == "__main__":
    end_cleanly_on_terminate()
    OUT.mkdir(parents=True, exist_ok=True)
    unittest.main(argv=sys.argv[:1], verbosity=2)
