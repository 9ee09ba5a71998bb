// The engine clock: seconds from a monotonic clock, and sleeping until a time on it.
#pragma once

double ClockSeconds();

// Returns at once when time has passed.
void SleepUntil(double time);
