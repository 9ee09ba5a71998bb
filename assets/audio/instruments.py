"""The songs' instruments, synthesised: plucked strings, bass, whistle, fiddle, reeds, mallets, drums.

Plucked and struck sounds are kept as a decaying sample that plays once. Sustained sounds are a
short attack followed by a loop of whole cycles, so the loop is seamless by construction, and an
XM volume envelope shapes them; envelope times are given in seconds and turned into the song's
ticks (`tick` seconds each).
"""

import numpy as np

from audio import synth as s
from audio.xm_writer import C4, Instrument, Sample, base_key_of


def _peak(signal: np.ndarray, level: float = 0.95) -> np.ndarray:
    return signal * (level / np.max(np.abs(signal)))


def _even_out(signal: np.ndarray, rate: int, strength: float = 0.5, smoothing: float = 0.01) -> np.ndarray:
    """Slow compression: divides by the loudness envelope raised to `strength`, so a plucked
    note keeps its shape but its first peak no longer dwarfs its ring."""
    width = max(1, int(smoothing * rate))
    level = np.convolve(np.abs(signal), np.ones(width) / width, mode="same")
    return signal / np.maximum(level / np.max(level), 1e-3) ** strength


def _envelope(tick: float, points: list[tuple[float, int]]) -> list[tuple[int, int]]:
    """(seconds, level) -> (tick, level), keeping the ticks strictly increasing."""
    out = []
    for when, level in points:
        position = int(round(when / tick))
        if out and position <= out[-1][0]:
            position = out[-1][0] + 1
        out.append((position, level))
    return out


def _sustained(name: str, tick: float, sample: Sample, attack: float, decay: float, sustain: int,
               release: float, vibrato=(0, 0, 0, 0)) -> Instrument:
    points = _envelope(tick, [(0, 0), (attack, 64), (attack + decay, sustain), (attack + decay + release, 0)])
    return Instrument(name, sample, envelope=points, sustain=2, vibrato=vibrato)


def _vibrato(tick: float, hertz: float, depth: int, delay: float) -> tuple[int, int, int, int]:
    """Sine auto-vibrato at `hertz`, reaching `depth` after `delay` seconds (rate counts 1/256 cycle per tick)."""
    return 0, min(255, int(round(delay / tick))), depth, min(63, int(round(hertz * 256 * tick)))


def _harmonic_cycle(period: int, levels, phases=None) -> np.ndarray:
    """One cycle of `period` samples made of harmonics 1, 2, 3... at `levels`."""
    n = np.arange(period) / period
    phases = phases if phases is not None else np.zeros(len(levels))
    return sum(level * np.sin(2 * np.pi * (k + 1) * n + phase)
               for k, (level, phase) in enumerate(zip(levels, phases)) if level)


# Plucked strings ------------------------------------------------------------------------------

def banjo() -> Instrument:
    """Bright and twangy: plucked near the bridge, a short ring, a drum-head ring in the body."""
    rate, period = 44100, 112                     # 44100 / 112.5 = 392 Hz, G-4
    count = int(0.9 * rate)
    string = s.karplus_strong(period, count, seed=101, damping=0.9965, pluck_position=0.13, tilt=0.6, rate=rate)
    pick = s.spectral_filter(s.noise(count, 102), s.bandpass(3500, 1.5), rate) * s.decay(np.arange(count) / rate, 0.003)
    sound = string / np.max(np.abs(string)) + 0.15 * pick / np.max(np.abs(pick))
    head = s.combine(s.highpass(150, 2), lambda f: 1.0 + 0.8 * s.bandpass(2400, 1.2)(f) + 0.6 * s.bandpass(700, 1.0)(f))
    sound = _even_out(s.spectral_filter(sound, head, rate), rate)
    sound = s.fade(sound, 0.0, 0.2, rate)
    return Instrument("banjo", Sample(_peak(s.remove_dc(sound)), rate, base_key_of(rate / (period + 0.5))))


def guitar() -> Instrument:
    """A mellow steel-string "chick" for the off-beat chords, damped so it is gone by the next beat."""
    rate, period = 22050, 112                     # 196 Hz, G-3
    count = int(0.42 * rate)
    string = s.karplus_strong(period, count, seed=111, damping=0.99, pluck_position=0.27, tilt=1.3, rate=rate)
    sound = s.spectral_filter(string, s.combine(s.highpass(120, 2), s.lowpass(4500, 2)), rate)
    sound = s.fade(sound, 0.0, 0.15, rate)
    return Instrument("guitar", Sample(_peak(s.remove_dc(sound)), rate, base_key_of(rate / (period + 0.5))))


