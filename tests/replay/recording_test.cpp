// The recording's file and its stream of readings.
#include "replay/recording.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// Builds 600 frames, each a FrameBegin mark, a clock reading, a KeyHeld value and a MouseX float.
// KeyHeld is 1 only when frame % 97 is 0 (frames 0, 97, …, 582: seven frames). The frame count is
// kept by hand beside the marks.
TRecording Sample() {
    TRecording recording;
    recording.build = "Coopward 1.0 (linux-x86_64)";
    recording.seed = 0x0123456789abcdefull;
    recording.settings = {1, 2, 3, 250};
    recording.start = {3};
    // The writer appends into recording.readings itself, so the stream is complete when the
    // recording is returned.
    TReadingWriter writer(recording.readings);
    for (int frame = 0; frame < 600; ++frame) {
        writer.Mark(TReading::FrameBegin);
        ++recording.frames;
        writer.Time(1000.0 + frame / 60.0);
        writer.Int(TReading::KeyHeld, frame % 97 == 0);
        writer.Float(TReading::MouseX, 0.25f + frame * 0.001f);
    }
    return recording;
}

// Encoding then decoding must restore each header field and the whole reading stream byte for
// byte.
TEST(Recording, FileRoundTripKeepsEveryField) {
    const TRecording recording = Sample();
    const TBytes bytes = EncodeRecording(recording);
    std::string error;
    const auto decoded = DecodeRecording(bytes, error);
    ASSERT_TRUE(decoded) << error;
    EXPECT_EQ(decoded->build, recording.build);
    EXPECT_EQ(decoded->seed, recording.seed);
    EXPECT_EQ(decoded->settings, recording.settings);
    EXPECT_EQ(decoded->start, recording.start);
    EXPECT_EQ(decoded->frames, 600u);
    EXPECT_EQ(decoded->readings, recording.readings);
}

TEST(Recording, ReadingsComeBackAsWrittenAndTheClockAsHandedOut) {
    TBytes stream;
    TReadingWriter writer(stream);
    // Zero, both signs and the 32- and 64-bit extremes must all survive the stream.
    const int64_t ints[] = {0,
                            1,
                            -1,
                            63,
                            -64,
                            64,
                            1 << 20,
                            std::numeric_limits<int32_t>::min(),
                            std::numeric_limits<int64_t>::max(),
                            std::numeric_limits<int64_t>::min()};
    for (int64_t value : ints) writer.Int(TReading::KeyClicked, value);
    const float floats[] = {0.0f, -0.0f, 1.0f / 3, -1.0f, std::numeric_limits<float>::infinity()};
    for (float value : floats) writer.Float(TReading::PadAxis, value);
    // The game is handed the clock in whole microseconds, and a playback hands it the same.
    const double times[] = {1000.0000004, 1000.0166668, 999.5, 0.0, 86400.123456789};
    std::vector<double> handedOut;
    // Time returns what the game is handed, the time rounded to whole microseconds, so it lies
    // within 1e-6 of the input. The reader then returns exactly that handed-out value, not the
    // original.
    for (double time : times) handedOut.push_back(writer.Time(time));
    const int rect[4] = {-5, 0, 1920, 1080};
    writer.Ints(TReading::WindowFieldRect, rect);

    TReadingReader reader(stream);
    for (int64_t value : ints) EXPECT_EQ(reader.Int(TReading::KeyClicked), value);
    for (float value : floats) {
        const auto read = reader.Float(TReading::PadAxis);
        ASSERT_TRUE(read);
        // signbit is checked because -0.0f == 0.0f would hide a lost sign.
        EXPECT_EQ(std::signbit(*read), std::signbit(value));
        EXPECT_EQ(*read, value);
    }
    for (size_t i = 0; i < std::size(times); ++i) {
        EXPECT_NEAR(handedOut[i], times[i], 1e-6);
        EXPECT_EQ(reader.Time(), handedOut[i]);
    }
    int back[4] = {};
    EXPECT_TRUE(reader.Ints(TReading::WindowFieldRect, back));
    EXPECT_EQ(std::vector<int>(back, back + 4), std::vector<int>(rect, rect + 4));
    // Every reading has been consumed and each matched what the reader asked for.
    EXPECT_TRUE(reader.AtEnd());
    EXPECT_FALSE(reader.OutOfStep());
}

