// Wall tables and the colour count per level.
#include "gameplay/tracks.h"

#include "gameplay/track_walls.inc"

const std::vector<TGridRect>& TrackWalls(int trackKind) {
    // Each table is built once, on its first call. Any kind other than 2 gets the walls of track
    // 1.
    static const std::vector<TGridRect> track1 = {COOPWARD_TRACK1_WALLS};
    static const std::vector<TGridRect> track2 = {COOPWARD_TRACK2_WALLS};
    return trackKind == 2 ? track2 : track1;
}

int ColorsForLevel(int level) {
    // Levels 0 and below also get 3 colours.
    if (level <= 3) return 3;
    if (level <= 6) return 4;
    if (level <= 8) return 5;
    if (level == 9) return 6;
    if (level == 10) return 7;
    if (level <= 12) return 8;
    return 9;
}
