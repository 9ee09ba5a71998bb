// Choosing how frames are presented, skipping unchanged frames, and finding what changed.
#include "engine/system/presenter.h"

#include <SDL_syswm.h>

#include <cstdio>
#include <string>

#include "platform/graphics_driver.h"

namespace {

// Gives the X11 display of the window only when SDL was built with X11 and the window really is on
// X11; it gives nullptr for a null window, a failed query or another subsystem such as Wayland.
// SDL_VERSION must fill info.version before SDL_GetWindowWMInfo reads it.
void* X11Display([[maybe_unused]] SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (window && SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11)
        return info.info.x11.display;
#endif
    return nullptr;
}

}  // namespace

TPresentMode ChoosePresentMode(SDL_Window* window) {
    // A COOPWARD_PRESENT that names a mode decides outright; any other value is reported on stderr
    // and detection decides as if it were unset.
    if (const char* asked = SDL_getenv("COOPWARD_PRESENT")) {
        const std::string name = asked;
        if (name == "renderer") return TPresentMode::Renderer;
        if (name == "compositor") return TPresentMode::Compositor;
        std::fprintf(stderr, "COOPWARD_PRESENT=%s: expected renderer or compositor\n", asked);
    }
    return Platform::DisplayHasGraphicsDriver(X11Display(window)) ? TPresentMode::Renderer
                                                                  : TPresentMode::Compositor;
}

const char* PresentModeName(TPresentMode mode) {
    return mode == TPresentMode::Renderer ? "renderer" : "compositor";
}

// Only the variable's presence counts; any value, even an empty one, turns the per-second report
// on.
TPresenter::TPresenter() { reporting = SDL_getenv("COOPWARD_PRESENT_STATS") != nullptr; }

void TPresenter::Show(SDL_Window* window, SDL_Renderer* renderer, TPresentMode mode, const TDrawList& frame) {
    const uint64_t signature = frame.Signature();
    // A frame whose signature matches the one last shown is neither drawn nor presented; setting
    // whole forces the next frame through once.
    const bool changed = whole || signature != shownSignature;
    if (changed) {
        if (mode == TPresentMode::Renderer) {
            frame.Replay(renderer);
            SDL_RenderPresent(renderer);
        } else {
            Compose(window, renderer, frame);
        }
        // The signature is stored only when a frame was drawn, so a skipped frame keeps being
        // compared with the last one shown.
        shownSignature = signature;
        whole = false;
    }
    // Every call is counted, drawn or not, so the report shows how many frames were skipped.
    if (reporting) Count(changed);
}

// Draws into the window's own surface. A whole frame, or one whose output size no longer matches
// the surface (after a resize), is replayed in full and the full surface sent; otherwise only the
// areas that differ from shown are replayed, each clipped to its area.
void TPresenter::Compose(SDL_Window* window, SDL_Renderer* renderer, const TDrawList& frame) {
    SDL_Surface* surface = SDL_GetWindowSurface(window);
    if (!surface) return;
    sent.clear();
    if (whole || surface->w != frame.OutputWidth() || surface->h != frame.OutputHeight()) {
        frame.Replay(renderer);
        sent.push_back({0, 0, surface->w, surface->h});
    } else {
        sent = frame.ChangedAreas(shown);
        for (const SDL_Rect& area : sent) frame.Replay(renderer, area);
    }
    // The renderer's queued drawing must reach the surface before its rectangles are copied to the
    // window.
    SDL_RenderFlush(renderer);
    if (!sent.empty()) SDL_UpdateWindowSurfaceRects(window, sent.data(), static_cast<int>(sent.size()));
    // Counted by area: one full 640 x 480 update adds 307 200.
    for (const SDL_Rect& rect : sent) pixelsSent += static_cast<uint64_t>(rect.w) * rect.h;
    // shown keeps this frame as the basis of the next ChangedAreas.
    shown.CopyFrom(frame);
}

// Sums over periods of at least 1000 ms: for example 60 calls in one second, 12 of them drawn,
// print "60 frames, 12 drawn" and start a new period.
void TPresenter::Count(bool drawn) {
    const Uint64 now = SDL_GetTicks64();
    // Both counters are zero only on the first call and right after a report, so that call starts
    // the period.
    if (frames == 0 && drawnFrames == 0) reportStart = now;
    ++frames;
    if (drawn) ++drawnFrames;
    if (now - reportStart < 1000) return;
    std::fprintf(stderr, "present: %d frames, %d drawn, %llu pixels sent in %llu ms\n", frames, drawnFrames,
                 static_cast<unsigned long long>(pixelsSent),
                 static_cast<unsigned long long>(now - reportStart));
    frames = drawnFrames = 0;
    pixelsSent = 0;
}
