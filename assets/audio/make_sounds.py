"""Makes the game's six sound effects (mono 16-bit 44.1 kHz WAV) under sound/.

Run alone: /usr/bin/python3 assets/audio/make_sounds.py OUT_DIR
"""

import sys
from pathlib import Path

if __package__ in (None, ""):
    sys.path.insert(0, str(Path(__file__).resolve().parents[1]))

import numpy as np

from audio import synth as s

EFFECT_PEAK_DBFS = -3.0
BELT_PEAK_DBFS = -14.0     # the belt runs under the whole level: it must stay in the background
BELT_SECONDS = 1.5         # 12 roller knocks of 1/8 s


def shoot() -> np.ndarray:
    """A soft cartoon 'pomp': a round low pop sliding down, and a puff of air behind it."""
    t = s.seconds(0.3)
    pitch = s.glide(t, 340.0, 95.0, 0.022)
    phase = s.sweep_phase(pitch)
    body = (np.sin(phase) + 0.3 * np.sin(2 * phase)) * s.attack_decay(t, 0.003, 0.05)
    puff = s.spectral_filter(s.noise(len(t), 11), s.combine(s.lowpass(900, 2), s.highpass(180, 1)))
    puff *= s.attack_decay(t, 0.015, 0.045)
    sound = body + 0.55 * puff / np.max(np.abs(puff))
    sound = s.spectral_filter(sound, s.highpass(60, 2))
    return s.normalise(s.fade(s.remove_dc(sound), 0.001, 0.06), EFFECT_PEAK_DBFS)


def menu_tick() -> np.ndarray:
    """A small wooden knock: two inharmonic block modes that die in a few tens of milliseconds."""
    t = s.seconds(0.09)
    modes = [(1180.0, 1.0, 0.014), (2710.0, 0.35, 0.007), (4300.0, 0.12, 0.004)]
    sound = sum(level * np.sin(2 * np.pi * f * t) * s.attack_decay(t, 0.0008, tau) for f, level, tau in modes)
    knock = s.spectral_filter(s.noise(len(t), 5), s.bandpass(2000, 1.5)) * s.decay(t, 0.002)
    sound = sound + 0.3 * knock / np.max(np.abs(knock))
    return s.normalise(s.fade(s.remove_dc(sound), 0.0005, 0.02), EFFECT_PEAK_DBFS - 3)


def chick_cheep() -> np.ndarray:
    """A cute 'cheep': a day-old chick's peep, a whistle that flicks up and then falls away."""
    length = 0.15
    t = s.seconds(length)
    flick = 1.0 - np.exp(-t / 0.006)
    fall = np.clip((t - 0.02) / 0.1, 0.0, 1.0)
    pitch = 3000 + 1500 * flick - 1700 * fall ** 1.3 + 90 * np.sin(2 * np.pi * 45 * t)
    phase = s.sweep_phase(pitch)
    tone = np.sin(phase) + 0.2 * np.sin(2 * phase) + 0.05 * np.sin(3 * phase)
    envelope = s.attack_decay(t, 0.008, 0.04) * np.clip((length - t) / 0.04, 0.0, 1.0)
    return s.normalise(s.fade(s.remove_dc(tone * envelope), 0.001, 0.01), EFFECT_PEAK_DBFS)


def belt_loop() -> np.ndarray:
    """The conveyor: soft roller knocks over a low rumble, periodic so it loops without a seam.

    Every part is built on the loop's own circle: the noise is filtered circularly, the
    modulations repeat a whole number of times and the knocks wrap round the end, so the last
    sample leads straight into the first.
    """
    count = int(BELT_SECONDS * s.RATE)
    t = np.arange(count) / s.RATE
    beats = 12                                    # a roller joint every 1/8 s
    rumble = s.spectral_filter(s.noise(count, 21), s.combine(s.lowpass(200, 2), s.highpass(45, 2)), circular=True)
    rumble /= np.max(np.abs(rumble))
    rumble *= 0.75 + 0.25 * np.cos(2 * np.pi * beats * t / BELT_SECONDS)    # the wheels turning
    rumble *= 0.9 + 0.1 * np.cos(2 * np.pi * t / BELT_SECONDS)              # a slow swell
    hiss = s.spectral_filter(s.noise(count, 22), s.bandpass(1600, 2.0), circular=True)
    hiss /= np.max(np.abs(hiss))

    knock_length = int(0.07 * s.RATE)
    kt = np.arange(knock_length) / s.RATE
    rattle = s.spectral_filter(s.noise(knock_length, 23), s.bandpass(1100, 1.2))
    rattle /= np.max(np.abs(rattle))
    knocks = np.zeros(count)
    for beat in range(beats):
        level = 1.0 if beat % 2 == 0 else 0.55    # the joints go "clack-a-clack"
        pitch = 190 if beat % 4 == 0 else 160
        knock = np.sin(2 * np.pi * pitch * kt) * s.attack_decay(kt, 0.001, 0.014)
        knock += 0.45 * rattle * s.attack_decay(kt, 0.0005, 0.006)
        index = (int(beat * count / beats) + np.arange(knock_length)) % count
        knocks[index] += level * knock

    sound = 0.35 * rumble + 0.08 * hiss + knocks
    return s.normalise(s.remove_dc(sound), BELT_PEAK_DBFS)


