// A decoded picture in memory: rows top to bottom, each pixel R, G, B, A.
#pragma once

#include <cstdint>
#include <vector>

struct TImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
};
