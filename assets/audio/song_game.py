"""The play song, "sound/2.xm": a bright hoedown in D major at 124 beats a minute.

Fiddle tune over banjo rolls, a walking root-and-fifth bass, soft reed chords and a light kit;
a banjo break and a calmer bridge with a marimba keep it fresh over long levels. A row is a
sixteenth, a bar 16 rows, a pattern 4 bars. Fourteen orders, about 108 seconds, then back to 0.
"""

from audio import instruments as ins
from audio import xm_writer as xm
from audio.tracker import (PatternWriter, approach_note, bass_key, chord, chord_harmony, chord_keys, key,
                           three_note_voicing)

SPEED, BPM = 6, 124           # 6 ticks of 20.2 ms a row: a sixteenth is 0.121 s
TICK = 2.5 / BPM
ROWS_PER_BAR, BARS = 16, 4
D_MAJOR = (2, 4, 6, 7, 9, 11, 1)

FIDDLE, BANJO, BASS, REEDS, MARIMBA, KICK, SNARE, HAT, OPEN_HAT = range(1, 10)
LEAD, COUNTER, ROLL, BASS_LINE, REED_1, REED_2, REED_3, DRUM, BACKBEAT, CYMBAL = range(10)
CHANNELS = 10

MIX = {FIDDLE: 0.42, BANJO: 0.8, BASS: 0.5, REEDS: 0.32, MARIMBA: 0.8, KICK: 0.5, SNARE: 1.0, HAT: 1.0,
       OPEN_HAT: 0.7}

DRUMS = {
    "K": (KICK, xm.C4, 64), "k": (KICK, xm.C4, 48),
    "S": (SNARE, xm.C4, 60), "s": (SNARE, xm.C4, 22),
    "H": (HAT, xm.C4, 44), "h": (HAT, xm.C4, 28), "O": (OPEN_HAT, xm.C4, 36),
}
BEAT = ("K.......K.......", "....S.......S...", "h.H.h.H.h.H.h.H.")
BEAT_FILL = ("K.......K.....k.", "....S.......S.ss", "h.H.h.H.h.H.O...")
INTRO_BEAT = ("K.......K.......", "................", "h.H.h.H.h.H.h.H.")
BRIDGE_BEAT = ("K...............", "........S.......", "h...h...h...h...")

VERSE_1 = "A4:4 D5:2 E5:2 F#5:4 A5:4 | B5:4 G5:2 E5:2 D5:4 B4:4 | D5:2 F#5:2 B5:4 A5:2 F#5:2 D5:4 | E5:6 C#5:2 A4:6 r:2"
VERSE_2 = "A4:4 D5:2 E5:2 F#5:4 A5:4 | B5:4 A5:2 G5:2 B5:4 D6:4 | C#6:4 B5:2 A5:2 E5:4 C#5:4 | D5:12 r:4"
CHORUS_1 = "D5:3 G5:3 B5:6 A5:2 G5:2 | C#5:3 E5:3 A5:6 G5:2 F#5:2 | F#5:3 A5:3 C#6:6 B5:2 A5:2 | B5:8 F#5:4 D5:4"
CHORUS_2 = "D5:3 G5:3 B5:6 A5:2 G5:2 | C#5:3 E5:3 A5:6 B5:2 C#6:2 | D6:8 A5:4 F#5:4 | D5:12 r:4"
BREAK = ("B4:2 D5:2 F#5:2 B5:2 A5:2 F#5:2 D5:2 F#5:2 | G4:2 B4:2 D5:2 G5:2 B5:2 G5:2 D5:2 B4:2 |"
         "A4:2 D5:2 F#5:2 A5:2 B5:2 A5:2 F#5:2 D5:2 | E5:2 C#5:2 A4:2 C#5:2 E5:4 G5:2 A5:2")
BRIDGE_1 = "G5:8 E5:8 | A5:8 G5:4 E5:4 | F#5:4 A5:4 C#6:8 | B5:8 A5:4 F#5:4"
BRIDGE_2 = "G5:4 B5:4 D6:8 | E6:8 D6:4 B5:4 | C#6:8 A5:4 E5:4 | A5:4 B5:4 C#6:4 E6:2 r:2"
BRIDGE_MARIMBA_1 = ("B4:2 E5:2 G5:2 B5:2 G5:2 E5:2 B4:2 E5:2 | A4:2 C#5:2 E5:2 A5:2 E5:2 C#5:2 A4:2 C#5:2 |"
                    "F#4:2 A4:2 C#5:2 F#5:2 C#5:2 A4:2 F#4:2 A4:2 | B4:2 D5:2 F#5:2 B5:2 F#5:2 D5:2 B4:2 D5:2")
