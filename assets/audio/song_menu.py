"""The menu song, "sound/1.xm": an easy-going farmyard shuffle in G major at 96 beats a minute.

Banjo tune, a whistled middle section, boom-chick bass and guitar, brushes and a shaker. Each row
is a third of a beat, so the swung eighths fall on rows 0 and 2 of every beat; a bar is 12 rows
and a pattern 4 bars. Eight patterns, about 80 seconds, then back to order 0.
"""

from audio import instruments as ins
from audio import xm_writer as xm
from audio.tracker import PatternWriter, approach_note, bass_key, chord_keys, key, three_note_voicing

SPEED, BPM = 12, 144          # 12 ticks of 17.4 ms a row: a row is 0.208 s, a beat 0.625 s
TICK = 2.5 / BPM
ROWS_PER_BAR, BARS = 12, 4
SWUNG_EIGHTHS = (0, 2, 3, 5, 6, 8, 9, 11)
G_MAJOR = (7, 9, 11, 0, 2, 4, 6)

BANJO, WHISTLE, BASS, GUITAR, KICK, BRUSH, SHAKER, WOODBLOCK = range(1, 9)
LEAD, TUNE, HARMONY, BASS_LINE, STRUM_1, STRUM_2, STRUM_3, DRUM, SNARE, SHAKE = range(10)
CHANNELS = 10

DRUMS = {
    "k": (KICK, xm.C4, 42), "K": (KICK, xm.C4, 50),
    "b": (BRUSH, xm.C4, 34), "B": (BRUSH, xm.C4, 44),
    "S": (SHAKER, xm.C4, 36), "a": (SHAKER, xm.C4, 24),
    "H": (WOODBLOCK, xm.C4 + 7, 26), "L": (WOODBLOCK, xm.C4, 24),
}

# Each section: its chords bar by bar, the banjo line (None: a banjo roll on the chords), the
# whistle line and the drum lines (one bar each, repeated).
SECTIONS = {
    "intro": dict(
        chords=["G", "C", "G", "D7"], banjo=None, roll_volume=50,
        whistle="",
        drums=("k.....k.....", "............", "S.aS.aS.aS.a")),
    "tune 1": dict(
        chords=["G", "G", "C", "G"],
        banjo="B4:2 D5:1 G5:3 G5:2 A5:1 B5:3 | A5:2 G5:1 E5:3 D5:3 B4:2@44 G4:1@40 |"
              "E5:2 E5:1 G5:3 E5:2 C5:1 E5:3 | D5:2 B4:1 D5:3 G4:3 B4:2@44 D5:1@46",
        whistle="",
        drums=("k.....k.....", "...b.....b..", "S.aS.aS.aS.a")),
    "tune 2": dict(
        chords=["G", "G", "D", "D"],
        banjo="B4:2 D5:1 G5:3 G5:2 A5:1 B5:3 | D6:2 B5:1 G5:3 A5:3 B5:3 |"
              "A5:2 F#5:1 D5:3 E5:2 F#5:1 A5:3 | A5:2 F#5:1 E5:3 D5:3 A4:2@44 B4:1@46",
        whistle="",
        drums=("k.....k.....", "...b.....b..", "S.aS.aS.aS.a")),
    "whistle 1": dict(
        chords=["C", "C", "G", "Em"], banjo=None, roll_volume=32,
        whistle="E5:6 G5:3 A5:3 | G5:6 E5:3 C5:3 | D5:6 G5:3 B5:3 | B5:6 A5:3 G5:3",
        drums=("k.....k.....", "...b.....b..", "H..L..H..L..")),
    "whistle 2": dict(
        chords=["A7", "A7", "D", "D7"], banjo=None, roll_volume=32,
        whistle="A5:6 C#6:3 A5:3 | G5:6 E5:3 C#5:3 | F#5:6 A5:3 D6:3 | C6:6 A5:3 F#5:2 r:1",
        drums=("k.....k.....", "...b.....b..", "H..L..H..L..")),
    "tune 3": dict(
        chords=["G", "G", "C", "G"],
        banjo="B4:2 D5:1 G5:3 G5:2 A5:1 B5:3 | A5:2 G5:1 E5:3 D5:3 B4:2@44 G4:1@40 |"
              "E5:2 E5:1 G5:3 E5:2 C5:1 E5:3 | D5:2 B4:1 D5:3 G4:3 B4:2@44 D5:1@46",
        whistle="r:6 D5:3 E5:3 | D5:6 B4:6 | C5:6 E5:3 G5:3 | G5:6 D5:3 B4:3",
        whistle_volume=30,
        drums=("k.....k.....", "...b.....b..", "S.aS.aS.aS.a")),
    "tune 4": dict(
        chords=["C", "G", "D7", "G"],
        banjo="E5:2 G5:1 C6:3 A5:2 G5:1 E5:3 | B5:2 A5:1 G5:3 D5:3 B4:3 |"
              "C5:2 B4:1 A4:3 F#5:2 E5:1 D5:3 | G5:3 D5:2 B4:1 G4:6",
        whistle="E5:6 G5:6 | D5:6 B4:6 | A4:6 C5:6 | B4:9 r:3",
        whistle_volume=30,
        drums=("k.....k.....", "...b.....b..", "S.aS.aS.aS.a")),
    "tag": dict(
        chords=["G", "C", "D7", "G"],
        banjo="G4:2@40 B4:1@40 D5:2@40 G5:1@40 D5:2@40 B4:1@40 G4:3@40 | r:6 C6:2 B5:1 A5:2 G5:1 |"
              "F#5:2@40 A5:1@40 C6:2@40 A5:1@40 F#5:2@40 D5:1@40 C5:3@40 | B4:2 D5:1 G5:3 G4:6",
        whistle="D5:3 G5:3 B5:6 | C6:6 r:6 | A5:3 F#5:3 D5:3 C5:3 | B4:9 r:3",
        drums=("k.....k.....", "...b.....B..", "S.aS.aS.aS.a")),
}
ORDER = ["intro", "tune 1", "tune 2", "whistle 1", "whistle 2", "tune 3", "tune 4", "tag"]

