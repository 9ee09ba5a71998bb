// The run of equal colours around one egg of the chain.
#pragma once

#include <memory>
#include <vector>

class TEgg;

struct TChainRun {
    int lo, hi;  // indices of the first and the last egg of the run
    int Length() const { return hi - lo + 1; }
};

// Walks from index outwards while the eggs have its colour; a walk stops at an egg of another
// colour and at an egg that is not on the track (GridX < 0), so a run never reaches those.
TChainRun FindRun(const std::vector<std::unique_ptr<TEgg>>& eggs, int index);

// Points for a run of n eggs: n * (n + 2), so 15 for 3, 24 for 4, 35 for 5, 48 for 6.
inline int RunScore(int length) { return length * (length + 2); }