// A restarted program goes on with the stream where the old one left it, with a writer of its
// own: after the mark the answers read back as the new program read them, the clock too.
TEST(Recording, AfterARestartMarkTheStreamGoesOnAsTheNewProgramWroteIt) {
    TBytes stream;
    TReadingWriter before(stream);
    before.Time(5000.25);
    before.Int(TReading::KeyHeld, 7);
    before.Float(TReading::MouseX, 0.75f);
    const TRestartMark mark{2, 0xFEDCBA9876543210ull, false};
    TReadingWriter after(stream);
    // The second writer appends to the same stream after the first writer's bytes, starting with a
    // Restart reading.
    after.Restart(mark);
    after.Time(3.5);
    after.Int(TReading::KeyHeld, 7);
    after.Float(TReading::MouseX, 0.75f);

    TReadingReader reader(stream);
    EXPECT_EQ(reader.Time(), 5000.25);
    EXPECT_EQ(reader.Int(TReading::KeyHeld), 7);
    EXPECT_EQ(reader.Float(TReading::MouseX), 0.75f);
    EXPECT_EQ(reader.Next(), TReading::Restart);
    EXPECT_EQ(reader.Restart(), mark);
    EXPECT_EQ(reader.Time(), 3.5);
    EXPECT_EQ(reader.Int(TReading::KeyHeld), 7);
    EXPECT_EQ(reader.Float(TReading::MouseX), 0.75f);
    EXPECT_TRUE(reader.AtEnd());

    // A game that reads on where the recording restarted is out of step.
    TReadingReader elsewhere(stream);
    elsewhere.Time();
    elsewhere.Int(TReading::KeyHeld);
    elsewhere.Float(TReading::MouseX);
    EXPECT_FALSE(elsewhere.Int(TReading::KeyHeld));
    EXPECT_EQ(elsewhere.Fault(), "the game reads iKeyDown where the recording holds a restart");
}

// Files of the first version, which know no restart, still play.
TEST(Recording, AFileOfTheFirstVersionIsRead) {
    TBytes bytes = EncodeRecording(Sample());
    // Byte 4 is where the version is read (see the refusal cases below); setting it to 1 must
    // still yield the same readings.
    bytes.at(4) = 1;
    std::string error;
    const auto decoded = DecodeRecording(bytes, error);
    ASSERT_TRUE(decoded) << error;
    EXPECT_EQ(decoded->readings, Sample().readings);
}

TEST(Recording, AGameThatReadsSomethingElseIsOutOfStepForGood) {
    TBytes stream;
    TReadingWriter writer(stream);
    writer.Int(TReading::KeyHeld, 1);
    writer.Float(TReading::MouseX, 0.5f);
    TReadingReader reader(stream);
    EXPECT_EQ(reader.Int(TReading::KeyHeld), 1);
    // A mismatched read returns an empty result and marks the reader out of step.
    EXPECT_FALSE(reader.Int(TReading::MouseClicked));
    EXPECT_TRUE(reader.OutOfStep());
    EXPECT_EQ(reader.Fault(), "the game reads iMouseButtonClick where the recording holds iMouseX");
    // What comes after is not played either: the game is somewhere else now.
    EXPECT_FALSE(reader.Float(TReading::MouseX));

    // A stream holding only a FrameBegin: the frame is read, then the clock read finds the end and
    // records that as the fault.
    const TBytes oneFrame{static_cast<uint8_t>(TReading::FrameBegin)};
    TReadingReader atEnd(oneFrame);
    EXPECT_TRUE(atEnd.Frame());
    EXPECT_FALSE(atEnd.Time());
    EXPECT_EQ(atEnd.Fault(), "the recording ends where the game reads iSystemTimer");
}

TEST(Recording, BytesThatAreNoPlayableRecordingAreRefusedWithTheReason) {
    const TBytes good = EncodeRecording(Sample());
    struct Case {
        const char* name;
        TBytes bytes;
        const char* error;
    };
    auto changed = [&](size_t offset, uint8_t value) {
        TBytes bytes = good;
        bytes.at(offset) = value;
        return bytes;
    };
    // Traced from the sizes used below: 4 bytes at 0, 2 at 4, 64 at 6 and 8 at 70 put the settings
    // size at 78. Its 4 size bytes and 4 settings bytes put the start size at 86. Its 4 size
    // bytes, the 1 start byte and the 4 frame bytes put the stream size at 95.
    const size_t startSizeAt = 4 + 2 + 64 + 8 + 4 + 4;    // after the settings' 4 bytes
    const size_t streamSizeAt = startSizeAt + 4 + 1 + 4;  // after the start's byte and the frames
    // Setting the fourth byte of a size to 0x7f makes it far larger than the file. Setting the
    // stream's third byte to 0x20 claims more unpacked bytes than the packed data yields.
    const Case cases[] = {
        {"another format", changed(0, 'X'), "not a recording of this game"},
        {"a later version", changed(4, 3), "a recording of version 3, which this program cannot play"},
        {"version 0", changed(4, 0), "a recording of version 0, which this program cannot play"},
        {"settings too long", changed(4 + 2 + 64 + 8 + 3, 0x7f),
         "the recording is damaged (its settings are too long)"},
        {"a start too long", changed(startSizeAt + 3, 0x7f),
         "the recording is damaged (its start is too long)"},
        {"a stream too long", changed(streamSizeAt + 3, 0x7f),
         "the recording is damaged (its stream is too long)"},
        {"a stream longer than its packed bytes can hold", changed(streamSizeAt + 2, 0x20),
         "the recording is damaged (its stream does not unpack)"},
        {"a stream that does not unpack", changed(good.size() - 3, good[good.size() - 3] ^ 0x55),
         "the recording is damaged (its stream does not unpack)"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(DecodeRecording(c.bytes, error)) << c.name;
        EXPECT_EQ(error, c.error) << c.name;
    }
    // Cut anywhere, the file is refused, never read past its end.
    for (size_t size = 0; size < good.size(); ++size) {
        std::string error;
        EXPECT_FALSE(DecodeRecording(std::span(good.data(), size), error)) << size;
        EXPECT_FALSE(error.empty()) << size;
    }
}

}  // namespace
