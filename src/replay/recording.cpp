// The recording's file and its stream of readings.
#include "replay/recording.h"

#include <zlib.h>

#include <cmath>
#include <cstring>

namespace {

// Only the first four characters are written and expected; the terminating null is left out.
constexpr char Magic[] = "CWRP";
// The longest build text stored; a longer one is cut to this many characters on writing.
constexpr size_t BuildCapacity = 63;
// The limit for both the settings block and the start block, checked before their bytes are
// copied.
constexpr uint32_t MostSettings = 4096;
// Ten minutes of play take some hundred kilobytes before compression; a stream many times that
// is no recording of ours, and is refused before memory is given to it.
constexpr uint32_t MostReadings = 256u << 20;

// Maps signed to unsigned so that small magnitudes stay small: 0→0, -1→1, 1→2, -2→3. The
// arithmetic shift by 63 yields all ones for a negative value.
uint64_t ZigZag(int64_t value) {
    return (static_cast<uint64_t>(value) << 1) ^ static_cast<uint64_t>(value >> 63);
}
// Inverse of ZigZag: 3 gives 1 ^ -1 = -2.
int64_t UnZigZag(uint64_t value) {
    return static_cast<int64_t>(value >> 1) ^ -static_cast<int64_t>(value & 1);
}

// Names used only in fault messages, matching the engine operation the game called.
const char* ReadingName(TReading reading) {
    switch (reading) {
        case TReading::FrameBegin:
            return "frame";
        case TReading::KeyHeld:
            return "iKeyDown";
        case TReading::KeyClicked:
            return "iKeyClick";
        case TReading::PadButtonHeld:
            return "iPadButtonDown";
        case TReading::PadButtonClicked:
            return "iPadButtonClick";
        case TReading::PadAxis:
            return "iPadAxis";
        case TReading::PadCount:
            return "iPadCount";
        case TReading::MouseX:
            return "iMouseX";
        case TReading::MouseY:
            return "iMouseY";
        case TReading::MouseClicked:
            return "iMouseButtonClick";
        case TReading::SystemTimer:
            return "iSystemTimer";
        case TReading::WindowEvent:
            return "iWindowEvent";
        case TReading::WindowFieldRect:
            return "iWindowFieldRect";
        case TReading::CursorPos:
            return "iCursorPos";
        case TReading::ExitRequested:
            return "iExitRequested";
        case TReading::EngineOpen:
            return "iEngineOpen";
        case TReading::WindowCreate:
            return "iWindowCreate";
        case TReading::Restart:
            return "a restart";
    }
    return "an unknown reading";
}

}  // namespace

// Layout: magic, version, build, seed low then high word, settings length and bytes, start length
// and bytes, frames, unpacked stream length, packed length, then the packed stream appended after
// the header.
TBytes EncodeRecording(const TRecording& recording) {
    TByteWriter writer;
    for (size_t i = 0; i < 4; ++i) writer.U8(static_cast<uint8_t>(Magic[i]));
    writer.U16(TRecording::Version);
    writer.ShortString(recording.build.substr(0, BuildCapacity), BuildCapacity);
    writer.U32(static_cast<uint32_t>(recording.seed));
    writer.U32(static_cast<uint32_t>(recording.seed >> 32));
    writer.U32(static_cast<uint32_t>(recording.settings.size()));
    for (uint8_t byte : recording.settings) writer.U8(byte);
    writer.U32(static_cast<uint32_t>(recording.start.size()));
    for (uint8_t byte : recording.start) writer.U8(byte);
    writer.U32(recording.frames);
    writer.U32(static_cast<uint32_t>(recording.readings.size()));
    // compressBound is the worst-case packed size, so the buffer always suffices. compress2 then
    // writes the actual size back into packedSize.
    uLongf packedSize = compressBound(static_cast<uLong>(recording.readings.size()));
    TBytes packed(packedSize);
    compress2(packed.data(), &packedSize, recording.readings.data(),
              static_cast<uLong>(recording.readings.size()), Z_BEST_COMPRESSION);
    packed.resize(packedSize);
    writer.U32(static_cast<uint32_t>(packed.size()));
    TBytes bytes = writer.Bytes();
    bytes.insert(bytes.end(), packed.begin(), packed.end());
    return bytes;
}