BRIDGE_MARIMBA_2 = ("G4:2 B4:2 D5:2 G5:2 D5:2 B4:2 G4:2 B4:2 | E4:2 G4:2 B4:2 E5:2 B4:2 G4:2 E4:2 G4:2 |"
                    "A4:2 C#5:2 E5:2 A5:2 E5:2 C#5:2 A4:2 C#5:2 | A4:4 C#5:4 E5:4 A5:4")

# Each section: chords bar by bar, the fiddle line, an optional marimba line ("harmony": a voice
# under the fiddle), the banjo's roll ("eighths", "sixteenths", None) or a banjo line, the reeds'
# style and the drum lines.
SECTIONS = {
    "intro": dict(chords=["D", "D", "G", "A"], fiddle="", banjo="eighths", reeds=None,
                  beat=INTRO_BEAT, last_beat=BEAT_FILL),
    "verse 1": dict(chords=["D", "G", "Bm", "A"], fiddle=VERSE_1, banjo="eighths", reeds="held",
                    beat=BEAT, last_beat=BEAT),
    "verse 2": dict(chords=["D", "G", "A", "D"], fiddle=VERSE_2, banjo="eighths", reeds="held",
                    beat=BEAT, last_beat=BEAT_FILL),
    "verse 2 harmony": dict(chords=["D", "G", "A", "D"], fiddle=VERSE_2, banjo="eighths", reeds="held",
                            marimba="harmony", beat=BEAT, last_beat=BEAT_FILL),
    "chorus 1": dict(chords=["G", "A", "F#m", "Bm"], fiddle=CHORUS_1, banjo="sixteenths", reeds="stabs",
                     beat=BEAT, last_beat=BEAT),
    "chorus 2": dict(chords=["G", "A", "D", "D"], fiddle=CHORUS_2, banjo="sixteenths", reeds="stabs",
                     beat=BEAT, last_beat=BEAT_FILL),
    "break": dict(chords=["Bm", "G", "D", "A"], fiddle="", banjo=BREAK, reeds="held",
                  beat=BEAT, last_beat=BEAT_FILL),
    "bridge 1": dict(chords=["Em", "A", "F#m", "Bm"], fiddle=BRIDGE_1, banjo=None, reeds="held",
                     marimba=BRIDGE_MARIMBA_1, beat=BRIDGE_BEAT, last_beat=BRIDGE_BEAT),
    "bridge 2": dict(chords=["G", "Em", "A", "A"], fiddle=BRIDGE_2, banjo=None, reeds="held",
                     marimba=BRIDGE_MARIMBA_2, beat=BRIDGE_BEAT, last_beat=BEAT_FILL),
    "last chorus": dict(chords=["G", "A", "D", "D"], fiddle=CHORUS_2, banjo="sixteenths", reeds="stabs",
                        marimba="harmony", beat=BEAT, last_beat=BEAT_FILL),
}
ORDER = ["intro", "verse 1", "verse 2", "chorus 1", "chorus 2", "break", "verse 1", "verse 2 harmony",
         "chorus 1", "chorus 2", "bridge 1", "bridge 2", "chorus 1", "last chorus"]

# The fiddle leans into the choruses (reed stabs) and steps back in the held-chord sections.
FIDDLE_VOLUME = {"stabs": 64, "held": 54, None: 54}

# A forward roll: thumb on the low string, then up through the chord.
EIGHTH_ROLL = (0, 1, 2, 3, 0, 2, 1, 3)
SIXTEENTH_ROLL = (0, 1, 2, 0, 1, 2, 0, 3)


# Where each instrument stands, 0 left to 255 right: a little width, nothing hard to one side.
PAN = {FIDDLE: 146, BANJO: 100, BASS: 128, REEDS: 116, MARIMBA: 168, KICK: 128, SNARE: 136, HAT: 164,
       OPEN_HAT: 164}


def instruments() -> list[xm.Instrument]:
    made = [ins.fiddle(TICK), ins.banjo(), ins.bass(), ins.reed_organ(TICK), ins.marimba(TICK), ins.kick(),
            ins.snare(), ins.hihat(open_hat=False), ins.hihat(open_hat=True)]
    for number, instrument in enumerate(made, start=1):
        instrument.pan = PAN[number]
    return made


