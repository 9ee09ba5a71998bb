// A recording of a game: everything the game read from its engine, in the order it read it, so
// that the same code given the same readings plays the same game. docs/formats.md has the file's
// layout.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "bytes/byte_codec.h"

// The engine operations whose answers a recording keeps: the player's input, the clock, window
// events, and whether the engine and its window could be opened. Operations that draw or play,
// the handles they give, and where the music is (which only keeps the music looping) are not
// kept: a game does the same with any handles and any music.
enum class TReading : uint8_t {
    FrameBegin = 1,  // not an answer: marks each frame, so that a player can count them
    KeyHeld,
    KeyClicked,
    PadButtonHeld,
    PadButtonClicked,
    PadAxis,
    PadCount,
    MouseX,
    MouseY,
    MouseClicked,
    SystemTimer,
    WindowEvent,
    WindowFieldRect,
    CursorPos,
    ExitRequested,
    EngineOpen,
    WindowCreate,
    // Not an answer: the program restarted itself here and went on with the same game
    // (TRestartMark). Every answer after it is kept as if the stream began anew.
    Restart,
    Last = Restart,
};

// What a program that restarted itself in a game did that the stream does not otherwise hold.
// The recording stops where the game was saved and goes on from the new program's scene loading.
struct TRestartMark {
    uint8_t kind = 0;      // the restart's Interrupt kind: 1 the boss key, 2 the display mode
    uint64_t seed = 0;     // the new program's random generator when its scene loading began
    bool windowed = true;  // the display mode it came back in
    bool operator==(const TRestartMark&) const = default;
};

struct TRecording {
    // Version 2 added the restart mark; a version 1 file is read as one that holds none.
    static constexpr uint16_t Version = 2;
    static constexpr uint16_t OldestVersion = 1;

    std::string build;    // the program that recorded it, as it names itself
    uint64_t seed = 0;    // the game's random generator's seed at the recording's start
    TBytes settings;      // the settings that change play, as the settings file holds them
    TBytes start;         // the program's state the recording starts from, as the program keeps it
    uint32_t frames = 0;  // FrameBegin readings in the stream
    TBytes readings;      // the stream of readings (TReadingWriter's encoding)
};

// The file's bytes: the header as it is, the readings compressed with zlib.
TBytes EncodeRecording(const TRecording& recording);
// A recording from a file's bytes; nothing, with error saying why, when the bytes are not a
// recording this program can play (another format, a later version, damaged or cut short).
std::optional<TRecording> DecodeRecording(std::span<const uint8_t> bytes, std::string& error);

// Writes readings into a stream: each an operation byte and its answer. An answer is kept as its
// difference from the operation's answer before (place by place for several numbers; a float by
// its bits), a zigzag variable-length integer: a pointer that moves a little, a key still up,
// take a byte. The clock is kept in whole microseconds, as the difference from its reading before.
class TReadingWriter {
public:
    explicit TReadingWriter(TBytes& stream) : out(&stream) {}
    void Mark(TReading reading) { out->push_back(static_cast<uint8_t>(reading)); }
    void Int(TReading reading, int64_t value);
    void Float(TReading reading, float value);
    // Returns the time as kept: the caller hands the game this, so that a playback reads the same.
    double Time(double seconds);
    void Ints(TReading reading, std::span<const int> values);
    void Restart(const TRestartMark& mark);

    // The most numbers one answer holds (iWindowFieldRect's four).
    static constexpr size_t MostPlaces = 4;

private:
    void Varint(int64_t value);
    void Answer(TReading reading, size_t place, int64_t value);
    TBytes* out;
    int64_t lastMicroseconds = 0;
    std::array<int64_t, (static_cast<size_t>(TReading::Last) + 1) * MostPlaces> lastAnswers{};
};

// Reads a stream back. Each read names the operation it expects: a stream that holds another
// one there (the game did something else than when it was recorded) or ends is out of step,
// and from then on every read fails.
class TReadingReader {
public:
    explicit TReadingReader(std::span<const uint8_t> stream) : in(stream) {}
    // Skips to past the next frame mark; false when out of step.
    bool Frame();
    std::optional<int64_t> Int(TReading reading);
    std::optional<float> Float(TReading reading);
    std::optional<double> Time();
    bool Ints(TReading reading, std::span<int> values);
    std::optional<TRestartMark> Restart();

    // What the stream holds next, for tools that read a recording without a game (nothing at its
    // end or past a damaged byte).
    std::optional<TReading> Next() const;

    bool OutOfStep() const { return outOfStep; }
    bool AtEnd() const { return position >= in.size(); }
    // Where the stream went out of step, for reports: the operation expected and found.
    std::string Fault() const { return fault; }

private:
    static constexpr size_t MostPlaces = TReadingWriter::MostPlaces;
    bool Expect(TReading reading);
    std::optional<int64_t> Varint();
    std::optional<int64_t> Answer(TReading reading, size_t place);
    std::span<const uint8_t> in;
    size_t position = 0;
    int64_t lastMicroseconds = 0;
    std::array<int64_t, (static_cast<size_t>(TReading::Last) + 1) * MostPlaces> lastAnswers{};
    bool outOfStep = false;
    std::string fault;
};