def bell(frequency: float, t: np.ndarray) -> np.ndarray:
    """A small glass bell: a bright partial set with a long ring and a quick shimmer on top."""
    partials = [(1.0, 1.0, 0.45), (2.0, 0.45, 0.25), (3.01, 0.22, 0.15), (4.17, 0.12, 0.08), (5.43, 0.06, 0.05)]
    return sum(level * np.sin(2 * np.pi * frequency * ratio * t) * s.attack_decay(t, 0.002, tau)
               for ratio, level, tau in partials)


def bonus_chime() -> np.ndarray:
    """A magic sparkle: a quick rising arpeggio of bells over a soft glittering tail."""
    length = 1.1
    t = s.seconds(length)
    sound = np.zeros(len(t))
    arpeggio = [1046.5, 1318.5, 1568.0, 2093.0, 2637.0]   # C6 E6 G6 C7 E7
    for i, frequency in enumerate(arpeggio):
        start = int(i * 0.055 * s.RATE)
        sound[start:] += (0.7 + 0.08 * i) * bell(frequency, t[: len(t) - start])
    glitter = np.zeros(len(t))
    rng = np.random.default_rng(31)
    for when in rng.uniform(0.08, 0.75, 18):
        start = int(when * s.RATE)
        tail = t[: len(t) - start]
        sparkle = np.sin(2 * np.pi * rng.uniform(4000, 7000) * tail) * s.decay(tail, 0.03)
        glitter[start:] += rng.uniform(0.1, 0.25) * sparkle
    sound = sound + glitter
    sound *= np.clip((length - t) / 0.35, 0.0, 1.0)
    return s.normalise(s.fade(s.remove_dc(sound), 0.001, 0.02), EFFECT_PEAK_DBFS)


def gulp() -> np.ndarray:
    """The snake swallows: a short wet slurp, then a deep throaty gulp that drops in pitch."""
    length = 0.5
    t = s.seconds(length)
    slurp_t = t[t < 0.2]
    centre = 500 + 1600 * (slurp_t / 0.2) ** 0.7
    slurp = s.resonant_sweep(s.noise(len(slurp_t), 41), centre, 6.0)
    slurp *= np.sin(np.pi * slurp_t / 0.2) ** 2 * (0.7 + 0.3 * np.sin(2 * np.pi * 28 * slurp_t))
    slurp /= np.max(np.abs(slurp))

    gulp_start = 0.16
    gt = t[t >= gulp_start] - gulp_start
    pitch = s.glide(gt, 260.0, 85.0, 0.05)
    phase = s.sweep_phase(pitch)
    throat = np.sin(phase) + 0.4 * np.sin(2 * phase) + 0.2 * np.sin(3 * phase)
    throat *= s.attack_decay(gt, 0.01, 0.07)
    # A second, smaller swallow a moment later: the egg going down.
    second = np.zeros(len(gt))
    lag = int(0.13 * s.RATE)
    st = gt[: len(gt) - lag]
    second[lag:] = 0.5 * np.sin(s.sweep_phase(s.glide(st, 200.0, 70.0, 0.04))) * s.attack_decay(st, 0.008, 0.05)

    sound = np.zeros(len(t))
    sound[: len(slurp)] += 0.8 * slurp
    sound[len(t) - len(gt):] += throat + second
    sound = s.spectral_filter(sound, s.combine(s.highpass(50, 2), s.lowpass(5000, 2)))
    return s.normalise(s.fade(s.remove_dc(sound), 0.002, 0.04), EFFECT_PEAK_DBFS)


SOUNDS = {
    "sound/shoot.WAV": shoot,
    "sound/mainmenuchg.WAV": menu_tick,
    "sound/chk.WAV": chick_cheep,
    "sound/conv.WAV": belt_loop,
    "sound/bonus.WAV": bonus_chime,
    "sound/eating.WAV": gulp,
}


def build(out_dir: Path) -> None:
    for relative_path, make in SOUNDS.items():
        s.write_wav(Path(out_dir) / relative_path, make())


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit("usage: make_sounds.py OUT_DIR")
    build(Path(sys.argv[1]))
