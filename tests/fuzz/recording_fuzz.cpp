// The recording reader on any file a player may open or a server may be sent: a file it accepts
// writes back to the same bytes' meaning, and its stream reads to its end or to a fault, never
// past it.
#include <array>
#include <string>

#include "fuzz_support.h"
#include "replay/recording.h"

namespace {

// Reads every answer of the stream as a game would, taking the operation the stream names.
void ReadStream(const TBytes& readings) {
    TReadingReader reader(readings);
    std::array<int, 4> rect{};
    while (const auto next = reader.Next()) {
        switch (*next) {
            case TReading::FrameBegin:
                reader.Frame();
                break;
            case TReading::SystemTimer:
                reader.Time();
                break;
            case TReading::Restart:
                reader.Restart();
                break;
            case TReading::PadAxis:
            case TReading::MouseX:
            case TReading::MouseY:
                reader.Float(*next);
                break;
            case TReading::WindowFieldRect:
                reader.Ints(*next, rect);
                break;
            case TReading::CursorPos:
                reader.Ints(*next, std::span(rect.data(), 2));
                break;
            default:
                reader.Int(*next);
                break;
        }
    }
    FUZZ_CHECK(reader.AtEnd() || reader.OutOfStep() || !reader.Next(), "a stream read stopped half-way");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string error;
    const auto recording = DecodeRecording(std::span(data, size), error);
    if (!recording) {
        FUZZ_CHECK(!error.empty(), "a recording refused without a reason");
        return 0;
    }
    const auto again = DecodeRecording(EncodeRecording(*recording), error);
    FUZZ_CHECK(again.has_value(), "a recording written back cannot be read: " + error);
    FUZZ_CHECK(again->build == recording->build.substr(0, 63) && again->seed == recording->seed &&
                   again->settings == recording->settings && again->start == recording->start &&
                   again->frames == recording->frames && again->readings == recording->readings,
               "a recording written back reads differently");
    ReadStream(recording->readings);
    return 0;
}
