// Small pictures share large textures ("pages"). On software OpenGL (llvmpipe, what most
// machines without a graphics card run) every change of texture between two draws costs about
// 0.1 ms: 300 sprites of 11 different pictures took 39 ms a frame, of one picture 8 ms. Sprites
// cut from one page are drawn without a change, and SDL joins them into one draw call.
//
// A page is as large as what it holds: rooms are reserved first, and the page is made when the
// first of them is needed, packed with every room reserved until then (a scene's pictures are
// all asked for before its first frame). A page of 2048 x 2048 would take 16 MB whatever it
// held, and llvmpipe 50 ms to make.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <vector>

#include "engine/system/basics/sdl_handles.h"

// A number for a texture just made, never given before in this process. Frames are compared
// and copies of pictures kept by it, not by the texture's address: an address may come back for
// a texture made after another is destroyed, and an unchanged address would hide a changed picture.
uint64_t NewTextureSerial();

// Where a picture lies: its texture (a page or its own) and its pixels in it.
struct TTextureArea {
    SDL_Texture* texture = nullptr;
    uint64_t serial = 0;  // the texture's, from NewTextureSerial; 0 with no texture
    SDL_Rect area{0, 0, 0, 0};
    int textureWidth = 0, textureHeight = 0;

    // Texture coordinates of a point of the picture given in fractions of it.
    float U(float fraction) const { return (area.x + fraction * area.w) / textureWidth; }
    float V(float fraction) const { return (area.y + fraction * area.h) / textureHeight; }
};

// The picture (RGBA32) with Padding copies of its edge pixels around it, as a page takes it.
// Safe on any thread.
TSurfacePtr PadForPage(SDL_Surface* picture);

class TAtlasPages {
public:
    static constexpr int LargestSide = 512;  // larger pictures (and their copies) get textures of their own
    static constexpr int Padding = 2;        // pixels around each picture, copies of its edge
    static constexpr int LargestPage = 2048;

    // Room for a picture of width x height (without its padding): in the free part of a page
    // already made, else on the next page to be made. Returns the room's number.
    int Reserve(int width, int height);
    // Where the room's picture goes, making its page first when it has none yet (and the page
    // takes every room waiting for one); no texture when the renderer cannot make it.
    TTextureArea Place(SDL_Renderer* renderer, int room);
    // Copies a picture padded by PadForPage into its placed room.
    bool Fill(int room, SDL_Surface* padded);

    // Every page and room goes (a new renderer).
    void Clear();
    size_t PageCount() const { return pages.size(); }
    SDL_Point PageSize(size_t page) const { return {pages[page].width, pages[page].height}; }

private:
    struct TShelf {
        int top, height, used;
    };
    struct TPage {
        TTexturePtr texture;
        uint64_t serial = 0;
        int width = 0, height = 0;
        std::vector<TShelf> shelves;
        int bottom = 0;  // below the last shelf
    };
    struct TRoom {
        int page = -1;  // none yet
        int x = 0, y = 0;
        int width = 0, height = 0;  // with the padding
    };
    static bool Fit(TPage& page, TRoom& room);
    // Makes the pages for the rooms waiting for one.
    void MakePages(SDL_Renderer* renderer);

    std::vector<TPage> pages;
    std::vector<TRoom> rooms;
    std::vector<int> waiting;  // rooms without a page
};
