// Small pictures share large textures ("pages"). On software OpenGL (llvmpipe, what most
// machines without a graphics card run) every change of texture between two draws costs about
// 0.1 ms: 300 sprites of 11 different pictures took 39 ms a frame, of one picture 8 ms. Sprites
// cut from one page are drawn without a change, and SDL joins them into one draw call.
#pragma once

#include <SDL.h>

#include <vector>

#include "engine/system/sdl_handles.h"

// Where a picture lies: its texture (a page or its own) and its pixels in it.
struct TTextureArea {
    SDL_Texture* texture = nullptr;
    SDL_Rect area{0, 0, 0, 0};
    int textureWidth = 0, textureHeight = 0;

    // Texture coordinates of a point of the picture given in fractions of it.
    float U(float fraction) const { return (area.x + fraction * area.w) / textureWidth; }
    float V(float fraction) const { return (area.y + fraction * area.h) / textureHeight; }
};

class TAtlasPages {
public:
    static constexpr int LargestSide = 512;  // larger pictures get textures of their own
    static constexpr int Padding = 2;        // pixels around each picture, copies of its edge

    // A page of 2048 x 2048 takes llvmpipe 50 ms to make, one of 1024 x 1024 20 ms; the game's
    // small pictures fill about three quarters of the larger.
    explicit TAtlasPages(int side) : pageSize(side) {}
    int PageSize() const { return pageSize; }

    // Copies an RGBA32 picture into a page with room for it (a new page when none has),
    // returning where it went; no texture when the renderer cannot make a page.
    TTextureArea Place(SDL_Renderer* renderer, SDL_Surface* picture);

    // Every page goes (a new renderer).
    void Clear() { pages.clear(); }
    size_t PageCount() const { return pages.size(); }

private:
    struct TShelf {
        int top, height, used;
    };
    struct TPage {
        TTexturePtr texture;
        std::vector<TShelf> shelves;
        int bottom = 0;  // below the last shelf
    };
    bool Reserve(TPage& page, int width, int height, SDL_Point& corner);

    int pageSize;
    std::vector<TPage> pages;
};
