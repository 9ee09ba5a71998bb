// Making, keeping and letting go of the copies of pictures at the size they are drawn.
#include "engine/system/pictures/resized_copies.h"

#include <functional>

size_t TResizedCopies::TKeyHash::operator()(const TKey& key) const {
    size_t hash = std::hash<uint64_t>()(key.serial);
    for (int value : {key.x, key.y, key.w, key.h, key.width, key.height})
        hash = hash * 1000003u ^ static_cast<size_t>(value);
    return hash;
}

SDL_Texture* TResizedCopies::Get(SDL_Renderer* renderer, SDL_Texture* texture, uint64_t serial,
                                 const SDL_Rect& part, int width, int height) {
    if (!renderer || !texture) return nullptr;
    if (madeBy != renderer) {
        copies.clear();  // the old renderer took its textures with it
        madeBy = renderer;
    }
    const TKey key{serial, part.x, part.y, part.w, part.h, width, height};
    if (auto kept = copies.find(key); kept != copies.end()) {
        kept->second.lastUsed = frame;
        return kept->second.texture;
    }
    SDL_Texture* copy =
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width, height);
    if (!copy) return nullptr;
    SDL_BlendMode blend = SDL_BLENDMODE_NONE;
    SDL_GetTextureBlendMode(texture, &blend);
    // The stretch copies the picture's pixels, alpha and all, as drawing it stretched does
    // before it blends them.
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
    SDL_Texture* const target = SDL_GetRenderTarget(renderer);
    SDL_SetRenderTarget(renderer, copy);
    SDL_RenderCopy(renderer, texture, &part, nullptr);
    SDL_SetRenderTarget(renderer, target);
    SDL_SetTextureBlendMode(texture, blend);
    SDL_SetTextureBlendMode(copy, blend);
    SDL_SetTextureScaleMode(copy, SDL_ScaleModeNearest);
    copies.emplace(key, TCopy{copy, frame});
    return copy;
}

void TResizedCopies::NextFrame() {
    ++frame;
    if (frame % KeptFrames != 0) return;
    std::erase_if(copies, [this](const auto& entry) {
        if (frame - entry.second.lastUsed < KeptFrames) return false;
        SDL_DestroyTexture(entry.second.texture);
        return true;
    });
}

void TResizedCopies::Clear() {
    for (const auto& [key, copy] : copies) SDL_DestroyTexture(copy.texture);
    copies.clear();
    madeBy = nullptr;
}
