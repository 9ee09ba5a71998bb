// Shelf packing: pictures of about the same height share a row; each picture is surrounded by
// copies of its edge pixels so that filtering at its border never reads a neighbour.
#include "engine/system/atlas_pages.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace {

// A shelf taller than this times the picture wastes too much of itself on it.
constexpr float LoosestFit = 1.3f;

// The picture with Padding copies of its edge pixels around it.
TSurfacePtr Padded(SDL_Surface* picture) {
    const int pad = TAtlasPages::Padding;
    TSurfacePtr out(SDL_CreateRGBSurfaceWithFormat(0, picture->w + 2 * pad, picture->h + 2 * pad, 32,
                                                   SDL_PIXELFORMAT_RGBA32));
    if (!out) return nullptr;
    for (int y = 0; y < out->h; ++y) {
        const int sourceY = std::min(std::max(y - pad, 0), picture->h - 1);
        const auto* source = static_cast<const uint32_t*>(picture->pixels) + sourceY * (picture->pitch / 4);
        auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(out->pixels) + y * out->pitch);
        for (int x = 0; x < pad; ++x) {
            row[x] = source[0];
            row[out->w - 1 - x] = source[picture->w - 1];
        }
        std::memcpy(row + pad, source, static_cast<size_t>(picture->w) * 4);
    }
    return out;
}

}  // namespace

bool TAtlasPages::Reserve(TPage& page, int width, int height, SDL_Point& corner) {
    for (TShelf& shelf : page.shelves) {
        if (height <= shelf.height && shelf.height <= height * LoosestFit + 1 &&
            shelf.used + width <= pageSize) {
            corner = {shelf.used, shelf.top};
            shelf.used += width;
            return true;
        }
    }
    if (page.bottom + height > pageSize) return false;
    page.shelves.push_back({page.bottom, height, width});
    corner = {0, page.bottom};
    page.bottom += height;
    return true;
}

TTextureArea TAtlasPages::Place(SDL_Renderer* renderer, SDL_Surface* picture) {
    TSurfacePtr padded = Padded(picture);
    if (!padded || padded->w > pageSize || padded->h > pageSize) return {};
    SDL_Point corner{0, 0};
    TPage* page = nullptr;
    for (TPage& candidate : pages) {
        if (Reserve(candidate, padded->w, padded->h, corner)) {
            page = &candidate;
            break;
        }
    }
    if (!page) {
        TTexturePtr texture(SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                              pageSize, pageSize));
        if (!texture) return {};
        SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(texture.get(), SDL_ScaleModeLinear);
        pages.push_back({std::move(texture), {}, 0});
        page = &pages.back();
        Reserve(*page, padded->w, padded->h, corner);
    }
    const SDL_Rect target{corner.x, corner.y, padded->w, padded->h};
    SDL_UpdateTexture(page->texture.get(), &target, padded->pixels, padded->pitch);
    return {page->texture.get(),
            {corner.x + Padding, corner.y + Padding, picture->w, picture->h},
            pageSize,
            pageSize};
}
