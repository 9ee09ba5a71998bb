// Decoding, sharing and uploading the engine's pictures.
#include "engine/system/texture_cache.h"

#include <cmath>

#include "engine/system/missing_files.h"
#include "engine/system/picture_decoder.h"
#include "engine/system/picture_shrink.h"
#include "platform/game_path.h"

TTextureCache::TTextureCache() = default;

TTextureCache::~TTextureCache() { SetRenderer(nullptr); }

// Names are cached as written, before being resolved; two names that resolve to the same path
// still share one picture, since the resolved path is the key. These pictures get a half copy.
std::shared_ptr<TPicture> TTextureCache::Load(std::string_view name) {
    std::string written(name);
    auto known = byName.find(written);
    if (known != byName.end()) return known->second;
    std::string path = ResolveGamePath(name);
    auto picture = Load(path, path, DecodePictureFile, true);
    byName.emplace(std::move(written), picture);
    return picture;
}

// Decodes at once and keeps the pixels pending until uploaded: now when a renderer is set, else at
// the first Texture call. A failed decode is reported, marked missing and cached all the same, so
// it is never tried again. decodeCount counts every decoder run.
std::shared_ptr<TPicture> TTextureCache::Load(const std::string& key, const std::string& path,
                                              const TPictureDecoder& decoder, bool halfCopy) {
    auto found = byKey.find(key);
    if (found != byKey.end()) return found->second;

    auto picture = std::make_shared<TPicture>();
    picture->path = path;
    picture->decoder = decoder;
    picture->halfCopy = halfCopy;
    std::string error;
    picture->pending = decoder(path, error);
    ++decodeCount;
    if (picture->pending) {
        picture->width = picture->pending->w;
        picture->height = picture->pending->h;
        if (renderer) Upload(*picture);
    } else {
        picture->missing = true;
        ReportUnreadableFile("picture", path, error);
    }
    // Cached under the key whether or not decoding worked.
    byKey.emplace(key, picture);
    return picture;
}

int TTextureCache::CreateHandle(std::string_view name) { return handles.Add(Load(name)); }

void TTextureCache::DestroyHandle(int handle) { handles.Remove(handle); }

std::shared_ptr<TPicture> TTextureCache::Find(int handle) const {
    const auto* picture = handles.Find(handle);
    return picture ? *picture : nullptr;
}

// Textures belong to one renderer: a new one drops every texture and page placement, and each
// picture is uploaded again, decoded anew, when Texture next asks for it. The destructor passes
// nullptr to release them all.
void TTextureCache::SetRenderer(SDL_Renderer* newRenderer) {
    if (newRenderer == renderer) return;
    for (auto& [key, picture] : byKey) {
        picture->placed = {};
        picture->ownTexture.reset();
        picture->halfPlaced = {};
        picture->halfTexture.reset();
    }
    pages.Clear();
    halfPages.Clear();
    renderer = newRenderer;
}

TTextureArea TTextureCache::Texture(TPicture& picture) {
    // An empty area for a missing picture or when no renderer is set.
    if (picture.missing || !renderer) return {};
    if (!picture.placed.texture) Upload(picture);
    return picture.placed;
}

