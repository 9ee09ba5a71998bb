// A 2 x 2 box filter on RGBA pixels, read two rows at a time so that a picture in another
// format is never converted whole first (a 1600 x 1200 background: 7 MB less at a time).
#include "engine/system/pictures/picture_shrink.h"

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

// One output pixel from the 2 x 2 block whose rows start at above and below.
void AverageBlock(const uint8_t* above, const uint8_t* below, uint8_t* out) {
    const uint8_t* block[4] = {above, above + 4, below, below + 4};
    if (above[3] == above[7] && above[3] == below[3] && above[3] == below[7]) {
        // Four equal alphas weigh the colours equally: the weighted mean below reduces to this
        // plain one exactly, and an opaque picture never divides.
        for (int c = 0; c < 4; ++c) {
            out[c] = static_cast<uint8_t>((above[c] + above[4 + c] + below[c] + below[4 + c] + 2) / 4);
        }
        return;
    }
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

void HalveRows(const uint8_t* above, const uint8_t* below, uint8_t* out, int width) {
    for (int x = 0; x < width; ++x, out += 4) AverageBlock(above + 8 * x, below + 8 * x, out);
}

// Surfaces whose pixels say all: no palette, no run-length encoding, no colour key (which
// converting the whole surface turns into transparent pixels).
bool ConvertibleByRows(SDL_Surface* picture) {
    return !SDL_ISPIXELFORMAT_INDEXED(picture->format->format) && !SDL_MUSTLOCK(picture) &&
           !SDL_HasColorKey(picture);
}

}  // namespace

TSurfacePtr HalvePicture(SDL_Surface* picture) {
    if (!picture || picture->w < 2 || picture->h < 2) return nullptr;
    TSurfacePtr converted;
    if (!ConvertibleByRows(picture)) {
        converted.reset(SDL_ConvertSurfaceFormat(picture, SDL_PIXELFORMAT_RGBA32, 0));
        if (!converted || SDL_MUSTLOCK(converted.get())) return nullptr;
        picture = converted.get();
    }
    const int width = picture->w / 2, height = picture->h / 2;
    TSurfacePtr half(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32));
    if (!half) return nullptr;
    const bool direct = picture->format->format == SDL_PIXELFORMAT_RGBA32;
    const int rowBytes = picture->w * 4;
    std::vector<uint8_t> rows(direct ? 0 : static_cast<size_t>(rowBytes) * 2);
    for (int y = 0; y < height; ++y) {
        const uint8_t* above = static_cast<const uint8_t*>(picture->pixels) + (2 * y) * picture->pitch;
        const uint8_t* below = above + picture->pitch;
        if (!direct) {
            if (SDL_ConvertPixels(picture->w, 2, picture->format->format, above, picture->pitch,
                                  SDL_PIXELFORMAT_RGBA32, rows.data(), rowBytes) != 0)
                return nullptr;
            above = rows.data();
            below = above + rowBytes;
        }
        HalveRows(above, below, static_cast<uint8_t*>(half->pixels) + y * half->pitch, width);
    }
    return half;
}