def _banjo(writer: PatternWriter, chords: list[str], style) -> None:
    if style is None:
        return
    if style not in ("eighths", "sixteenths"):
        writer.melody(ROLL, style, BANJO, volume=56, release=False)
        return
    step_rows, pattern, volume = (2, EIGHTH_ROLL, 40) if style == "eighths" else (1, SIXTEENTH_ROLL, 30)
    for bar, name in enumerate(chords):
        tones = chord_keys(name, key("D4"))[:3]
        tones.append(tones[0] + 12)
        for step, row in enumerate(range(0, ROWS_PER_BAR, step_rows)):
            accent = 10 if row % 4 == 0 else 0
            writer.put(bar * ROWS_PER_BAR + row, ROLL, tones[pattern[step % len(pattern)]] + 1, BANJO,
                       volume + accent)


def _bass(writer: PatternWriter, chords: list[str], following: str, walking: bool) -> None:
    low = key("D2")
    for bar, name in enumerate(chords):
        start = bar * ROWS_PER_BAR
        next_chord = chords[bar + 1] if bar + 1 < len(chords) else following
        root, fifth = bass_key(name, low), bass_key(name, low, fifth=True)
        fifth_below = fifth - 12 if fifth > root else fifth
        target = bass_key(next_chord, low)
        if walking:
            # Root, third, fifth, then a step into the next chord.
            third = root + chord(name)[1][1]
            walk = approach_note(name, target, D_MAJOR) if target != root else None
            line = (root, third, root + 7, walk if walk is not None else root + 7)
            for beat, tone in enumerate(line):
                writer.put(start + 4 * beat, BASS_LINE, tone + 1, BASS, 58 if beat % 2 == 0 else 50)
        else:
            writer.put(start, BASS_LINE, root + 1, BASS, 60)
            writer.put(start + 8, BASS_LINE, fifth_below + 1, BASS, 52)
            walk = approach_note(name, target, D_MAJOR) if next_chord != name else None
            if walk is not None:
                writer.put(start + 14, BASS_LINE, walk + 1, BASS, 44)


def _reeds(writer: PatternWriter, chords: list[str], style) -> None:
    if style is None:
        return
    channels = (REED_1, REED_2, REED_3)
    for bar, name in enumerate(chords):
        start = bar * ROWS_PER_BAR
        voicing = three_note_voicing(name, key("F#4"))
        if style == "held":
            for channel, tone in zip(channels, voicing):
                writer.put(start, channel, tone + 1, REEDS, 52)
                writer.put(start + 15, channel, xm.KEY_OFF)
        else:
            for row in (4, 12):                # the off-beat "pah" of a polka band
                for channel, tone in zip(channels, voicing):
                    writer.put(start + row, channel, tone + 1, REEDS, 60)
                    writer.put(start + row + 2, channel, xm.KEY_OFF)


def _pattern(section: dict, following: str) -> PatternWriter:
    writer = PatternWriter(CHANNELS, ROWS_PER_BAR, BARS, MIX)
    if section["fiddle"]:
        writer.melody(LEAD, section["fiddle"], FIDDLE, volume=FIDDLE_VOLUME[section["reeds"]])
    marimba = section.get("marimba")
    if marimba == "harmony":
        marimba = chord_harmony(section["fiddle"], section["chords"], ROWS_PER_BAR)
    if marimba:
        writer.melody(COUNTER, marimba, MARIMBA, volume=48, release=False)
    _banjo(writer, section["chords"], section["banjo"])
    _bass(writer, section["chords"], following, walking=section["reeds"] == "stabs" or section["fiddle"] == "")
    _reeds(writer, section["chords"], section["reeds"])
    for bar in range(BARS):
        lines = section["last_beat"] if bar == BARS - 1 else section["beat"]
        for channel, line in zip((DRUM, BACKBEAT, CYMBAL), lines):
            writer.grid(channel, line, DRUMS, bar * ROWS_PER_BAR)
    return writer


def compose() -> xm.Module:
    # One pattern per section and the chord that follows it (the bass walks into that chord).
    keys, writers = [], {}
    for index, name in enumerate(ORDER):
        following = SECTIONS[ORDER[(index + 1) % len(ORDER)]]["chords"][0]
        keys.append((name, following))
        if keys[-1] not in writers:
            writers[keys[-1]] = _pattern(SECTIONS[name], following)
    if keys.count(keys[-1]) != 1:
        raise ValueError("the last section must be used once: it carries the jump back to the start")
    writers[keys[-1]].jump_to_start()
    unique = list(writers)
    return xm.Module("Coopward: egg rush", CHANNELS, SPEED, BPM, [writers[k].pattern for k in unique],
                     [unique.index(k) for k in keys], instruments())
