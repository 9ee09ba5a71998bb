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
#include <vector>

#include "engine/system/pictures/resized_copies.h"
#include "engine/system/present/draw_list.h"

enum class TPresentMode { Renderer, Compositor };

// COOPWARD_PRESENT=renderer or compositor when set; else the compositor where the display has
// no graphics driver.
TPresentMode ChoosePresentMode(SDL_Window* window);

class TPresenter {
public:
    TPresenter();

    // Makes the window's renderer and with it the choice of how frames reach the screen: with a
    // graphics driver the first accelerated renderer (OpenGL where there is one); else, or when
    // none can be made, SDL's software renderer for the compositor. Null when no renderer can be
    // made (SDL's error says why). The caller destroys it, after ForgetRenderer.
    SDL_Renderer* MakeRenderer(SDL_Window* window);
    // The way chosen with the last renderer made.
    TPresentMode Mode() const { return mode; }

    // The window's pixels were lost or a new renderer came: the next frame is drawn and sent whole.
    void Invalidate() { whole = true; }

    // Draws and shows the recorded frame, unless the screen shows it already. The compositor
    // draws the frame's large stretched pictures from copies at their size, kept in copies.
    void Show(SDL_Window* window, SDL_Renderer* renderer, TDrawList& frame, TResizedCopies& copies);

    // The loop holds (no new frame is recorded): draws the last frame shown, unchanged, again
    // when the window's pixels were lost or the still picture's refresh is due, and sends it
    // whole. The frame keeps the copies the compositor gave it, and those copies are kept: no
    // frame of the compositor's passes, so none of them counts as unused.
    void ShowAgain(SDL_Window* window, SDL_Renderer* renderer, const TDrawList& frame);

    // The renderer is about to go.
    void ForgetRenderer() { whole = true; }

private:
    // Redraws the window's pixels where the frame differs from the one shown and sends the
    // window system those rectangles.
    void Compose(SDL_Window* window, SDL_Renderer* renderer, TDrawList& frame, TResizedCopies& copies);
    void Count(bool drawn);

    // Whether the refresh of a still picture is due now: never while the tests ask for the last
    // frame (COOPWARD_TEST_LAST_FRAME), which must show that every loss was reported and redrawn.
    bool RefreshDue(Uint64 now) const { return refreshMs > 0 && now - lastDrawn >= refreshMs; }

    TPresentMode mode = TPresentMode::Renderer;
    uint64_t shownSignature = 0;
    bool whole = true;
    Uint64 lastDrawn = 0;  // SDL ticks
    Uint64 refreshMs = 0;
    TDrawList shown;  // compositor: what the window shows
    std::vector<SDL_Rect> sent;

    // COOPWARD_PRESENT_STATS: a line a second on standard error, for the benchmarks.
    bool reporting = false;
    Uint64 reportStart = 0;
    int frames = 0, drawnFrames = 0;
    uint64_t pixelsSent = 0, mostSent = 0;  // in all frames, in one
};
