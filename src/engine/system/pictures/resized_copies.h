// Copies of parts of textures at the size they are drawn, made by the renderer. The compositor
// draws a large stretched picture from such a copy pixel for pixel: a stretched full-screen
// background redrawn in parts would otherwise have to be redrawn whole in every frame. Copies
// are known by the texture's serial (never its address, which SDL may give again to another
// texture), the part of it copied and the size; the texture cache owns them beside the levels
// it halves, and lets them go with the renderer that made them.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <unordered_map>

class TResizedCopies {
public:
    // A copy not drawn for this many frames goes: the window changed size, or the picture left.
    static constexpr uint64_t KeptFrames = 180;

    // The copy of part of texture at width x height, made on renderer when first asked for; null
    // when it cannot be made (the picture is then drawn stretched).
    SDL_Texture* Get(SDL_Renderer* renderer, SDL_Texture* texture, uint64_t serial, const SDL_Rect& part,
                     int width, int height);
    // One more frame drawn: copies not asked for during the last KeptFrames frames go.
    void NextFrame();
    // Destroys every copy, before their renderer goes.
    void Clear();
    size_t Count() const { return copies.size(); }

private:
    struct TKey {
        uint64_t serial;
        int x, y, w, h, width, height;
        bool operator==(const TKey&) const = default;
    };
    struct TKeyHash {
        size_t operator()(const TKey& key) const;
    };
    struct TCopy {
        SDL_Texture* texture;
        uint64_t lastUsed;  // frame number
    };
    std::unordered_map<TKey, TCopy, TKeyHash> copies;
    SDL_Renderer* madeBy = nullptr;
    uint64_t frame = 0;
};