# Forward-and-back roll over the chord: root, third, fifth, octave and down again.
ROLL = (0, 1, 2, 3, 2, 1, 0, 2)

# The balance of the band: every note's volume is scaled by its instrument's share.
MIX = {BANJO: 1.0, WHISTLE: 0.7, BASS: 0.5, GUITAR: 0.9, KICK: 0.7, BRUSH: 0.9, SHAKER: 1.0, WOODBLOCK: 0.9}


# Where each instrument stands, 0 left to 255 right: a little width, nothing hard to one side.
PAN = {BANJO: 104, WHISTLE: 150, BASS: 128, GUITAR: 92, KICK: 128, BRUSH: 140, SHAKER: 170, WOODBLOCK: 100}


def instruments() -> list[xm.Instrument]:
    made = [ins.banjo(), ins.whistle(TICK), ins.bass(), ins.guitar(), ins.kick(), ins.brush(), ins.shaker(),
            ins.woodblock()]
    for number, instrument in enumerate(made, start=1):
        instrument.pan = PAN[number]
    return made


def _banjo_roll(writer: PatternWriter, chords: list[str], volume: int) -> None:
    for bar, name in enumerate(chords):
        tones = chord_keys(name, key("G4"))[:3]
        tones.append(tones[0] + 12)
        for step, row in enumerate(SWUNG_EIGHTHS):
            accent = 6 if step in (0, 3, 6) else 0
            writer.put(bar * ROWS_PER_BAR + row, LEAD, tones[ROLL[step]] + 1, BANJO, volume + accent)


def _bass_and_strum(writer: PatternWriter, chords: list[str], following: str) -> None:
    low = key("E2")
    for bar, name in enumerate(chords):
        start = bar * ROWS_PER_BAR
        next_chord = chords[bar + 1] if bar + 1 < len(chords) else following
        root = bass_key(name, low)
        writer.put(start, BASS_LINE, root + 1, BASS, 60)
        writer.put(start + 6, BASS_LINE, bass_key(name, low, fifth=True) + 1, BASS, 50)
        walk = approach_note(name, bass_key(next_chord, low), G_MAJOR) if next_chord != name else None
        if walk is not None:
            writer.put(start + 9, BASS_LINE, walk + 1, BASS, 46)
        voicing = three_note_voicing(name, key("G3"))
        for beat_row in (3, 9):
            for string, (channel, tone) in enumerate(zip((STRUM_1, STRUM_2, STRUM_3), voicing)):
                # Each string a tick after the one below: a quick down-strum.
                writer.put(start + beat_row, channel, tone + 1, GUITAR, 34 - 2 * string,
                           effect=0x0E if string else 0, parameter=0xD0 + string if string else 0)


def _pattern(section: dict, following: str) -> PatternWriter:
    writer = PatternWriter(CHANNELS, ROWS_PER_BAR, BARS, MIX)
    if section["banjo"] is None:
        _banjo_roll(writer, section["chords"], section["roll_volume"])
    else:
        writer.melody(LEAD, section["banjo"], BANJO, volume=60, release=False)
    if section["whistle"]:
        writer.melody(TUNE, section["whistle"], WHISTLE, volume=section.get("whistle_volume", 44))
    _bass_and_strum(writer, section["chords"], following)
    kick, snare, shake = section["drums"]
    for bar in range(BARS):
        writer.grid(DRUM, kick, DRUMS, bar * ROWS_PER_BAR)
        writer.grid(SNARE, snare, DRUMS, bar * ROWS_PER_BAR)
        writer.grid(SHAKE, shake, DRUMS, bar * ROWS_PER_BAR)
    return writer


def compose() -> xm.Module:
    writers = []
    for index, name in enumerate(ORDER):
        following = SECTIONS[ORDER[(index + 1) % len(ORDER)]]["chords"][0]
        writers.append(_pattern(SECTIONS[name], following))
    writers[-1].jump_to_start()
    return xm.Module("Coopward: the yard", CHANNELS, SPEED, BPM, [w.pattern for w in writers],
                     list(range(len(ORDER))), instruments())