def bass() -> Instrument:
    """A round finger-plucked bass: a warm fundamental, upper harmonics that fade first, a thump."""
    rate, period = 11025, 128                     # 86.13 Hz, a little under F-2
    f0 = rate / period
    t = np.arange(int(1.1 * rate)) / rate
    harmonics = [(1, 1.0, 0.9), (2, 0.55, 0.35), (3, 0.3, 0.18), (4, 0.16, 0.1), (5, 0.08, 0.06), (6, 0.04, 0.04)]
    sound = sum(level * np.sin(2 * np.pi * k * f0 * t) * s.decay(t, tau) for k, level, tau in harmonics)
    thump = s.spectral_filter(s.noise(len(t), 121), s.lowpass(400, 2), rate) * s.decay(t, 0.01)
    sound = (sound + 0.5 * thump / np.max(np.abs(thump))) * np.clip(t / 0.004, 0, 1)
    sound = s.fade(sound, 0.0, 0.2, rate)
    return Instrument("bass", Sample(_peak(s.remove_dc(sound)), rate, base_key_of(f0)))


# Sustained voices ---------------------------------------------------------------------------------

def whistle(tick: float) -> Instrument:
    """A friendly whistled tune: nearly a sine, a breathy onset, a slow vibrato that comes in late."""
    rate, period, cycles = 44100, 64, 16          # 689 Hz
    attack = int(0.04 * rate)
    attack -= attack % period
    loop = np.tile(_harmonic_cycle(period, [1.0, 0.04, 0.015]), cycles)
    onset = np.tile(_harmonic_cycle(period, [1.0, 0.1, 0.04]), attack // period)
    breath = s.spectral_filter(s.noise(attack, 131), s.bandpass(3000, 1.5), rate)
    onset = onset + 0.25 * breath / np.max(np.abs(breath)) * np.linspace(1, 0, attack) ** 2
    sample = Sample(_peak(np.concatenate([onset, loop])), rate, base_key_of(rate / period), loop_start=attack)
    return _sustained("whistle", tick, sample, attack=0.03, decay=0.3, sustain=48, release=0.12,
                      vibrato=_vibrato(tick, 5.5, 9, 0.4))


def fiddle(tick: float) -> Instrument:
    """A fiddle: a bowed saw-like tone through a violin body, with a slow shimmer and vibrato."""
    rate, period, cycles = 44100, 100, 160        # 441 Hz; the loop lasts 0.36 s
    harmonics = np.arange(1, 40)
    frequencies = harmonics * rate / period
    body = (0.4 + 1.0 * s.bandpass(480, 1.0)(frequencies) + 0.8 * s.bandpass(2900, 1.2)(frequencies)) * \
        s.lowpass(5000, 2)(frequencies)
    levels = body / harmonics
    n = np.arange(period * cycles)
    loop = np.zeros(len(n))
    for k, level in zip(harmonics, levels):
        # Each harmonic swells and fades a little, a whole number of times per loop.
        shimmer = 1.0 + 0.15 * np.sin(2 * np.pi * (1 + k % 2) * n / len(n) + k)
        loop += level * shimmer * np.sin(2 * np.pi * k * n / period)
    # The onset is the loop's own last stretch (so it runs straight into the loop's first sample)
    # with a little bow scratch that dies away.
    attack = 20 * period
    scratch = s.spectral_filter(s.noise(attack, 141), s.bandpass(2500, 2.0), rate)
    scratch *= 0.12 * np.max(np.abs(loop)) / np.max(np.abs(scratch)) * np.linspace(1, 0, attack) ** 2
    onset = loop[-attack:] * np.linspace(0.6, 1.0, attack) + scratch
    sample = Sample(_peak(np.concatenate([onset, loop])), rate, base_key_of(rate / period), loop_start=attack)
    return _sustained("fiddle", tick, sample, attack=0.04, decay=0.25, sustain=50, release=0.15,
                      vibrato=_vibrato(tick, 5.8, 10, 0.3))


def reed_organ(tick: float) -> Instrument:
    """A soft two-reed accordion for held chords: the reeds beat gently against each other."""
    rate, loop_length = 22050, 11025              # 0.5 s; reeds of 131 and 132 cycles per loop
    n = np.arange(loop_length) / loop_length
    reed = [1.0, 0.3, 0.45, 0.15, 0.22, 0.08, 0.1, 0.04, 0.05]
    voice = np.zeros(loop_length)
    for cycles in (131, 132):
        voice += sum(level * np.sin(2 * np.pi * (k + 1) * cycles * n) for k, level in enumerate(reed))
    f0 = 131.5 * rate / loop_length
    sample = Sample(_peak(voice), rate, base_key_of(f0), loop_start=0)
    return _sustained("reeds", tick, sample, attack=0.06, decay=0.4, sustain=44, release=0.2)


def marimba(tick: float) -> Instrument:
    """A wooden mallet: a knock and an inharmonic ping at the strike, then a round ring that dies."""
    rate, period, cycles = 44100, 84, 21          # 525 Hz
    f0 = rate / period
    attack = 12 * period
    t = np.arange(attack) / rate
    strike = (0.4 * np.sin(2 * np.pi * f0 * 9.2 * t) * s.decay(t, 0.003)
              + 0.3 * np.sin(2 * np.pi * f0 * 3.9 * t) * s.decay(t, 0.01))
    strike *= np.linspace(1, 0, attack)          # gone before the loop starts
    ring = _harmonic_cycle(period, [1.0, 0.0, 0.0, 0.25])
    onset = np.tile(ring, attack // period) + strike
    sample = Sample(_peak(np.concatenate([onset, np.tile(ring, cycles)])), rate, base_key_of(f0), loop_start=attack)
    points = _envelope(tick, [(0, 64), (0.05, 40), (0.2, 18), (0.5, 6), (0.9, 0)])
    return Instrument("marimba", sample, envelope=points)


# Drums ------------------------------------------------------------------------------------------------

def _drum(name: str, sound: np.ndarray, rate: int) -> Instrument:
    """A drum sounds at its own rate on C-4."""
    return Instrument(name, Sample(_peak(s.fade(s.remove_dc(sound), 0.0, 0.02, rate)), rate, C4))


def kick() -> Instrument:
    rate = 22050
    t = np.arange(int(0.35 * rate)) / rate
    body = np.sin(s.sweep_phase(s.glide(t, 140.0, 48.0, 0.035), rate)) * s.attack_decay(t, 0.001, 0.12)
    click = s.spectral_filter(s.noise(len(t), 151), s.bandpass(2500, 2.0), rate) * s.decay(t, 0.0015)
    return _drum("kick", body + 0.15 * click / np.max(np.abs(click)), rate)


def snare() -> Instrument:
    rate = 32000
    t = np.arange(int(0.25 * rate)) / rate
    tone = (np.sin(2 * np.pi * 190 * t) + 0.5 * np.sin(2 * np.pi * 330 * t)) * s.decay(t, 0.035)
    rattle = s.spectral_filter(s.noise(len(t), 161), s.combine(s.highpass(1500, 2), s.lowpass(9000, 2)), rate)
    rattle = rattle / np.max(np.abs(rattle)) * s.decay(t, 0.06)
    return _drum("snare", 0.7 * tone + rattle, rate)


def brush() -> Instrument:
    """A brushed snare: a short swish rather than a crack."""
    rate = 32000
    t = np.arange(int(0.28 * rate)) / rate
    swish = s.spectral_filter(s.noise(len(t), 171), s.combine(s.highpass(1800, 2), s.lowpass(7000, 2)), rate)
    tone = np.sin(2 * np.pi * 200 * t) * s.decay(t, 0.02)
    return _drum("brush", swish / np.max(np.abs(swish)) * s.attack_decay(t, 0.006, 0.07) + 0.3 * tone, rate)


def _metal(t: np.ndarray) -> np.ndarray:
    """Six square waves at unrelated pitches, high-passed: the ring of a small cymbal."""
    pitches = [205.3, 304.4, 369.6, 522.7, 540.0, 800.0]
    return sum(np.sign(np.sin(2 * np.pi * 2.0 * f * t)) for f in pitches)


def hihat(open_hat: bool) -> Instrument:
    rate = 32000
    length, tau = (0.32, 0.12) if open_hat else (0.07, 0.018)
    t = np.arange(int(length * rate)) / rate
    sound = 0.6 * _metal(t) / 6 + s.noise(len(t), 181)
    sound = s.spectral_filter(sound, s.combine(s.highpass(6500, 3), s.lowpass(14000, 1)), rate)
    sound *= s.attack_decay(t, 0.0008, tau)
    return _drum("open hat" if open_hat else "hat", sound, rate)


def shaker() -> Instrument:
    rate = 32000
    t = np.arange(int(0.1 * rate)) / rate
    grains = s.spectral_filter(s.noise(len(t), 191), s.combine(s.highpass(4500, 2), s.lowpass(11000, 2)), rate)
    return _drum("shaker", grains * s.attack_decay(t, 0.012, 0.025), rate)


def woodblock() -> Instrument:
    """The clip-clop of a hen's trot on a wooden floor."""
    rate = 32000
    t = np.arange(int(0.1 * rate)) / rate
    modes = [(820.0, 1.0, 0.022), (2050.0, 0.35, 0.009), (3300.0, 0.1, 0.005)]
    sound = sum(level * np.sin(2 * np.pi * f * t) * s.attack_decay(t, 0.0005, tau) for f, level, tau in modes)
    return _drum("woodblock", sound, rate)