TTextureArea TTextureCache::Texture(TPicture& picture, float width, float height, bool exact) {
    const TTextureArea full = Texture(picture);
    const TTextureArea& half = picture.halfPlaced;
    // The half copy serves only draws no larger than it plus half a pixel: with a 100 x 50 copy, a
    // width of 100.4 uses it and 101 uses the full picture.
    if (!half.texture || width > half.area.w + 0.5f || height > half.area.h + 0.5f) return full;
    // A copy of its own may switch to copying pixels; one on a shared page stays filtered (the
    // pixels of a 1:1 draw on whole pixels come out the same).
    const bool oneToOne =
        exact && std::fabs(width - half.area.w) < 0.01f && std::fabs(height - half.area.h) < 0.01f;
    // The scale mode changes only when that answer changes; halfCopiedExactly remembers the mode
    // last set.
    if (picture.halfTexture && oneToOne != picture.halfCopiedExactly) {
        SDL_SetTextureScaleMode(picture.halfTexture.get(),
                                oneToOne ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
        picture.halfCopiedExactly = oneToOne;
    }
    return half;
}

// A picture that fails here is marked missing, so that it is not tried again every frame.
void TTextureCache::Upload(TPicture& picture) {
    if (!picture.pending) {
        // Dropped with an earlier renderer: decode the file again.
        std::string error;
        picture.pending = picture.decoder(picture.path, error);
        ++decodeCount;
        if (!picture.pending) {
            picture.missing = true;
            ReportUnreadableFile("picture", picture.path, error);
            return;
        }
    }
    SDL_Surface* decoded = picture.pending.get();
    // Pictures with alpha or a colour key go on shared pages as RGBA32, but only when neither side
    // exceeds LargestSide; all others get a texture of their own.
    const bool transparent = SDL_ISPIXELFORMAT_ALPHA(decoded->format->format) || SDL_HasColorKey(decoded);
    if (transparent && decoded->w <= TAtlasPages::LargestSide && decoded->h <= TAtlasPages::LargestSide) {
        TSurfacePtr rgba(SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_RGBA32, 0));
        // A failed conversion leaves placed empty, which marks the picture missing below.
        if (rgba) picture.placed = pages.Place(renderer, rgba.get());
        // The half copy is made from the RGBA pixels and only once the full picture has its place.
        if (picture.placed.texture && picture.halfCopy) MakeHalfCopy(picture, rgba.get(), false);
    } else {
        // SDL blends only pictures with an alpha channel; the opaque backgrounds (JPEG) are
        // copied, which spares the renderer reading back 480 000 pixels a frame.
        picture.ownTexture.reset(SDL_CreateTextureFromSurface(renderer, decoded));
        if (picture.ownTexture) {
            SDL_SetTextureScaleMode(picture.ownTexture.get(), SDL_ScaleModeLinear);
            picture.placed = {
                picture.ownTexture.get(), {0, 0, decoded->w, decoded->h}, decoded->w, decoded->h};
            if (picture.halfCopy) MakeHalfCopy(picture, decoded, true);
        }
    }
    // Every failed upload lands here and is reported with SDL's last error.
    if (!picture.placed.texture) {
        picture.missing = true;
        ReportUnreadableFile("picture", picture.path, SDL_GetError());
        return;
    }
    // The decoded pixels go once uploaded, so a later change of renderer must decode the file
    // again.
    picture.pending.reset();
}

void TTextureCache::MakeHalfCopy(TPicture& picture, SDL_Surface* decoded, bool ownTexture) {
    // Halving needs at least 2 x 2 pixels; a smaller picture gets no half copy and Texture always
    // gives the full one.
    TSurfacePtr half = decoded->w >= 2 && decoded->h >= 2 ? HalvePicture(decoded) : nullptr;
    if (!half) return;
    if (!ownTexture) {
        // A picture on the shared pages has its half copy on the half pages.
        picture.halfPlaced = halfPages.Place(renderer, half.get());
        return;
    }
    picture.halfTexture.reset(SDL_CreateTextureFromSurface(renderer, half.get()));
    if (!picture.halfTexture) return;
    // The half copy takes the full texture's blend mode so both draw alike.
    SDL_BlendMode blend = SDL_BLENDMODE_NONE;  // the halved copy has alpha; an opaque picture's stays unused
    SDL_GetTextureBlendMode(picture.ownTexture.get(), &blend);
    SDL_SetTextureBlendMode(picture.halfTexture.get(), blend);
    SDL_SetTextureScaleMode(picture.halfTexture.get(), SDL_ScaleModeLinear);
    // The new texture starts filtered, so the flag is reset to match.
    picture.halfCopiedExactly = false;
    picture.halfPlaced = {picture.halfTexture.get(), {0, 0, half->w, half->h}, half->w, half->h};
}
