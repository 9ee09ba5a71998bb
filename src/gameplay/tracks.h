// The two egg tracks and what each level draws its eggs from.
#pragma once

#include <vector>

#include "gameplay/grid.h"

// The walls of track 1 (vertical runs) or track 2 (horizontal rows), in their fixed order.
const std::vector<TGridRect>& TrackWalls(int trackKind);

// How many colours the eggs of a level are drawn from: 3 for levels 1-3, up to 9 from 13 on.
int ColorsForLevel(int level);