// Reader failures are not checked after each read. One check after the packed bytes covers every
// header read, except the magic and version, which are checked first.
std::optional<TRecording> DecodeRecording(std::span<const uint8_t> bytes, std::string& error) {
    TByteReader reader(bytes);
    if (!reader.Expect(std::string_view(Magic, 4))) {
        error = "not a recording of this game";
        return std::nullopt;
    }
    const uint16_t version = reader.U16();
    // A version that could not be read is left to the later cut-short check.
    if (!reader.Failed() && (version < TRecording::OldestVersion || version > TRecording::Version)) {
        error = "a recording of version " + std::to_string(version) + ", which this program cannot play";
        return std::nullopt;
    }
    TRecording recording;
    recording.build = reader.ShortString(BuildCapacity);
    recording.seed = reader.U32();
    recording.seed |= static_cast<uint64_t>(reader.U32()) << 32;
    const uint32_t settingsSize = reader.U32();
    if (settingsSize > MostSettings) {
        error = "the recording is damaged (its settings are too long)";
        return std::nullopt;
    }
    const auto settings = reader.Bytes(settingsSize);
    recording.settings.assign(settings.begin(), settings.end());
    const uint32_t startSize = reader.U32();
    if (startSize > MostSettings) {
        error = "the recording is damaged (its start is too long)";
        return std::nullopt;
    }
    const auto start = reader.Bytes(startSize);
    recording.start.assign(start.begin(), start.end());
    recording.frames = reader.U32();
    const uint32_t readingsSize = reader.U32();
    const uint32_t packedSize = reader.U32();
    const auto packed = reader.Bytes(packedSize);
    if (reader.Failed()) {
        error = "the recording is cut short";
        return std::nullopt;
    }
    if (readingsSize > MostReadings) {
        error = "the recording is damaged (its stream is too long)";
        return std::nullopt;
    }
    // zlib packs at best about a thousand bytes into one: a stream said to be far longer than
    // that cannot come out of these bytes, and no memory is given to it.
    if (readingsSize / 1100 > packedSize) {
        error = "the recording is damaged (its stream does not unpack)";
        return std::nullopt;
    }
    recording.readings.resize(readingsSize);
    uLongf unpackedSize = readingsSize;
    // The unpacked length must equal the recorded length exactly; a shorter stream is refused as
    // damaged.
    if (uncompress(recording.readings.data(), &unpackedSize, packed.data(), packedSize) != Z_OK ||
        unpackedSize != readingsSize) {
        error = "the recording is damaged (its stream does not unpack)";
        return std::nullopt;
    }
    return recording;
}

// Seven bits per byte, lowest first, with the high bit marking that more bytes follow. Example: -3
// zigzags to 5, one byte 0x05. 300 zigzags to 600, giving bytes 0xD8 then 0x04.
void TReadingWriter::Varint(int64_t signedValue) {
    uint64_t value = ZigZag(signedValue);
    while (value >= 0x80) {
        out->push_back(static_cast<uint8_t>(value | 0x80));
        value >>= 7;
    }
    out->push_back(static_cast<uint8_t>(value));
}

// Each pair of reading and place keeps its own last answer, and only the difference is written.
// Unsigned subtraction wraps instead of overflowing. at() throws for a place beyond MostPlaces.
void TReadingWriter::Answer(TReading reading, size_t place, int64_t value) {
    int64_t& last = lastAnswers.at(static_cast<size_t>(reading) * MostPlaces + place);
    Varint(static_cast<int64_t>(static_cast<uint64_t>(value) - static_cast<uint64_t>(last)));
    last = value;
}

void TReadingWriter::Int(TReading reading, int64_t value) {
    Mark(reading);
    Answer(reading, 0, value);
}

void TReadingWriter::Float(TReading reading, float value) {
    Mark(reading);
    uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    // The float's bits are stored as an integer, so replay returns the exact value. An unchanged
    // value costs a single zero byte.
    Answer(reading, 0, bits);
}

double TReadingWriter::Time(double seconds) {
    // Rounded to whole microseconds, with a non-finite value stored as 0. The rounded time is
    // returned so that the recorded game sees what a replay will see: 1.2345678 s is stored as
    // 1234568 µs and returned as 1.234568.
    const int64_t microseconds = std::isfinite(seconds) ? std::llround(seconds * 1e6) : 0;
    Mark(TReading::SystemTimer);
    Varint(microseconds - lastMicroseconds);
    lastMicroseconds = microseconds;
    return static_cast<double>(microseconds) / 1e6;
}

void TReadingWriter::Ints(TReading reading, std::span<const int> values) {
    Mark(reading);
    // Values past MostPlaces are dropped; the reader stops at the same count.
    for (size_t place = 0; place < values.size() && place < MostPlaces; ++place)
        Answer(reading, place, values[place]);
}

void TReadingWriter::Restart(const TRestartMark& mark) {
    Mark(TReading::Restart);
    Varint(mark.kind);
    Varint(static_cast<int64_t>(mark.seed));
    Varint(mark.windowed ? 1 : 0);
    // After a restart mark, deltas start again from zero. TReadingReader::Restart resets the same
    // way, so both sides stay in step.
    lastMicroseconds = 0;
    lastAnswers.fill(0);
}

