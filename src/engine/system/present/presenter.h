// How a frame reaches the screen. With a graphics driver, the accelerated renderer draws
// every frame whole and presents it. Without one (OpenGL would draw with the processor:
// Xvfb, remote displays, virtual machines), the compositor draws with SDL's software renderer
// into the window's own pixels and sends the window system only the parts that changed: on
// such machines presenting a whole 800 x 600 window 60 times a second cost a fifth of a core
// before anything was drawn. Either way a frame that draws what the screen already shows is
// neither drawn nor presented.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/system/present/draw_list.h"

enum class TPresentMode { Renderer, Compositor };

// COOPWARD_PRESENT=renderer or compositor when set; else the compositor where the display has
// no graphics driver.
TPresentMode ChoosePresentMode(SDL_Window* window);

class TPresenter {
public:
    TPresenter();

    // The window's pixels were lost or a new renderer came: the next frame is drawn and sent whole.
    void Invalidate() { whole = true; }

    // Draws and shows the recorded frame, unless the screen shows it already. The compositor
    // may change how the frame draws its large stretched pictures (from copies at their size).
    void Show(SDL_Window* window, SDL_Renderer* renderer, TPresentMode mode, TDrawList& frame);

    // The loop holds (no new frame is recorded): draws the last frame shown, unchanged, again
    // when the window's pixels were lost or the still picture's refresh is due, and sends it
    // whole. The frame keeps the copies the compositor gave it, and those copies are kept.
    void ShowAgain(SDL_Window* window, SDL_Renderer* renderer, TPresentMode mode, const TDrawList& frame);

    // The renderer is about to go, and the textures it made with it.
    void ForgetRenderer();

private:
    // Redraws the window's pixels where the frame differs from the one shown and sends the
    // window system those rectangles.
    void Compose(SDL_Window* window, SDL_Renderer* renderer, TDrawList& frame);
    // A copy of a part of a texture at width x height, made once and kept while drawn.
    void DropUnusedCopies();
    SDL_Texture* ExactCopy(SDL_Renderer* renderer, SDL_Texture* texture, uint64_t serial,
                           const SDL_Rect& part, int width, int height);
    void Count(bool drawn);

    // Whether the refresh of a still picture is due now: never while the tests ask for the last
    // frame (COOPWARD_TEST_LAST_FRAME), which must show that every loss was reported and redrawn.
    bool RefreshDue(Uint64 now) const { return refreshMs > 0 && now - lastDrawn >= refreshMs; }

    uint64_t shownSignature = 0;
    bool whole = true;
    Uint64 lastDrawn = 0;  // SDL ticks
    Uint64 refreshMs = 0;
    TDrawList shown;  // compositor: what the window shows
    std::vector<SDL_Rect> sent;

    // Copies of stretched pictures at the size drawn, by the texture's serial (never that of
    // another texture, whatever addresses come back), the part of it and the size.
    struct TCopyKey {
        uint64_t serial;
        int x, y, w, h, width, height;
        bool operator==(const TCopyKey&) const = default;
    };
    struct TCopyKeyHash {
        size_t operator()(const TCopyKey& key) const;
    };
    struct TExactCopy {
        SDL_Texture* copy;
        uint64_t lastUsed;  // frame number
    };
    std::unordered_map<TCopyKey, TExactCopy, TCopyKeyHash> exactCopies;
    SDL_Renderer* copiesRenderer = nullptr;
    uint64_t composed = 0;  // frames drawn by the compositor

    // COOPWARD_PRESENT_STATS: a line a second on standard error, for the benchmarks.
    bool reporting = false;
    Uint64 reportStart = 0;
    int frames = 0, drawnFrames = 0;
    uint64_t pixelsSent = 0, mostSent = 0;  // in all frames, in one
};
