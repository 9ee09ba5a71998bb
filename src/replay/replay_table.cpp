// The replay table: the reading operations wrapped, the others the engine's own.
#include "replay/replay_table.h"

#include "engine/pad_codes.h"

#include <algorithm>
#include <array>
#include <deque>
#include <utility>

namespace {

enum class TMode { Off, Recording, Playing };

struct TReplay {
    TMode mode = TMode::Off;
    bool inTick = false;
    bool quietTick = false;        // the rest of the tick reads no input
    bool holding = false;          // a played restart: nothing is read until the game is loaded again
    bool interrupted = false;      // the player did something at this tick's beginning
    std::deque<int> windowEvents;  // the window's events while playing, for afterwards
    double lastInput = 0;          // engine clock
    float lastMouse[2] = {-1, -1};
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

// Input readings in a tick whose playback the player ended read nothing.
bool Quiet() { return Replay().quietTick || Replay().holding; }

// Whether this reading is kept, or answered from the recording. Outside a recording, each tick's
// readings are kept until the next tick begins: a game that starts in a tick is recorded from
// that tick's beginning.
bool Writing() { return Replay().inTick && Replay().mode != TMode::Playing; }
bool Reading() { return Replay().inTick && Replay().mode == TMode::Playing && !Replay().holding; }

template <typename Read>
int64_t IntReading(TReading reading, Read read) {
    TReplay& replay = Replay();
    if (Reading()) return replay.reader.Int(reading).value_or(0);
    if (Quiet() && reading != TReading::EngineOpen && reading != TReading::WindowCreate) return 0;
    const int64_t value = read();
    if (Writing()) replay.writer.Int(reading, value);
    return value;
}

template <typename Read>
float FloatReading(TReading reading, Read read) {
    TReplay& replay = Replay();
    if (Reading()) return replay.reader.Float(reading).value_or(0.0f);
    if (Quiet() && (reading == TReading::PadAxis || replay.holding)) return 0.0f;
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
    if (replay.holding) {
        std::fill(values, values + Count, 0);
        return;
    }
    read(values);
    if (Writing()) replay.writer.Ints(reading, std::span<const int>(values, Count));
}

const TEngineTable& Engine() { return *Replay().engine; }

int KeyDown(int code) {
    return static_cast<int>(IntReading(TReading::KeyHeld, [&] { return Engine().iKeyDown(code); }));
}
int KeyClick(int code) {
    return static_cast<int>(IntReading(TReading::KeyClicked, [&] { return Engine().iKeyClick(code); }));
}
int PadButtonDown(int button) {
    return static_cast<int>(
        IntReading(TReading::PadButtonHeld, [&] { return Engine().iPadButtonDown(button); }));
}
int PadButtonClick(int button) {
    return static_cast<int>(
        IntReading(TReading::PadButtonClicked, [&] { return Engine().iPadButtonClick(button); }));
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
        IntReading(TReading::MouseClicked, [&] { return Engine().iMouseButtonClick(button); }));
}
double SystemTimer() {
    TReplay& replay = Replay();
    if (Reading()) {
        if (const auto time = replay.reader.Time()) replay.lastTime = *time;
        return replay.lastTime;
    }
    if (replay.holding) return replay.lastTime;
    const double time = Engine().iSystemTimer();
    return Writing() ? replay.writer.Time(time) : time;
}
int WindowEvent() {
    TReplay& replay = Replay();
    if (!Reading() && !replay.holding && !replay.windowEvents.empty()) {
        const int kept = replay.windowEvents.front();
        replay.windowEvents.pop_front();
        return kept;
    }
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

namespace {

// Whether the player pressed a key or a button or clicked in the frame the engine just began, or
// moved the pointer since the frame before.
bool PlayerActs(TReplay& replay) {
    const TEngineTable& engine = *replay.engine;
    bool acted = false;
    for (int code = 1; code < 256 && !acted; ++code) acted = engine.iKeyClick(code) != 0;
    for (int button = 0; button < 3 && !acted; ++button) acted = engine.iMouseButtonClick(button) != 0;
    for (int button = 0; button < PadButtonCount && !acted; ++button)
        acted = engine.iPadButtonClick(button) != 0;
    const float mouse[2] = {engine.iMouseX(), engine.iMouseY()};
    if (replay.mode != TMode::Playing)
        acted = acted || mouse[0] != replay.lastMouse[0] || mouse[1] != replay.lastMouse[1];
    replay.lastMouse[0] = mouse[0];
    replay.lastMouse[1] = mouse[1];
    return acted;
}

void FrameBegin() {
    TReplay& replay = Replay();
    replay.engine->iFrameBegin();
    if (!PlayerActs(replay)) return;
    if (replay.mode == TMode::Playing) replay.interrupted = true;
    replay.lastInput = replay.engine->iSystemTimer();
}

}  // namespace

const TEngineTable* ReplayTable(const TEngineTable* engine) {
    TReplay& replay = Replay();
    replay.mode = TMode::Off;
    replay.inTick = false;
    replay.quietTick = false;
    replay.holding = false;
    replay.interrupted = false;
    replay.windowEvents.clear();
    replay.lastInput = 0;
    replay.engine = engine;
    if (!engine) return nullptr;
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
    table.iFrameBegin = FrameBegin;
    return &table;
}

void TickBegins() {
    TReplay& replay = Replay();
    replay.inTick = true;
    replay.quietTick = false;
    // Without the replay table in place (a test's own engine) there is nothing to look at.
    if (!replay.engine) return;
    if (replay.lastInput == 0) replay.lastInput = replay.engine->iSystemTimer();
    if (replay.mode == TMode::Playing) {
        // The window's own events would be lost: they are kept for when the playback stops.
        for (int event = replay.engine->iWindowEvent(); event != weNone;
             event = replay.engine->iWindowEvent()) {
            replay.windowEvents.push_back(event);
            replay.interrupted = true;
        }
    }
    if (replay.mode == TMode::Off) {
        // The buffer keeps its memory from tick to tick: the frame loop allocates nothing here.
        replay.recording.readings.clear();
        replay.recording.frames = 0;
        replay.writer = TReadingWriter(replay.recording.readings);
    }
    if (replay.mode == TMode::Playing) {
        if (replay.reader.Frame()) ++replay.framesPlayed;
    } else {
        replay.writer.Mark(TReading::FrameBegin);
        ++replay.recording.frames;
    }
}

void TickEnds() {
    Replay().inTick = false;
    Replay().quietTick = false;
}

bool PlayerInterrupts() { return Replay().interrupted; }

double SecondsWithoutInput() {
    const TReplay& replay = Replay();
    return replay.lastInput == 0 || !replay.engine ? 0 : replay.engine->iSystemTimer() - replay.lastInput;
}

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

void ContinueRecording(TRecording recorded, const TRestartMark& mark) {
    TReplay& replay = Replay();
    replay.mode = TMode::Recording;
    replay.recording = std::move(recorded);
    replay.writer = TReadingWriter(replay.recording.readings);
    replay.writer.Restart(mark);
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
    replay.interrupted = false;
    replay.holding = false;
    // Inside a tick, the playback begins with the next.
    if (replay.inTick) replay.inTick = false;
}

bool Playing() { return Replay().mode == TMode::Playing; }

const TRecording& PlayedRecording() { return Replay().recording; }

void StopPlayback() {
    TReplay& replay = Replay();
    if (replay.mode != TMode::Playing) return;
    replay.mode = TMode::Off;
    replay.holding = false;
    replay.quietTick = replay.inTick;
    if (replay.engine) replay.lastInput = replay.engine->iSystemTimer();
}

std::optional<TRestartMark> PlayRestart() {
    TReplay& replay = Replay();
    if (!Reading()) return std::nullopt;
    auto mark = replay.reader.Restart();
    replay.holding = mark.has_value();
    return mark;
}

void GoOnAfterRestart() { Replay().holding = false; }

TPlayback PlaybackState() {
    const TReplay& replay = Replay();
    TPlayback state;
    state.frames = replay.framesPlayed;
    state.ended = replay.reader.AtEnd();
    state.outOfStep = replay.reader.OutOfStep() && !state.ended;
    if (state.outOfStep) state.fault = replay.reader.Fault();
    return state;
}
