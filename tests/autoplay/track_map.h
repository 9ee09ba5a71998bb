// The cells of a track where an egg can be: every place of an egg's corner, reachable from the
// entrance by unit steps, whose 7 x 7 rectangle touches no wall; and how far along the channel
// each one lies.
#pragma once

#include <vector>

class TTrackMap {
public:
    explicit TTrackMap(int trackKind);

    // Unit steps from the entrance (2, 2) along the channel, or -1 off the track's grid.
    int Progress(int gridX, int gridY) const;

private:
    std::vector<int> progress;  // by cell, x fastest
};

// The map of track kind 1 or 2, made once.
const TTrackMap& TrackMap(int trackKind);