// Once out of step, every later read fails at once, and the first fault is kept as the reason.
bool TReadingReader::Expect(TReading reading) {
    if (outOfStep) return false;
    if (position >= in.size()) {
        outOfStep = true;
        fault = std::string("the recording ends where the game reads ") + ReadingName(reading);
        return false;
    }
    const uint8_t found = in[position];
    // The tag byte must equal the reading the game asks for; a mismatch means the replayed game
    // has taken another path.
    if (found != static_cast<uint8_t>(reading)) {
        outOfStep = true;
        fault = std::string("the game reads ") + ReadingName(reading) + " where the recording holds " +
                (found >= 1 && found <= static_cast<uint8_t>(TReading::Last)
                     ? ReadingName(static_cast<TReading>(found))
                     : "an unknown reading");
        return false;
    }
    ++position;
    return true;
}

std::optional<int64_t> TReadingReader::Varint() {
    uint64_t value = 0;
    // At most ten bytes are read (shifts 0 to 63). A stream that ends mid-number, or a number
    // still unfinished after ten bytes, is reported as damaged.
    for (int shift = 0; shift < 64 && position < in.size(); shift += 7) {
        const uint8_t byte = in[position++];
        value |= static_cast<uint64_t>(byte & 0x7f) << shift;
        if (!(byte & 0x80)) return UnZigZag(value);
    }
    outOfStep = true;
    fault = "the recording's stream is damaged";
    return std::nullopt;
}

bool TReadingReader::Frame() { return Expect(TReading::FrameBegin); }

std::optional<TReading> TReadingReader::Next() const {
    if (outOfStep || position >= in.size() || in[position] < 1 ||
        in[position] > static_cast<uint8_t>(TReading::Last))
        return std::nullopt;
    return static_cast<TReading>(in[position]);
}

std::optional<int64_t> TReadingReader::Answer(TReading reading, size_t place) {
    const auto delta = Varint();
    if (!delta) return std::nullopt;
    int64_t& last = lastAnswers.at(static_cast<size_t>(reading) * MostPlaces + place);
    // Wrapping addition undoes the writer's wrapping subtraction exactly.
    last = static_cast<int64_t>(static_cast<uint64_t>(last) + static_cast<uint64_t>(*delta));
    return last;
}

std::optional<int64_t> TReadingReader::Int(TReading reading) {
    if (!Expect(reading)) return std::nullopt;
    return Answer(reading, 0);
}

std::optional<float> TReadingReader::Float(TReading reading) {
    if (!Expect(reading)) return std::nullopt;
    const auto bits = Answer(reading, 0);
    if (!bits) return std::nullopt;
    // The low 32 bits are the float's bits as written by TReadingWriter::Float.
    const auto exact = static_cast<uint32_t>(*bits);
    float value = 0;
    std::memcpy(&value, &exact, sizeof value);
    return value;
}

std::optional<double> TReadingReader::Time() {
    if (!Expect(TReading::SystemTimer)) return std::nullopt;
    const auto delta = Varint();
    if (!delta) return std::nullopt;
    // Only the microsecond total is kept, so the time returned equals the rounded time the writer
    // returned.
    lastMicroseconds += *delta;
    return static_cast<double>(lastMicroseconds) / 1e6;
}

bool TReadingReader::Ints(TReading reading, std::span<int> values) {
    if (!Expect(reading)) return false;
    for (size_t place = 0; place < values.size() && place < MostPlaces; ++place) {
        const auto read = Answer(reading, place);
        if (!read) return false;
        // Values were written from ints, so narrowing returns them unchanged.
        values[place] = static_cast<int>(*read);
    }
    return true;
}

std::optional<TRestartMark> TReadingReader::Restart() {
    if (!Expect(TReading::Restart)) return std::nullopt;
    const auto kind = Varint();
    // Each value is read only when the one before it was; any failure leaves windowed empty.
    const auto seed = kind ? Varint() : std::nullopt;
    const auto windowed = seed ? Varint() : std::nullopt;
    if (!windowed) return std::nullopt;
    // The kind must fit a byte and windowed must be 0 or 1, as the writer stores them.
    if (*kind < 0 || *kind > 255 || (*windowed != 0 && *windowed != 1)) {
        outOfStep = true;
        fault = "the recording's restart is damaged";
        return std::nullopt;
    }
    lastMicroseconds = 0;
    lastAnswers.fill(0);
    return TRestartMark{static_cast<uint8_t>(*kind), static_cast<uint64_t>(*seed), *windowed == 1};
}
