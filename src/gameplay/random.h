// The game's random generator: uniform integers, seeded from the clock at start-up; tests seed it
// or queue the values it must return.
#pragma once

#include <cstdint>
#include <vector>

void RandomSeed(uint64_t seed);
// The generator's state: seeded with it, the generator draws what it draws from now on.
uint64_t RandomState();

// A uniformly drawn integer in 0 .. range - 1 (0 when range < 1).
int Random(int range);

// Tests: the next draws return these values (each taken modulo its range) before the generator
// is used again.
void RandomQueue(const std::vector<int>& values);
