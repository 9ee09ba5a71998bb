// A 2 x 2 box filter on RGBA pixels.
#include "engine/system/picture_shrink.h"

#include <cstdint>

// Odd sides lose their last column or row, so 5 x 3 gives 2 x 1. Pictures under 2 pixels on a side
// give null.
TSurfacePtr HalvePicture(SDL_Surface* picture) {
    TSurfacePtr source(SDL_ConvertSurfaceFormat(picture, SDL_PIXELFORMAT_RGBA32, 0));
    if (!source || source->w < 2 || source->h < 2) return nullptr;
    const int width = source->w / 2, height = source->h / 2;
    TSurfacePtr half(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32));
    if (!half) return nullptr;
    for (int y = 0; y < height; ++y) {
        const auto* above = static_cast<const uint8_t*>(source->pixels) + (2 * y) * source->pitch;
        const uint8_t* below = above + source->pitch;
        auto* out = static_cast<uint8_t*>(half->pixels) + y * half->pitch;
        for (int x = 0; x < width; ++x, out += 4) {
            const uint8_t* block[4] = {above + 8 * x, above + 8 * x + 4, below + 8 * x, below + 8 * x + 4};
            // Colour is averaged with alpha as weight, so fully clear texels lend none of their
            // colour. Two opaque red texels and two clear black ones give red at alpha (510 + 2) /
            // 4 = 128. Only when all four are clear is the plain average used.
            uint32_t alpha = 0, weighted[3] = {0, 0, 0}, plain[3] = {0, 0, 0};
            for (const uint8_t* texel : block) {
                alpha += texel[3];
                for (int c = 0; c < 3; ++c) {
                    weighted[c] += texel[c] * texel[3];
                    plain[c] += texel[c];
                }
            }
            for (int c = 0; c < 3; ++c) {
                out[c] = static_cast<uint8_t>(alpha ? (weighted[c] + alpha / 2) / alpha : (plain[c] + 2) / 4);
            }
            out[3] = static_cast<uint8_t>((alpha + 2) / 4);
        }
    }
    return half;
}
