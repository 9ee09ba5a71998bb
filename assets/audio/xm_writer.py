"""Writes FastTracker 2 extended modules (XM, version 0x0104) from notes and synthesised samples.

Layout, little-endian: a 60-byte preamble and a 276-byte song header (orders, restart position,
channels, speed, BPM), then each pattern (9-byte header and packed rows), then each instrument
(263-byte header with the volume envelope, 40-byte sample header, delta-coded 16-bit data).

Pitch: with the linear frequency table, note C-4 plays a sample at 8363 Hz shifted by the
sample's relative note and finetune (1/128 semitone). A sample made at `rate` Hz that should
sound at its own pitch on key `base_key` gets the shift 12*log2(rate/8363) + C4 - base_key.
"""

import struct
from dataclasses import dataclass, field

import numpy as np

C4 = 48                 # key numbers count semitones from C-0; the file stores key + 1
KEY_OFF = 97            # the file's note value that releases a note
BASE_RATE = 8363.0      # sample rate of a sample played on C-4 with no shift
ENVELOPE_POINTS = 12

EFFECT_JUMP = 0x0B      # Bxx: go to order xx at the end of this row
EFFECT_SPEED = 0x0F     # Fxx: ticks per row below 32, BPM from 32


def key_number(name: str) -> int:
    """'C-4', 'F#3', 'Bb2' -> key number (C-4 = 48)."""
    names = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}
    semitone = names[name[0].upper()]
    accidental = name[1]
    if accidental == "#":
        semitone += 1
    elif accidental == "b":
        semitone -= 1
    return 12 * int(name[2:]) + semitone


def key_frequency(key: float) -> float:
    """Concert pitch of a key: A-4 (57) is 440 Hz."""
    return 440.0 * 2 ** ((key - 57) / 12)


def base_key_of(frequency: float) -> float:
    """The (fractional) key whose concert pitch is `frequency`."""
    return 57 + 12 * np.log2(frequency / 440.0)


@dataclass
class Sample:
    data: np.ndarray            # floats in -1..1
    rate: float                 # samples per second the data was made at
    base_key: float             # the key that plays it back at `rate`
    loop_start: int | None = None   # forward loop from here to the end of the data
    volume: int = 64

    def shift(self) -> tuple[int, int]:
        """Relative note and finetune that make `base_key` play at `rate`."""
        semitones = 12 * np.log2(self.rate / BASE_RATE) + C4 - self.base_key
        relative = int(np.floor(semitones + 0.5))
        finetune = int(round((semitones - relative) * 128))
        return relative, max(-128, min(127, finetune))


@dataclass
class Instrument:
    name: str
    sample: Sample
    envelope: list[tuple[int, int]] | None = None   # (tick, level 0..64) points
    sustain: int | None = None                       # envelope point held until the key is released
    fadeout: int = 0                                 # volume lost per tick after release, of 65536
    vibrato: tuple[int, int, int, int] = (0, 0, 0, 0)  # waveform, sweep, depth, rate
    pan: int = 128


@dataclass
class Cell:
    note: int = 0               # 0 empty, 1..96 key + 1, KEY_OFF
    instrument: int = 0         # 1-based, 0 keeps the channel's
    volume: int = 0             # volume column byte: 0 empty, 0x10 + level for a level 0..64
    effect: int = 0
    parameter: int = 0

    def packed(self) -> bytes:
        fields = (self.note, self.instrument, self.volume, self.effect, self.parameter)
        present = [value != 0 for value in fields]
        if all(present):
            return bytes(fields)
        mask = 0x80 | sum(1 << i for i, flag in enumerate(present) if flag)
        return bytes([mask] + [value for value, flag in zip(fields, present) if flag])


@dataclass
class Pattern:
    rows: int
    channels: int
    cells: dict = field(default_factory=dict)   # (row, channel) -> Cell

    def set(self, row: int, channel: int, cell: Cell) -> None:
        if not (0 <= row < self.rows and 0 <= channel < self.channels):
            raise IndexError(f"cell ({row}, {channel}) outside a {self.rows}x{self.channels} pattern")
        self.cells[row, channel] = cell

    def packed(self) -> bytes:
        data = b"".join(self.cells.get((row, channel), Cell()).packed()
                        for row in range(self.rows) for channel in range(self.channels))
        return struct.pack("<IBHH", 9, 0, self.rows, len(data)) + data


@dataclass
class Module:
    name: str
    channels: int
    speed: int
    bpm: int
    patterns: list[Pattern]
    orders: list[int]
    instruments: list[Instrument]
    restart: int = 0

    def to_bytes(self) -> bytes:
        if not 1 <= len(self.orders) <= 256 or max(self.orders) >= len(self.patterns):
            raise ValueError("orders must name existing patterns")
        out = bytearray()
        out += b"Extended Module: " + _text(self.name, 20) + b"\x1a" + _text("Coopward synth", 20)
        out += struct.pack("<HI", 0x0104, 276)
        out += struct.pack("<8H", len(self.orders), self.restart, self.channels, len(self.patterns),
                           len(self.instruments), 1, self.speed, self.bpm)  # flags 1: linear table
        out += bytes(self.orders) + bytes(256 - len(self.orders))
        for pattern in self.patterns:
            if pattern.channels != self.channels:
                raise ValueError("every pattern must have the module's channel count")
            out += pattern.packed()
        for instrument in self.instruments:
            out += _instrument_bytes(instrument)
        return bytes(out)


def _text(value: str, size: int) -> bytes:
    return value.encode("ascii")[:size].ljust(size, b" ")


def _instrument_bytes(instrument: Instrument) -> bytes:
    sample = instrument.sample
    points = instrument.envelope or []
    if len(points) > ENVELOPE_POINTS:
        raise ValueError(f"{instrument.name}: at most {ENVELOPE_POINTS} envelope points")
    envelope = b"".join(struct.pack("<HH", tick, level) for tick, level in points)
    envelope = envelope.ljust(4 * ENVELOPE_POINTS, b"\0")
    envelope_type = (1 if points else 0) | (2 if instrument.sustain is not None else 0)
    waveform, sweep, depth, rate = instrument.vibrato

    header = struct.pack("<I", 263) + _text(instrument.name, 22) + struct.pack("<BHI", 0, 1, 40)
    header += bytes(96)                              # every key plays sample 0
    header += envelope + bytes(4 * ENVELOPE_POINTS)  # volume points, no panning points
    header += struct.pack("<8B", len(points), 0, instrument.sustain or 0, 0, 0, 0, 0, 0)
    header += struct.pack("<6BH", envelope_type, 0, waveform, sweep, depth, rate, instrument.fadeout)
    header += bytes(22)

    pcm = np.clip(np.round(sample.data * 32767), -32768, 32767).astype(np.int64)
    deltas = np.diff(pcm, prepend=0)
    data = (((deltas + 32768) % 65536) - 32768).astype("<i2").tobytes()
    length = 2 * len(pcm)
    loop_start = 2 * sample.loop_start if sample.loop_start is not None else 0
    loop_length = length - loop_start if sample.loop_start is not None else 0
    relative, finetune = sample.shift()
    kind = 0x10 | (1 if sample.loop_start is not None else 0)    # 16-bit, forward loop
    header += struct.pack("<3I2bBBbB", length, loop_start, loop_length, sample.volume, finetune,
                          kind, instrument.pan, relative, 0)
    header += _text(instrument.name, 22)
    return header + data
