// Owning pointers for SDL objects.
#pragma once

#include <SDL.h>

#include <memory>

// Lets unique_ptr release a surface with SDL_FreeSurface instead of delete.
struct TSurfaceDeleter {
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
using TSurfacePtr = std::unique_ptr<SDL_Surface, TSurfaceDeleter>;

// The same for textures, which are released with SDL_DestroyTexture.
struct TTextureDeleter {
    void operator()(SDL_Texture* texture) const { SDL_DestroyTexture(texture); }
};
using TTexturePtr = std::unique_ptr<SDL_Texture, TTextureDeleter>;
