"""A small ctypes wrapper around Debian's libxmp.so.4, so that tests can play our modules.

It loads a module (from a file or from bytes), renders it to 16-bit PCM one player frame at a
time, and reports for every frame the order position, row and loop count that the game's music
loop watches. Nothing here is needed by the game itself: the engine links libxmp directly.
"""

import ctypes
import ctypes.util
from dataclasses import dataclass
from pathlib import Path

import numpy as np

NAME_SIZE = 64
MAX_CHANNELS = 64
MAX_ORDERS = 256

FORMAT_MONO = 1 << 2
PLAYER_INTERP = 2
INTERP_NEAREST, INTERP_LINEAR, INTERP_SPLINE = 0, 1, 2
END = 1
KEY_OFF = 97
_LIBXMP_KEY_OFF = 0x81

ERRORS = {
    2: "internal error",
    3: "unsupported module format",
    4: "error loading file",
    5: "error depacking file",
    6: "system error",
    7: "invalid parameter",
    8: "invalid player state",
}


class XmpError(RuntimeError):
    pass


class _Event(ctypes.Structure):
    _fields_ = [(name, ctypes.c_ubyte) for name in ("note", "ins", "vol", "fxt", "fxp", "f2t", "f2p", "flag")]


class _ChannelInfo(ctypes.Structure):
    _fields_ = [
        ("period", ctypes.c_uint),
        ("position", ctypes.c_uint),
        ("pitchbend", ctypes.c_short),
        ("note", ctypes.c_ubyte),
        ("instrument", ctypes.c_ubyte),
        ("sample", ctypes.c_ubyte),
        ("volume", ctypes.c_ubyte),
        ("pan", ctypes.c_ubyte),
        ("reserved", ctypes.c_ubyte),
        ("event", _Event),
    ]


class _FrameInfo(ctypes.Structure):
    _fields_ = [
        ("pos", ctypes.c_int),
        ("pattern", ctypes.c_int),
        ("row", ctypes.c_int),
        ("num_rows", ctypes.c_int),
        ("frame", ctypes.c_int),
        ("speed", ctypes.c_int),
        ("bpm", ctypes.c_int),
        ("time", ctypes.c_int),
        ("total_time", ctypes.c_int),
        ("frame_time", ctypes.c_int),
        ("buffer", ctypes.c_void_p),
        ("buffer_size", ctypes.c_int),
        ("total_size", ctypes.c_int),
        ("volume", ctypes.c_int),
        ("loop_count", ctypes.c_int),
        ("virt_channels", ctypes.c_int),
        ("virt_used", ctypes.c_int),
        ("sequence", ctypes.c_int),
        ("channel_info", _ChannelInfo * MAX_CHANNELS),
    ]


class _Channel(ctypes.Structure):
    _fields_ = [("pan", ctypes.c_int), ("vol", ctypes.c_int), ("flg", ctypes.c_int)]


class _Module(ctypes.Structure):
    # Only the leading fields are read; the pointers are kept opaque.
    _fields_ = [
        ("name", ctypes.c_char * NAME_SIZE),
        ("type", ctypes.c_char * NAME_SIZE),
        ("pat", ctypes.c_int),
        ("trk", ctypes.c_int),
        ("chn", ctypes.c_int),
        ("ins", ctypes.c_int),
        ("smp", ctypes.c_int),
        ("spd", ctypes.c_int),
        ("bpm", ctypes.c_int),
        ("len", ctypes.c_int),
        ("rst", ctypes.c_int),
        ("gvl", ctypes.c_int),
        ("xxp", ctypes.c_void_p),
        ("xxt", ctypes.c_void_p),
        ("xxi", ctypes.c_void_p),
        ("xxs", ctypes.c_void_p),
        ("xxc", _Channel * MAX_CHANNELS),
        ("xxo", ctypes.c_ubyte * MAX_ORDERS),
    ]


class _ModuleInfo(ctypes.Structure):
    _fields_ = [
        ("md5", ctypes.c_ubyte * 16),
        ("vol_base", ctypes.c_int),
        ("mod", ctypes.POINTER(_Module)),
        ("comment", ctypes.c_char_p),
        ("num_sequences", ctypes.c_int),
        ("seq_data", ctypes.c_void_p),
    ]


def _load_library():
    name = ctypes.util.find_library("xmp") or "libxmp.so.4"
    lib = ctypes.CDLL(name)
    lib.xmp_create_context.restype = ctypes.c_void_p
    lib.xmp_free_context.argtypes = [ctypes.c_void_p]
    lib.xmp_load_module.argtypes = [ctypes.c_void_p, ctypes.c_char_p]
    lib.xmp_load_module_from_memory.argtypes = [ctypes.c_void_p, ctypes.c_void_p, ctypes.c_long]
    lib.xmp_release_module.argtypes = [ctypes.c_void_p]
    lib.xmp_start_player.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int]
    lib.xmp_end_player.argtypes = [ctypes.c_void_p]
    lib.xmp_play_frame.argtypes = [ctypes.c_void_p]
    lib.xmp_get_frame_info.argtypes = [ctypes.c_void_p, ctypes.POINTER(_FrameInfo)]
    lib.xmp_get_module_info.argtypes = [ctypes.c_void_p, ctypes.POINTER(_ModuleInfo)]
    lib.xmp_set_player.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int]
    lib.xmp_set_position.argtypes = [ctypes.c_void_p, ctypes.c_int]
    lib.xmp_channel_mute.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int]
    return lib


_lib = _load_library()


@dataclass
class ModuleInfo:
    name: str
    type: str
    channels: int
    patterns: int
    instruments: int
    samples: int
    speed: int
    bpm: int
    restart: int
    orders: list  # pattern number of each order position


