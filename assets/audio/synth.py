"""Signal building blocks shared by the sound effects and the song instruments (numpy only).

Every random source takes a seed, so that the build makes the same bytes every time.
Filters work either in the frequency domain (fixed responses, fast) or sample by sample
(time-varying sweeps, used only on short sounds).
"""

import wave
from pathlib import Path

import numpy as np

RATE = 44100


def seconds(duration: float, rate: int = RATE) -> np.ndarray:
    """Sample times of a sound `duration` seconds long."""
    return np.arange(int(round(duration * rate))) / rate


def noise(count: int, seed: int) -> np.ndarray:
    return np.random.default_rng(seed).uniform(-1.0, 1.0, count)


def decay(times: np.ndarray, time_constant: float) -> np.ndarray:
    return np.exp(-times / time_constant)


def attack_decay(times: np.ndarray, attack: float, time_constant: float) -> np.ndarray:
    """A linear rise over `attack` seconds, then an exponential fall."""
    rise = np.clip(times / max(attack, 1e-6), 0.0, 1.0)
    return rise * np.exp(-np.maximum(times - attack, 0.0) / time_constant)


def sweep_phase(frequency: np.ndarray, rate: int = RATE) -> np.ndarray:
    """Phase (radians) of an oscillator whose frequency follows `frequency` sample by sample."""
    return 2 * np.pi * np.cumsum(frequency) / rate


def glide(times: np.ndarray, start: float, end: float, time_constant: float) -> np.ndarray:
    """A frequency that slides exponentially from `start` towards `end`."""
    return end + (start - end) * np.exp(-times / time_constant)


def spectral_filter(signal: np.ndarray, response, rate: int = RATE, circular: bool = False) -> np.ndarray:
    """Applies a zero-phase gain `response(frequencies)` through the FFT.

    With `circular` the signal is treated as one period of a loop (no padding), which keeps a loop
    seamless; otherwise it is padded so that the tail does not wrap round onto the start.
    """
    count = len(signal)
    size = count if circular else int(2 ** np.ceil(np.log2(count * 2)))
    spectrum = np.fft.rfft(signal, size)
    frequencies = np.fft.rfftfreq(size, 1.0 / rate)
    return np.fft.irfft(spectrum * response(frequencies), size)[:count]


def lowpass(cutoff: float, order: int = 2):
    return lambda f: 1.0 / np.sqrt(1.0 + (f / cutoff) ** (2 * order))


def highpass(cutoff: float, order: int = 2):
    return lambda f: 1.0 / np.sqrt(1.0 + (cutoff / np.maximum(f, 1e-3)) ** (2 * order))


def bandpass(centre: float, width_octaves: float):
    """A bell in log frequency, `width_octaves` wide at half gain."""
    sigma = width_octaves / 2.355
    return lambda f: np.exp(-0.5 * (np.log2(np.maximum(f, 1e-3) / centre) / sigma) ** 2)


def combine(*responses):
    def response(f):
        gain = np.ones_like(f)
        for each in responses:
            gain = gain * each(f)
        return gain
    return response


def resonant_sweep(signal: np.ndarray, centre: np.ndarray, q: float, rate: int = RATE) -> np.ndarray:
    """State-variable band-pass whose centre follows `centre` (Hz) sample by sample."""
    out = np.empty_like(signal)
    low = band = 0.0
    damping = 1.0 / q
    coefficients = 2.0 * np.sin(np.pi * np.minimum(centre, rate / 6.0) / rate)
    for i, x in enumerate(signal):
        f = coefficients[i]
        low += f * band
        high = x - low - damping * band
        band += f * high
        out[i] = band
    return out


def one_pole_lowpass(signal: np.ndarray, cutoff: float, rate: int = RATE) -> np.ndarray:
    coefficient = 1.0 - np.exp(-2 * np.pi * cutoff / rate)
    out = np.empty_like(signal)
    state = 0.0
    for i, x in enumerate(signal):
        state += coefficient * (x - state)
        out[i] = state
    return out


def karplus_strong(period: int, count: int, seed: int, damping: float = 0.996,
                   pluck_position: float = 0.2, tilt: float = 1.0, rate: int = RATE) -> np.ndarray:
    """A plucked string: a burst circulating through a delay line of `period` samples.

    The burst has random phases but set harmonic levels (1 / k**tilt, with the notches of a
    pluck at `pluck_position` along the string), so every seed gives the same timbre. The
    two-tap average in the loop delays by half a sample, so the pitch is rate / (period + 0.5)
    for every harmonic. The loop is computed one period at a time (each block needs only the
    one before it), which keeps it fast in numpy.
    """
    harmonics = np.arange(1, period // 2 + 1)
    levels = harmonics ** -tilt * np.abs(np.sin(np.pi * harmonics * pluck_position))
    phases = np.random.default_rng(seed).uniform(0, 2 * np.pi, len(harmonics))
    spectrum = np.concatenate([[0], levels * np.exp(1j * phases)])
    burst = np.fft.irfft(spectrum, period)
    burst /= np.max(np.abs(burst))
    out = np.zeros(count + period + 1)
    out[1:period + 1] = burst
    for start in range(period + 1, len(out), period):
        stop = min(start + period, len(out))
        back = start - period
        out[start:stop] = damping * 0.5 * (out[back:back + stop - start] + out[back - 1:back - 1 + stop - start])
    return out[1:count + 1]


def remove_dc(signal: np.ndarray) -> np.ndarray:
    return signal - signal.mean()


def fade(signal: np.ndarray, fade_in: float = 0.002, fade_out: float = 0.01, rate: int = RATE) -> np.ndarray:
    out = signal.copy()
    rise = int(fade_in * rate)
    fall = int(fade_out * rate)
    if rise:
        out[:rise] *= np.sin(np.linspace(0, np.pi / 2, rise)) ** 2
    if fall:
        out[-fall:] *= np.cos(np.linspace(0, np.pi / 2, fall)) ** 2
    return out


def normalise(signal: np.ndarray, peak_dbfs: float) -> np.ndarray:
    return signal * (10 ** (peak_dbfs / 20) / np.max(np.abs(signal)))


def to_pcm16(signal: np.ndarray) -> np.ndarray:
    return np.clip(np.round(signal * 32767), -32767, 32767).astype("<i2")


def write_wav(path: Path, signal: np.ndarray, rate: int = RATE) -> None:
    """Writes mono 16-bit PCM."""
    path.parent.mkdir(parents=True, exist_ok=True)
    with wave.open(str(path), "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(rate)
        out.writeframes(to_pcm16(signal).tobytes())
