"""Writing music as text: melodies as note tokens, drums as row grids, chords by name.

A melody is a line of tokens `KEY:ROWS`, e.g. "D5:4 F#5:2 E5:2 | A5:8 r:8": the key (letter,
optional # or b, octave; C5 is the octave above middle C4), how many rows it lasts, and an
optional "@VOLUME" (0..64). "r" is a rest and "-" holds the previous note. Bars are separated by
"|" and must each fill the bar exactly, which catches miscounted rhythms at build time.
"""

import re

from audio import xm_writer as xm

_NOTE = re.compile(r"^([A-G])([#b]?)(\d)$")
_TOKEN = re.compile(r"^([^:@]+):(\d+)(?:@(\d+))?$")

CHORD_SHAPES = {"": (0, 4, 7), "m": (0, 3, 7), "7": (0, 4, 7, 10), "m7": (0, 3, 7, 10), "maj7": (0, 4, 7, 11),
                "sus4": (0, 5, 7), "6": (0, 4, 7, 9)}
_PITCH_CLASS = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}


def key(name: str) -> int:
    """'F#5' -> key number (C4 = 48)."""
    match = _NOTE.match(name)
    if not match:
        raise ValueError(f"not a note: {name!r}")
    letter, accidental, octave = match.groups()
    return 12 * int(octave) + _PITCH_CLASS[letter] + {"#": 1, "b": -1, "": 0}[accidental]


def chord(name: str) -> tuple[int, tuple[int, ...]]:
    """'F#m' -> (pitch class of the root, intervals above it)."""
    match = re.match(r"^([A-G][#b]?)(.*)$", name)
    root, shape = match.groups()
    pitch_class = _PITCH_CLASS[root[0]] + (1 if root.endswith("#") else -1 if root.endswith("b") else 0)
    return pitch_class % 12, CHORD_SHAPES[shape]


def chord_keys(name: str, low: int) -> list[int]:
    """The chord's notes in close position, the lowest at or above key `low`."""
    root, intervals = chord(name)
    bottom = low + (root - low) % 12
    keys = sorted(bottom + interval for interval in intervals)
    # Fold notes down under the root when that keeps the voicing nearer `low`.
    return sorted(k - 12 if k - 12 >= low else k for k in keys)


def three_note_voicing(name: str, low: int) -> list[int]:
    """Three notes of the chord for a three-string strum; a seventh chord leaves out its fifth."""
    root, intervals = chord(name)
    keys = chord_keys(name, low)
    if len(keys) > 3:
        keys = [k for k in keys if (k - root) % 12 != 7]
    return keys[:3]


def bass_key(name: str, low: int, fifth: bool = False) -> int:
    root, intervals = chord(name)
    pitch = (root + (7 if fifth else 0)) % 12
    return low + (pitch - low) % 12


def approach_note(current: str, target: int, scale: tuple[int, ...]) -> int | None:
    """A passing note into key `target` that suits the chord still sounding: the nearest scale
    note below, else the one above, else None when both would rub a semitone against the chord."""
    root, intervals = chord(current)
    tones = {(root + interval) % 12 for interval in intervals}
    below = next(k for k in (target - 1, target - 2) if k % 12 in scale)
    above = next(k for k in (target + 1, target + 2) if k % 12 in scale)
    for candidate in (below, above):
        if all((candidate - tone) % 12 not in (1, 11) for tone in tones):
            return candidate
    return None


def key_name(number: int) -> str:
    names = ["C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"]
    return f"{names[number % 12]}{number // 12}"


def chord_harmony(text: str, chords: list[str], rows_per_bar: int) -> str:
    """A second voice under a melody: for each note, the highest note of the bar's chord that lies
    at least a minor third below it, so the harmony never rubs against the chord."""
    out, row = [], 0
    for token in text.split():
        if token == "|":
            out.append(token)
            continue
        match = _TOKEN.match(token)
        name, rows = match.group(1), int(match.group(2))
        if name not in ("r", "-"):
            melody = key(name)
            root, intervals = chord(chords[row // rows_per_bar])
            tones = {(root + interval) % 12 for interval in intervals}
            harmony = max(k for k in range(melody - 12, melody - 2) if k % 12 in tones)
            token = token.replace(name, key_name(harmony), 1)
        out.append(token)
        row += rows
    return " ".join(out)


class PatternWriter:
    """Fills one pattern of `bars` bars of `rows_per_bar` rows.

    `mix` scales each instrument's notes (instrument number -> 0..1): in XM a note's volume
    replaces the sample's own, so the balance between instruments is set here.
    """

    def __init__(self, channels: int, rows_per_bar: int, bars: int, mix: dict[int, float]):
        self.rows_per_bar = rows_per_bar
        self.mix = mix
        self.pattern = xm.Pattern(rows_per_bar * bars, channels)

    def put(self, row: int, channel: int, note: int = 0, instrument: int = 0, volume: int | None = None,
            effect: int = 0, parameter: int = 0) -> None:
        existing = self.pattern.cells.get((row, channel))
        if existing and note and existing.note:
            raise ValueError(f"two notes on row {row}, channel {channel}")
        cell = existing or xm.Cell()
        if note:
            cell.note, cell.instrument = note, instrument
        if note and instrument:
            level = 64 if volume is None else volume
            cell.volume = 0x10 + max(0, min(64, round(level * self.mix.get(instrument, 1.0))))
        elif volume is not None:
            cell.volume = 0x10 + max(0, min(64, volume))
        if effect or parameter:
            cell.effect, cell.parameter = effect, parameter
        self.pattern.set(row, channel, cell)

    def melody(self, channel: int, text: str, instrument: int, volume: int | None = None,
               start_row: int = 0, release: bool = True, transpose: int = 0) -> None:
        """Writes a melody line; with `release`, rests send a key-off (for enveloped voices)."""
        row = start_row
        for bar_number, bar in enumerate(text.split("|")):
            bar_start = row
            for token in bar.split():
                match = _TOKEN.match(token)
                if not match:
                    raise ValueError(f"bad token {token!r}")
                name, rows, accent = match.group(1), int(match.group(2)), match.group(3)
                level = int(accent) if accent else volume
                if name == "r":
                    if release:
                        self.put(row, channel, xm.KEY_OFF)
                elif name != "-":
                    self.put(row, channel, key(name) + transpose + 1, instrument, level)
                row += rows
            if "|" in text and bar.strip() and row - bar_start != self.rows_per_bar:
                raise ValueError(f"bar {bar_number + 1} of {text!r} lasts {row - bar_start} rows")

    def grid(self, channel: int, text: str, sounds: dict, start_row: int = 0) -> None:
        """A drum line: one character per row, '.' for nothing; `sounds` maps a character to
        (instrument, key, volume)."""
        row = start_row
        for char in text.replace(" ", "").replace("|", ""):
            if char != ".":
                instrument, drum_key, level = sounds[char]
                self.put(row, channel, drum_key + 1, instrument, level)
            row += 1

    def jump_to_start(self) -> None:
        """Bxx on the last row: the song goes back to order 0 when this pattern ends."""
        self.put(self.pattern.rows - 1, 0, effect=xm.EFFECT_JUMP, parameter=0)
