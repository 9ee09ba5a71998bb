// std::chrono's steady clock (never set back, whatever happens to the wall clock), or the tests'
// scripted frame clock.
#include "engine/system/exports/clock.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

namespace {

using TClock = std::chrono::steady_clock;

struct TFrameClock {
    bool on = false;
    std::vector<int> counts;
    size_t phase = 0;
    long long passed = 0;  // frames that moved time
    long long limit = 0;   // frames time may move before it stands
    double now = FrameClockStart;
    bool announced = false;
    TClock::time_point lastWake = TClock::now();
    std::atomic<bool> pressed{false};
    bool watching = false;
};

TFrameClock& FrameClock() {
    static TFrameClock* clock = [] {
        auto* made = new TFrameClock;
        if (const char* text = std::getenv("COOPWARD_FRAME_CLOCK")) {
            std::vector<int> counts = ParseFrameCounts(text);
            if (counts.empty()) {
                std::fprintf(stderr,
                             "COOPWARD_FRAME_CLOCK=%s: expected a count of frames, or several "
                             "separated by commas\n",
                             text);
            }
            made->on = !counts.empty();
            made->counts = std::move(counts);
            made->limit = made->on ? made->counts[0] : 0;
        }
        return made;
    }();
    return *clock;
}

int WatchPresses(void*, SDL_Event* event) {
    if ((event->type == SDL_KEYDOWN && !event->key.repeat) || event->type == SDL_MOUSEBUTTONDOWN)
        FrameClockPress();
    return 1;
}

// Sleeps until one real frame (or seconds, when less) after the last wake.
void SleepOneFrameAtMost(TFrameClock& clock, double seconds) {
    const double real = std::clamp(seconds, 0.0, FrameClockStep);
    std::this_thread::sleep_until(
        clock.lastWake + std::chrono::duration_cast<TClock::duration>(std::chrono::duration<double>(real)));
    clock.lastWake = TClock::now();
}

void ScriptedSleepUntil(TFrameClock& clock, double time) {
    // The window's events arrive once video is up; its presses are watched from then on.
    if (!clock.watching && SDL_WasInit(SDL_INIT_VIDEO)) {
        SDL_AddEventWatch(WatchPresses, nullptr);
        clock.watching = true;
    }
    if (time <= clock.now) return;
    const bool pressed = clock.pressed.exchange(false);  // a press while time moves is only a press
    if (clock.passed >= clock.limit) {
        if (!pressed) {
            if (!clock.announced) {
                // Once the frame drawn at the frozen time has been shown: a test may take it now.
                std::fprintf(stderr, "frame clock: frame %lld, time stands\n", clock.passed);
                clock.announced = true;
            }
            SleepOneFrameAtMost(clock, FrameClockStep);
            return;
        }
        clock.phase = std::min(clock.phase + 1, clock.counts.size() - 1);
        clock.limit += clock.counts[clock.phase];
        clock.announced = false;
        if (clock.passed >= clock.limit) return;  // a count of none
    }
    // The loop's next frame may lie further ahead (it kept counting while time stood): one frame.
    const double next = std::min(time, clock.now + FrameClockStep);
    SleepOneFrameAtMost(clock, next - clock.now);
    clock.now = next;
    ++clock.passed;
}

}  // namespace

std::vector<int> ParseFrameCounts(std::string_view text) {
    std::vector<int> counts;
    size_t start = 0;
    while (true) {
        const size_t end = std::min(text.find(',', start), text.size());
        const std::string_view part = text.substr(start, end - start);
        if (part.empty() || part.size() > 9 ||
            !std::all_of(part.begin(), part.end(), [](char c) { return c >= '0' && c <= '9'; }))
            return {};
        int count = 0;
        for (char c : part) count = count * 10 + (c - '0');
        counts.push_back(count);
        if (end == text.size()) return counts;
        start = end + 1;
    }
}

void UseFrameClock(std::vector<int> counts) {
    TFrameClock& clock = FrameClock();
    clock.on = !counts.empty();
    clock.limit = clock.on ? counts[0] : 0;
    clock.counts = std::move(counts);
    clock.phase = 0;
    clock.passed = 0;
    clock.now = FrameClockStart;
    clock.announced = false;
    clock.lastWake = TClock::now();
    clock.pressed = false;
}

void FrameClockPress() { FrameClock().pressed = true; }

double ClockSeconds() {
    const TFrameClock& clock = FrameClock();
    if (clock.on) return clock.now;
    return std::chrono::duration<double>(TClock::now().time_since_epoch()).count();
}

void SleepUntil(double time) {
    TFrameClock& clock = FrameClock();
    if (clock.on) {
        ScriptedSleepUntil(clock, time);
        return;
    }
    const auto until =
        TClock::time_point(std::chrono::duration_cast<TClock::duration>(std::chrono::duration<double>(time)));
    std::this_thread::sleep_until(until);
}
