// A breadth-first walk over the free cells of a track, from its entrance.
#include "track_map.h"

#include <cstddef>
#include <deque>
#include <utility>

#include "gameplay/grid.h"
#include "gameplay/tracks.h"

namespace {

// An egg past this grid x has gone into the snake; none stays there.
constexpr int LastGridX = 165;
// Below every track's lowest wall.
constexpr int LastGridY = 250;
constexpr int Width = LastGridX + 1;

bool Free(int x, int y, const std::vector<TGridRect>& walls) {
    const TGridRect egg{x, y, x + 7, y + 7};
    for (const TGridRect& wall : walls) {
        if (RectsTouch(egg, wall)) return false;
    }
    return true;
}

}  // namespace

TTrackMap::TTrackMap(int trackKind) : progress(static_cast<size_t>(Width * (LastGridY + 1)), -1) {
    const std::vector<TGridRect>& walls = TrackWalls(trackKind);
    std::deque<std::pair<int, int>> open{{2, 2}};
    progress[2 * Width + 2] = 0;
    const int steps[4][2] = {{0, -1}, {1, 0}, {0, 1}, {-1, 0}};
    while (!open.empty()) {
        const auto [x, y] = open.front();
        open.pop_front();
        for (const auto& step : steps) {
            const int nx = x + step[0], ny = y + step[1];
            if (nx < 0 || nx > LastGridX || ny < 0 || ny > LastGridY) continue;
            int& cell = progress[static_cast<size_t>(ny * Width + nx)];
            if (cell >= 0 || !Free(nx, ny, walls)) continue;
            cell = progress[static_cast<size_t>(y * Width + x)] + 1;
            open.emplace_back(nx, ny);
        }
    }
}

int TTrackMap::Progress(int gridX, int gridY) const {
    if (gridX < 0 || gridX > LastGridX || gridY < 0 || gridY > LastGridY) return -1;
    return progress[static_cast<size_t>(gridY * Width + gridX)];
}

const TTrackMap& TrackMap(int trackKind) {
    static const TTrackMap track1(1), track2(2);
    return trackKind == 2 ? track2 : track1;
}