@dataclass
class Rendering:
    """PCM of a stretch of play, with the player's position at the start of each frame."""

    rate: int
    pcm: np.ndarray          # int16, shape (samples, channels)
    frame_start: np.ndarray  # first sample index of each player frame
    positions: np.ndarray    # order position of each frame
    rows: np.ndarray         # row of each frame
    loop_counts: np.ndarray  # libxmp's loop count after each frame
    notes: np.ndarray        # (frames, module channels): the note written on each channel's row, 0 none

    def row_starts(self) -> dict:
        """(order position, row) -> the first sample of that row, for the first pass over it."""
        starts = {}
        for start, position, row in zip(self.frame_start, self.positions, self.rows):
            starts.setdefault((int(position), int(row)), int(start))
        return starts

    def mono(self) -> np.ndarray:
        """The mix as floats in -1..1, channels averaged."""
        return self.pcm.astype(np.float64).mean(axis=1) / 32768.0


class Player:
    """One libxmp context with one module loaded and its player started."""

    def __init__(self, source, rate: int = 44100, mono: bool = False, interpolation: int = INTERP_SPLINE):
        self.rate = rate
        self.channels = 1 if mono else 2
        self._ctx = _lib.xmp_create_context()
        if not self._ctx:
            raise XmpError("cannot create a libxmp context")
        if isinstance(source, (bytes, bytearray)):
            self._data = ctypes.create_string_buffer(bytes(source), len(source))
            result = _lib.xmp_load_module_from_memory(self._ctx, self._data, len(source))
        else:
            result = _lib.xmp_load_module(self._ctx, str(Path(source)).encode())
        if result != 0:
            _lib.xmp_free_context(self._ctx)
            self._ctx = None
            raise XmpError(f"cannot load {source if not isinstance(source, (bytes, bytearray)) else 'module'}: "
                           f"{ERRORS.get(-result, result)}")
        result = _lib.xmp_start_player(self._ctx, rate, FORMAT_MONO if mono else 0)
        if result != 0:
            self.close()
            raise XmpError(f"cannot start the player: {ERRORS.get(-result, result)}")
        _lib.xmp_set_player(self._ctx, PLAYER_INTERP, interpolation)
        self._frame = _FrameInfo()

    def close(self) -> None:
        if self._ctx:
            _lib.xmp_end_player(self._ctx)
            _lib.xmp_release_module(self._ctx)
            _lib.xmp_free_context(self._ctx)
            self._ctx = None

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()

    def __del__(self):
        self.close()

    def info(self) -> ModuleInfo:
        module_info = _ModuleInfo()
        _lib.xmp_get_module_info(self._ctx, ctypes.byref(module_info))
        mod = module_info.mod.contents
        return ModuleInfo(
            name=mod.name.decode("latin-1"),
            type=mod.type.decode("latin-1"),
            channels=mod.chn,
            patterns=mod.pat,
            instruments=mod.ins,
            samples=mod.smp,
            speed=mod.spd,
            bpm=mod.bpm,
            restart=mod.rst,
            orders=list(mod.xxo[: mod.len]),
        )

    def mute(self, channel: int, muted: bool = True) -> None:
        _lib.xmp_channel_mute(self._ctx, channel, 1 if muted else 0)

    def set_position(self, order: int) -> None:
        _lib.xmp_set_position(self._ctx, order)

    def play_frame(self):
        """Plays one player frame; returns (pcm, position, row, loop count) or None at the end."""
        if _lib.xmp_play_frame(self._ctx) != 0:
            return None
        _lib.xmp_get_frame_info(self._ctx, ctypes.byref(self._frame))
        info = self._frame
        raw = ctypes.string_at(info.buffer, info.buffer_size)
        pcm = np.frombuffer(raw, dtype="<i2").reshape(-1, self.channels).copy()
        return pcm, info.pos, info.row, info.loop_count

    def written_notes(self, channels: int) -> list[int]:
        """The notes of the current row on the first `channels` channels, as XM writes them:
        1 is C-0, 49 C-4, KEY_OFF 97; 0 for none."""
        notes = []
        for channel in range(channels):
            note = self._frame.channel_info[channel].event.note
            # libxmp counts from C-0 = 13 and marks a key-off as 129.
            notes.append(KEY_OFF if note == _LIBXMP_KEY_OFF else note - 12 if note > 12 else 0)
        return notes

    def render(self, seconds: float | None = None, loops: int | None = None) -> Rendering:
        """Renders until `seconds` of sound or until the loop count reaches `loops`, whichever is first."""
        if seconds is None and loops is None:
            raise ValueError("give seconds, loops or both")
        limit = int(seconds * self.rate) if seconds is not None else None
        chunks, starts, positions, rows, loop_counts, notes = [], [], [], [], [], []
        channels = self.info().channels
        total = 0
        while limit is None or total < limit:
            frame = self.play_frame()
            if frame is None:
                break
            pcm, position, row, loop_count = frame
            starts.append(total)
            chunks.append(pcm)
            positions.append(position)
            rows.append(row)
            loop_counts.append(loop_count)
            notes.append(self.written_notes(channels))
            total += len(pcm)
            if loops is not None and loop_count >= loops:
                break
        pcm = np.concatenate(chunks) if chunks else np.zeros((0, self.channels), np.int16)
        if limit is not None:
            pcm = pcm[:limit]
        return Rendering(self.rate, pcm, np.array(starts), np.array(positions), np.array(rows), np.array(loop_counts),
                         np.array(notes, dtype=int).reshape(-1, channels))
