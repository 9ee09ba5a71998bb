// The egg track's grid: tenths of a world unit, y growing downwards.
#pragma once

#include <cstdint>

struct TGridRect {
    int32_t Left, Top, Right, Bottom;
};

// True when a corner coordinate pair of one rectangle lies inside the other (bounds inclusive),
// tested both ways round. Rectangles that only cross without a corner inside do not touch;
// with the track walls and 7 x 7 eggs that never happens.
inline bool RectsTouch(const TGridRect& a, const TGridRect& b) {
    auto inside = [](const TGridRect& outer, const TGridRect& inner) {
        bool x = (inner.Left >= outer.Left && inner.Left <= outer.Right) ||
                 (inner.Right >= outer.Left && inner.Right <= outer.Right);
        bool y = (inner.Top >= outer.Top && inner.Top <= outer.Bottom) ||
                 (inner.Bottom >= outer.Top && inner.Bottom <= outer.Bottom);
        return x && y;
    };
    return inside(a, b) || inside(b, a);
}
