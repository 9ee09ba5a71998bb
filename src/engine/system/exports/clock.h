// The engine clock: seconds from a monotonic clock and sleeping until a time on it, or, for
// tests, a scripted clock that moves one frame per sleep and then stands still.
#pragma once

#include <string_view>
#include <vector>

double ClockSeconds();

// Returns at once when time has passed.
void SleepUntil(double time);

// The scripted frame clock, COOPWARD_FRAME_CLOCK=N[,N2,...] (read on the clock's first use):
// time starts at FrameClockStart and each SleepUntil moves it on to the time asked, one frame
// at most, for N frames; then it stands still, and says so once on standard error
// ("frame clock: frame N, time stands"). A key or mouse button pressed while it stands is
// taken by the game at that frozen instant and lets the clock run the next count of frames (the
// last count repeats). So the picture, and every press a test makes once the clock stands, lands
// on a known frame whatever the machine's speed. Each sleep still takes up to one real frame,
// so the loop does not spin and the window keeps answering.
constexpr double FrameClockStart = 1000.0;
constexpr double FrameClockStep = 1.0 / 60;

// "150" or "30,200,30": the counts of frames; empty when the text is no such list.
std::vector<int> ParseFrameCounts(std::string_view text);

// Switches to the scripted clock, started afresh (empty counts: back to the real clock).
void UseFrameClock(std::vector<int> counts);

// A key or mouse button went down (the scripted clock watches the window's events for these).
void FrameClockPress();
