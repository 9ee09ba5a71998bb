// The recording and playback tables: the reading operations wrapped, the others the engine's own.
#include "replay/replay_table.h"

#include <array>
#include <utility>

namespace {

enum class TMode { Off, Recording, Playing };

struct TReplay {
    TMode mode = TMode::Off;
    const TEngineTable* engine = nullptr;
    TEngineTable table{};
    TRecording recording;
    TReadingWriter writer{recording.readings};
    TReadingReader reader{{}};
    uint32_t framesPlayed = 0;
    double lastTime = 0;
};

TReplay& Replay() {
    static TReplay replay;
    return replay;
}

bool Recording() { return Replay().mode == TMode::Recording; }

// One wrapper for each reading: records the engine's answer, or answers from the recording.
template <typename Read>
int64_t IntReading(TReading reading, Read read) {
    TReplay& replay = Replay();
    if (Recording()) {
        const int64_t value = read();
        replay.writer.Int(reading, value);
        return value;
    }
    return replay.reader.Int(reading).value_or(0);
}

template <typename Read>
float FloatReading(TReading reading, Read read) {
    TReplay& replay = Replay();
    if (Recording()) {
        const float value = read();
        replay.writer.Float(reading, value);
        return value;
    }
    return replay.reader.Float(reading).value_or(0.0f);
}

template <size_t Count, typename Read>
void IntsReading(TReading reading, int* values, Read read) {
    TReplay& replay = Replay();
    if (Recording()) {
        read(values);
        replay.writer.Ints(reading, std::span<const int>(values, Count));
        return;
    }
    std::array<int, Count> answer{};
    if (!replay.reader.Ints(reading, answer)) answer.fill(0);
    std::copy(answer.begin(), answer.end(), values);
}

int KeyDown(int code) {
    return static_cast<int>(IntReading(TReading::KeyDown, [&] { return Replay().engine->iKeyDown(code); }));
}
int KeyClick(int code) {
    return static_cast<int>(IntReading(TReading::KeyClick, [&] { return Replay().engine->iKeyClick(code); }));
}
int PadButtonDown(int button) {
    return static_cast<int>(
        IntReading(TReading::PadButtonDown, [&] { return Replay().engine->iPadButtonDown(button); }));
}
int PadButtonClick(int button) {
    return static_cast<int>(
        IntReading(TReading::PadButtonClick, [&] { return Replay().engine->iPadButtonClick(button); }));
}
float PadAxis(int axis) {
    return FloatReading(TReading::PadAxis, [&] { return Replay().engine->iPadAxis(axis); });
}
int PadCount() {
    return static_cast<int>(IntReading(TReading::PadCount, [] { return Replay().engine->iPadCount(); }));
}
float MouseX() {
    return FloatReading(TReading::MouseX, [] { return Replay().engine->iMouseX(); });
}
float MouseY() {
    return FloatReading(TReading::MouseY, [] { return Replay().engine->iMouseY(); });
}
int MouseButtonClick(int button) {
    return static_cast<int>(
        IntReading(TReading::MouseButtonClick, [&] { return Replay().engine->iMouseButtonClick(button); }));
}
double SystemTimer() {
    TReplay& replay = Replay();
    if (Recording()) return replay.writer.Time(replay.engine->iSystemTimer());
    if (const auto time = replay.reader.Time()) replay.lastTime = *time;
    return replay.lastTime;
}
int WindowEvent() {
    return static_cast<int>(
        IntReading(TReading::WindowEvent, [] { return Replay().engine->iWindowEvent(); }));
}
void WindowFieldRect(int* rect) {
    IntsReading<4>(TReading::WindowFieldRect, rect, [](int* out) { Replay().engine->iWindowFieldRect(out); });
}
void CursorPos(int* xy) {
    IntsReading<2>(TReading::CursorPos, xy, [](int* out) { Replay().engine->iCursorPos(out); });
}
int ExitRequested() {
    return static_cast<int>(
        IntReading(TReading::ExitRequested, [] { return Replay().engine->iExitRequested(); }));
}
int SongGetOrder(int song) {
    return static_cast<int>(
        IntReading(TReading::SongGetOrder, [&] { return Replay().engine->SongGetOrder(song); }));
}
int EngineOpen(int windowed) {
    TReplay& replay = Replay();
    // The engine opens either way when playing: the game draws what it plays.
    const int opened = replay.engine->iEngineOpen(windowed);
    if (Recording()) {
        replay.writer.Int(TReading::EngineOpen, opened);
        return opened;
    }
    return static_cast<int>(replay.reader.Int(TReading::EngineOpen).value_or(0));
}
int WindowCreate(const char* caption, int width, int height) {
    TReplay& replay = Replay();
    const int created = replay.engine->iWindowCreate(caption, width, height);
    if (Recording()) {
        replay.writer.Int(TReading::WindowCreate, created);
        return created;
    }
    return static_cast<int>(replay.reader.Int(TReading::WindowCreate).value_or(0));
}
void FrameBegin() {
    TReplay& replay = Replay();
    replay.engine->iFrameBegin();
    if (Recording()) {
        replay.writer.Mark(TReading::FrameBegin);
        ++replay.recording.frames;
    } else if (replay.reader.Frame()) {
        ++replay.framesPlayed;
    }
}

const TEngineTable* Wrap(const TEngineTable* engine) {
    TReplay& replay = Replay();
    replay.engine = engine;
    replay.table = *engine;
    TEngineTable& table = replay.table;
    table.iKeyDown = KeyDown;
    table.iKeyClick = KeyClick;
    table.iPadButtonDown = PadButtonDown;
    table.iPadButtonClick = PadButtonClick;
    table.iPadAxis = PadAxis;
    table.iPadCount = PadCount;
    table.iMouseX = MouseX;
    table.iMouseY = MouseY;
    table.iMouseButtonClick = MouseButtonClick;
    table.iSystemTimer = SystemTimer;
    table.iWindowEvent = WindowEvent;
    table.iWindowFieldRect = WindowFieldRect;
    table.iCursorPos = CursorPos;
    table.iExitRequested = ExitRequested;
    table.SongGetOrder = SongGetOrder;
    table.iEngineOpen = EngineOpen;
    table.iWindowCreate = WindowCreate;
    table.iFrameBegin = FrameBegin;
    return &table;
}

}  // namespace

const TEngineTable* StartRecording(const TEngineTable* engine, TRecording header) {
    TReplay& replay = Replay();
    replay.mode = TMode::Recording;
    header.readings.clear();
    header.frames = 0;
    replay.recording = std::move(header);
    replay.writer = TReadingWriter(replay.recording.readings);
    return Wrap(engine);
}

const TRecording& CurrentRecording() { return Replay().recording; }

const TEngineTable* StartPlayback(const TEngineTable* engine, TRecording recording) {
    TReplay& replay = Replay();
    replay.mode = TMode::Playing;
    replay.recording = std::move(recording);
    replay.reader = TReadingReader(replay.recording.readings);
    replay.framesPlayed = 0;
    replay.lastTime = 0;
    return Wrap(engine);
}

TPlayback PlaybackState() {
    const TReplay& replay = Replay();
    TPlayback state;
    state.frames = replay.framesPlayed;
    state.outOfStep = replay.reader.OutOfStep() && !replay.reader.AtEnd();
    state.ended = replay.reader.AtEnd();
    if (state.outOfStep) state.fault = replay.reader.Fault();
    return state;
}
