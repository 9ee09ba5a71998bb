// The replay table: the reading operations wrapped, the others the engine's own.
#include "replay/replay_table.h"

#include <algorithm>
#include <array>
#include <utility>

namespace {

enum class TMode { Off, Recording, Playing };

struct TReplay {
    TMode mode = TMode::Off;
    bool inTick = false;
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

// Whether this reading is kept, or answered from the recording. Outside a recording, each tick's
// readings are kept until the next tick begins: a game that starts in a tick is recorded from
// that tick's beginning.
bool Writing() { return Replay().inTick && Replay().mode != TMode::Playing; }
bool Reading() { return Replay().inTick && Replay().mode == TMode::Playing; }

template <typename Read>
int64_t IntReading(TReading reading, Read read) {
    TReplay& replay = Replay();
    if (Reading()) return replay.reader.Int(reading).value_or(0);
    const int64_t value = read();
    if (Writing()) replay.writer.Int(reading, value);
    return value;
}

template <typename Read>
float FloatReading(TReading reading, Read read) {
    TReplay& replay = Replay();
    if (Reading()) return replay.reader.Float(reading).value_or(0.0f);
    const float value = read();
    if (Writing()) replay.writer.Float(reading, value);
    return value;
}

template <size_t Count, typename Read>
void IntsReading(TReading reading, int* values, Read read) {
    TReplay& replay = Replay();
    if (Reading()) {
        std::array<int, Count> answer{};
        if (!replay.reader.Ints(reading, answer)) answer.fill(0);
        std::copy(answer.begin(), answer.end(), values);
        return;
    }
    read(values);
    if (Writing()) replay.writer.Ints(reading, std::span<const int>(values, Count));
}

const TEngineTable& Engine() { return *Replay().engine; }

int KeyDown(int code) {
    return static_cast<int>(IntReading(TReading::KeyDown, [&] { return Engine().iKeyDown(code); }));
}
int KeyClick(int code) {
    return static_cast<int>(IntReading(TReading::KeyClick, [&] { return Engine().iKeyClick(code); }));
}
int PadButtonDown(int button) {
    return static_cast<int>(
        IntReading(TReading::PadButtonDown, [&] { return Engine().iPadButtonDown(button); }));
}
int PadButtonClick(int button) {
    return static_cast<int>(
        IntReading(TReading::PadButtonClick, [&] { return Engine().iPadButtonClick(button); }));
}
float PadAxis(int axis) {
    return FloatReading(TReading::PadAxis, [&] { return Engine().iPadAxis(axis); });
}
int PadCount() {
    return static_cast<int>(IntReading(TReading::PadCount, [] { return Engine().iPadCount(); }));
}
float MouseX() {
    return FloatReading(TReading::MouseX, [] { return Engine().iMouseX(); });
}
float MouseY() {
    return FloatReading(TReading::MouseY, [] { return Engine().iMouseY(); });
}
int MouseButtonClick(int button) {
    return static_cast<int>(
        IntReading(TReading::MouseButtonClick, [&] { return Engine().iMouseButtonClick(button); }));
}
double SystemTimer() {
    TReplay& replay = Replay();
    if (Reading()) {
        if (const auto time = replay.reader.Time()) replay.lastTime = *time;
        return replay.lastTime;
    }
    const double time = Engine().iSystemTimer();
    return Writing() ? replay.writer.Time(time) : time;
}
int WindowEvent() {
    return static_cast<int>(IntReading(TReading::WindowEvent, [] { return Engine().iWindowEvent(); }));
}
void WindowFieldRect(int* rect) {
    IntsReading<4>(TReading::WindowFieldRect, rect, [](int* out) { Engine().iWindowFieldRect(out); });
}
void CursorPos(int* xy) {
    IntsReading<2>(TReading::CursorPos, xy, [](int* out) { Engine().iCursorPos(out); });
}
int ExitRequested() {
    return static_cast<int>(IntReading(TReading::ExitRequested, [] { return Engine().iExitRequested(); }));
}
// The engine opens either way: a game played back draws what it plays.
int EngineOpen(int windowed) {
    const int opened = Engine().iEngineOpen(windowed);
    return static_cast<int>(IntReading(TReading::EngineOpen, [&] { return opened; }));
}
int WindowCreate(const char* caption, int width, int height) {
    const int created = Engine().iWindowCreate(caption, width, height);
    return static_cast<int>(IntReading(TReading::WindowCreate, [&] { return created; }));
}

}  // namespace

const TEngineTable* ReplayTable(const TEngineTable* engine) {
    TReplay& replay = Replay();
    replay.mode = TMode::Off;
    replay.inTick = false;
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
    table.iEngineOpen = EngineOpen;
    table.iWindowCreate = WindowCreate;
    return &table;
}

void TickBegins() {
    TReplay& replay = Replay();
    replay.inTick = true;
    if (replay.mode == TMode::Off) {
        replay.recording = TRecording();
        replay.writer = TReadingWriter(replay.recording.readings);
    }
    if (replay.mode == TMode::Playing) {
        if (replay.reader.Frame()) ++replay.framesPlayed;
    } else {
        replay.writer.Mark(TReading::FrameBegin);
        ++replay.recording.frames;
    }
}

void TickEnds() { Replay().inTick = false; }

void StartRecording(TRecording header) {
    TReplay& replay = Replay();
    if (replay.mode != TMode::Off || !replay.inTick) {
        replay.recording = TRecording();
        replay.writer = TReadingWriter(replay.recording.readings);
    }
    replay.mode = TMode::Recording;
    // Inside a tick, the recording begins with the tick's readings so far.
    replay.recording.build = std::move(header.build);
    replay.recording.seed = header.seed;
    replay.recording.settings = std::move(header.settings);
    replay.recording.start = std::move(header.start);
}

bool Recording() { return Replay().mode == TMode::Recording; }

const TRecording& CurrentRecording() { return Replay().recording; }

TRecording FinishRecording() {
    TReplay& replay = Replay();
    if (replay.mode != TMode::Recording) return TRecording();
    replay.mode = TMode::Off;
    TRecording finished = std::move(replay.recording);
    replay.recording = TRecording();
    replay.writer = TReadingWriter(replay.recording.readings);
    // The rest of this tick is no part of the recording, nor of another.
    replay.inTick = false;
    return finished;
}

void StartPlayback(TRecording recording) {
    TReplay& replay = Replay();
    replay.mode = TMode::Playing;
    replay.recording = std::move(recording);
    replay.reader = TReadingReader(replay.recording.readings);
    replay.framesPlayed = 0;
    replay.lastTime = 0;
    // Inside a tick, the playback begins with the next.
    if (replay.inTick) replay.inTick = false;
}

bool Playing() { return Replay().mode == TMode::Playing; }

const TRecording& PlayedRecording() { return Replay().recording; }

void StopPlayback() {
    TReplay& replay = Replay();
    if (replay.mode == TMode::Playing) replay.mode = TMode::Off;
}

TPlayback PlaybackState() {
    const TReplay& replay = Replay();
    TPlayback state;
    state.frames = replay.framesPlayed;
    state.ended = replay.reader.AtEnd();
    state.outOfStep = replay.reader.OutOfStep() && !state.ended;
    if (state.outOfStep) state.fault = replay.reader.Fault();
    return state;
}
