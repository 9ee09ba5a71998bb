// Writing the last frame for the tests.
#include "engine/system/present/last_frame.h"

#include <cstdio>
#include <string>

#include "engine/system/basics/sdl_handles.h"

namespace {

// The picture is drawn in the format of the window's own pixels where the frame is drawn into
// them (the compositor), so that the same drawing code blends the same way.
Uint32 DrawingFormat(SDL_Renderer* renderer, SDL_Window* window) {
    // Only a window drawn by SDL's software renderer has its surface format used; any other
    // renderer, a failed info query or a null window falls through to ARGB8888.
    SDL_RendererInfo info;
    if (window && SDL_GetRendererInfo(renderer, &info) == 0 && std::string(info.name) == "software") {
        if (SDL_Surface* surface = SDL_GetWindowSurface(window)) return surface->format->format;
    }
    return SDL_PIXELFORMAT_ARGB8888;
}

// Replays the frame into an offscreen target texture of the frame's own output size, reads it back
// as 24-bit BGR and saves it as a BMP; false when any step fails, which leaves nothing at path.
bool Write(SDL_Renderer* renderer, SDL_Window* window, const TDrawList& frame, const std::string& path) {
    const int width = frame.OutputWidth(), height = frame.OutputHeight();
    if (width <= 0 || height <= 0) return false;
    TTexturePtr target(SDL_CreateTexture(renderer, DrawingFormat(renderer, window), SDL_TEXTUREACCESS_TARGET,
                                         width, height));
    TSurfacePtr picture(SDL_CreateRGBSurfaceWithFormat(0, width, height, 24, SDL_PIXELFORMAT_BGR24));
    if (!target || !picture) return false;
    // The previous render target is put back after the read, whether or not the read worked, so
    // the window's own drawing goes on against the target it had.
    SDL_Texture* const before = SDL_GetRenderTarget(renderer);
    if (SDL_SetRenderTarget(renderer, target.get()) != 0) return false;
    frame.Replay(renderer);
    const bool read =
        SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_BGR24, picture->pixels, picture->pitch) == 0;
    SDL_SetRenderTarget(renderer, before);
    // Saved under a temporary name and then renamed, so a reader polling path never sees a
    // half-written picture.
    const std::string partial = path + ".part";
    return read && SDL_SaveBMP(picture.get(), partial.c_str()) == 0 &&
           std::rename(partial.c_str(), path.c_str()) == 0;
}

}  // namespace

void WriteLastFrameIfAsked(SDL_Renderer* renderer, SDL_Window* window, const TDrawList* frame) {
    // Static, so the variable is read once per process; a later change to it is not seen.
    static const char* const asked = SDL_getenv("COOPWARD_TEST_LAST_FRAME");
    if (!asked || !*asked) return;
    const std::string path = asked;
    const std::string request = path + ".request";
    // The request file only has to exist; it is opened and closed without being read.
    std::FILE* file = std::fopen(request.c_str(), "rb");
    if (!file) return;
    std::fclose(file);
    if (!renderer || !frame || !Write(renderer, window, *frame, path))
        std::fprintf(stderr, "last frame: nothing written to %s: %s\n", path.c_str(),
                     renderer && frame ? SDL_GetError() : "no frame drawn yet");
    // Removed even when writing failed, so each request is answered once and not retried every
    // frame.
    std::remove(request.c_str());
}
