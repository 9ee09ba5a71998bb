// Choosing how frames are presented, skipping unchanged frames, and finding what changed.
#include "engine/system/present/presenter.h"

#include <SDL_syswm.h>

#include <cstdio>
#include <string>

#include "platform/graphics_driver.h"

namespace {

// Stretched pictures drawing fewer than 32 x 32 = 1024 output pixels stay stretched in the
// compositor.
constexpr int SmallestCopied = 32 * 32;  // pixels drawn
// Period of the still-picture refresh; the constructor sets refreshMs to zero instead while the
// tests ask for the last frame.
constexpr Uint64 RefreshMs = 1000;

// Null without SDL's X11 driver, for a null window, or when the window belongs to another window
// system; the graphics-driver check then receives that null.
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
    if (const char* asked = SDL_getenv("COOPWARD_PRESENT")) {
        const std::string name = asked;
        if (name == "renderer") return TPresentMode::Renderer;
        if (name == "compositor") return TPresentMode::Compositor;
        // An unknown value is reported and otherwise ignored: the display decides as if nothing
        // were set.
        std::fprintf(stderr, "COOPWARD_PRESENT=%s: expected renderer or compositor\n", asked);
    }
    return Platform::DisplayHasGraphicsDriver(X11Display(window)) ? TPresentMode::Renderer
                                                                  : TPresentMode::Compositor;
}

TPresenter::TPresenter() {
    reporting = SDL_getenv("COOPWARD_PRESENT_STATS") != nullptr;
    const char* lastFrameAsked = SDL_getenv("COOPWARD_TEST_LAST_FRAME");
    refreshMs = lastFrameAsked && *lastFrameAsked ? 0 : RefreshMs;
}

SDL_Renderer* TPresenter::MakeRenderer(SDL_Window* window) {
    // A new renderer has nothing drawn yet, so the next frame is drawn and sent whole.
    whole = true;
    mode = ChoosePresentMode(window);
    SDL_Renderer* renderer = nullptr;
    if (mode == TPresentMode::Renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
    SDL_RendererInfo info;
    // An accelerated request that still yields the software renderer is destroyed and replaced, so
    // software drawing always goes through the compositor's partial updates; if the last creation
    // fails, the result is null with mode Compositor.
    if (!renderer || (SDL_GetRendererInfo(renderer, &info) == 0 && std::string(info.name) == "software")) {
        if (renderer) SDL_DestroyRenderer(renderer);
        mode = TPresentMode::Compositor;
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    }
    return renderer;
}

void TPresenter::Show(SDL_Window* window, SDL_Renderer* renderer, TDrawList& frame, TResizedCopies& copies) {
    const uint64_t signature = frame.Signature();
    // A still picture is drawn whole again now and then: should the window system ever lose
    // what it showed without telling (a window mapped by its manager while it was being drawn),
    // the loss lasts a second at most.
    const Uint64 now = SDL_GetTicks64();
    // With refreshMs 1000 and lastDrawn 5000, the first Show at tick 6000 or later redraws whole
    // even when the signature is unchanged.
    if (RefreshDue(now)) whole = true;
    const bool changed = whole || signature != shownSignature;
    if (changed) {
        if (mode == TPresentMode::Renderer) {
            frame.Replay(renderer);
            SDL_RenderPresent(renderer);
        } else {
            Compose(window, renderer, frame, copies);
        }
        // Set only when drawn, so the next comparison is against what the screen shows; lastDrawn
        // also restarts the refresh period.
        shownSignature = signature;
        whole = false;
        lastDrawn = now;
    }
    if (reporting) Count(changed);
}

void TPresenter::ShowAgain(SDL_Window* window, SDL_Renderer* renderer, const TDrawList& frame) {
    const Uint64 now = SDL_GetTicks64();
    // The held frame's signature is not compared: only a lost picture or a due refresh draws it
    // again.
    if (!whole && !RefreshDue(now)) return;
    if (mode == TPresentMode::Renderer) {
        frame.Replay(renderer);
        SDL_RenderPresent(renderer);
    } else {
        // Not through Compose: the held frame's copies were made when it was first shown, and
        // nothing here may count them unused and destroy them under it.
        SDL_Surface* surface = SDL_GetWindowSurface(window);
        if (!surface) return;
        frame.Replay(renderer);
        SDL_RenderFlush(renderer);
        SDL_UpdateWindowSurface(window);
        pixelsSent += static_cast<uint64_t>(surface->w) * surface->h;
        // shown must describe the window's pixels, because the next Compose diffs the new frame
        // against it.
        shown.CopyFrom(frame);
    }
    shownSignature = frame.Signature();
    whole = false;
    lastDrawn = now;
}

void TPresenter::Compose(SDL_Window* window, SDL_Renderer* renderer, TDrawList& frame,
                         TResizedCopies& copies) {
    SDL_Surface* surface = SDL_GetWindowSurface(window);
    if (!surface) return;
    // Called before any Get of this frame, so the copies asked for below belong to it.
    copies.NextFrame();
    // Every stretched picture but the smallest, which only grow the areas redrawn a little.
    frame.UseExactCopies(SmallestCopied, [&](SDL_Texture* texture, uint64_t serial, const SDL_Rect& part,
                                             int width, int height) {
        return copies.Get(renderer, texture, serial, part, width, height);
    });
    sent.clear();
    // A frame recorded for another size than the window surface is drawn whole, and the rectangle
    // sent covers the whole surface.
    if (whole || surface->w != frame.OutputWidth() || surface->h != frame.OutputHeight()) {
        frame.Replay(renderer);
        sent.push_back({0, 0, surface->w, surface->h});
    } else {
        sent = frame.ChangedAreas(shown);
        for (const SDL_Rect& area : sent) frame.Replay(renderer, area);
    }
    // Flushes the renderer's queued drawing into the surface before those pixels are sent to the
    // window system.
    SDL_RenderFlush(renderer);
    if (!sent.empty()) SDL_UpdateWindowSurfaceRects(window, sent.data(), static_cast<int>(sent.size()));
    uint64_t pixels = 0;
    for (const SDL_Rect& rect : sent) pixels += static_cast<uint64_t>(rect.w) * rect.h;
    pixelsSent += pixels;
    // Largest pixel count sent by one Compose since the last report.
    mostSent = std::max(mostSent, pixels);
    // Copied after sending, so the next diff runs against what the window now shows, exact copies
    // included.
    shown.CopyFrom(frame);
}

void TPresenter::Count(bool drawn) {
    const Uint64 now = SDL_GetTicks64();
    // The first count after a report, or ever, starts the next one-second window.
    if (frames == 0 && drawnFrames == 0) reportStart = now;
    ++frames;
    if (drawn) ++drawnFrames;
    // A line at most once a second of counted frames; counters restart after each line, e.g. 60
    // calls with 3 drawn print "60 frames, 3 drawn".
    if (now - reportStart < 1000) return;
    std::fprintf(
        stderr, "present: %d frames, %d drawn, %llu pixels sent (at most %llu in a frame) in %llu ms\n",
        frames, drawnFrames, static_cast<unsigned long long>(pixelsSent),
        static_cast<unsigned long long>(mostSent), static_cast<unsigned long long>(now - reportStart));
    frames = drawnFrames = 0;
    pixelsSent = mostSent = 0;
}
