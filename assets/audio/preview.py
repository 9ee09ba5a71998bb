"""Draws a waveform and spectrogram picture of a WAV or XM file, to look at what we hear.

Not part of the build. Songs are rendered through libxmp (one pass to the loop point) and also
written out as WAV beside the picture.

    /usr/bin/python3 assets/audio/preview.py OUT_DIR FILE [FILE...] [--from SECONDS] [--length SECONDS]
"""

import argparse
import sys
import wave
from pathlib import Path

if __package__ in (None, ""):
    sys.path.insert(0, str(Path(__file__).resolve().parents[1]))

import numpy as np
from PIL import Image, ImageDraw

from audio import synth
from lib import xmp

WIDTH = 1600
WAVE_HEIGHT = 160
SPECTRUM_HEIGHT = 360
LOWEST, HIGHEST = 40.0, 16000.0


def read_wav(path: Path) -> tuple[np.ndarray, int]:
    with wave.open(str(path)) as source:
        raw = np.frombuffer(source.readframes(source.getnframes()), "<i2")
        mono = raw.reshape(-1, source.getnchannels()).mean(axis=1)
        return mono / 32768.0, source.getframerate()


def picture(signal: np.ndarray, rate: int) -> Image.Image:
    image = Image.new("RGB", (WIDTH, WAVE_HEIGHT + SPECTRUM_HEIGHT), (16, 16, 24))
    draw = ImageDraw.Draw(image)
    columns = np.array_split(signal, WIDTH)
    middle = WAVE_HEIGHT / 2
    for x, column in enumerate(columns):
        if len(column):
            top, bottom = column.max(), column.min()
            draw.line([(x, middle - top * middle), (x, middle - bottom * middle)], fill=(120, 200, 255))
            level = np.sqrt(np.mean(column ** 2))
            draw.point((x, middle - level * middle), fill=(255, 220, 120))
    for dbfs in (-3, -6, -12):
        y = middle - 10 ** (dbfs / 20) * middle
        draw.line([(0, y), (WIDTH, y)], fill=(70, 40, 40))

    window = 512 if len(signal) < 2 * rate else 2048   # short effects need finer time
    hop = max(1, (len(signal) - window) // WIDTH)
    padded = np.concatenate([signal, np.zeros(window)])
    frames = np.stack([padded[i * hop:i * hop + window] for i in range(WIDTH)]) * np.hanning(window)
    power = 20 * np.log10(np.abs(np.fft.rfft(frames, axis=1)) + 1e-9)
    frequencies = np.fft.rfftfreq(window, 1 / rate)
    rows = LOWEST * (HIGHEST / LOWEST) ** (1 - np.arange(SPECTRUM_HEIGHT) / (SPECTRUM_HEIGHT - 1))
    bins = np.clip(np.searchsorted(frequencies, rows), 0, len(frequencies) - 1)
    level = np.clip((power[:, bins].T + 20) / 70, 0, 1)
    colours = np.stack([level ** 0.7, level ** 1.5, 0.3 + 0.7 * level ** 3], axis=-1) * 255
    image.paste(Image.fromarray(colours.astype(np.uint8)), (0, WAVE_HEIGHT))
    return image


def preview(path: Path, out_dir: Path, start: float = 0.0, length: float | None = None) -> None:
    if path.suffix.lower() == ".xm":
        with xmp.Player(path) as player:
            rendering = player.render(seconds=300, loops=1)
        signal, rate = rendering.mono(), rendering.rate
        synth.write_wav(out_dir / (path.stem + "_xm.wav"), signal, rate)
    else:
        signal, rate = read_wav(path)
    peak = 20 * np.log10(np.max(np.abs(signal)) + 1e-12)
    rms = 20 * np.log10(np.sqrt(np.mean(signal ** 2)) + 1e-12)
    print(f"{path.name}: {len(signal) / rate:.2f} s, peak {peak:.1f} dBFS, rms {rms:.1f} dBFS")
    first = int(start * rate)
    last = len(signal) if length is None else first + int(length * rate)
    suffix = f"_{start:g}s" if start or length else ""
    picture(signal[first:last], rate).save(out_dir / (path.stem + suffix + ".png"))


if __name__ == "__main__":
    parser = argparse.ArgumentParser(description="Waveform and spectrogram pictures of sounds and songs.")
    parser.add_argument("out_dir", type=Path)
    parser.add_argument("files", type=Path, nargs="+")
    parser.add_argument("--from", dest="start", type=float, default=0.0)
    parser.add_argument("--length", type=float)
    arguments = parser.parse_args()
    arguments.out_dir.mkdir(parents=True, exist_ok=True)
    for name in arguments.files:
        preview(name, arguments.out_dir, arguments.start, arguments.length)
