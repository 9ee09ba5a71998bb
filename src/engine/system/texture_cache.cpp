// Decoding, sharing and uploading the engine's pictures.
#include "engine/system/texture_cache.h"

#include "engine/game_path.h"
#include "engine/system/missing_files.h"
#include "engine/system/picture_decoder.h"

TTextureCache::TTextureCache() = default;

TTextureCache::~TTextureCache() { SetRenderer(nullptr); }

std::shared_ptr<TPicture> TTextureCache::Load(std::string_view name) {
    std::string path = ResolveGamePath(name);
    return Load(path, path, DecodePictureFile);
}

std::shared_ptr<TPicture> TTextureCache::Load(const std::string& key, const std::string& path,
                                              const TPictureDecoder& decoder) {
    auto found = byKey.find(key);
    if (found != byKey.end()) return found->second;

    auto picture = std::make_shared<TPicture>();
    picture->path = path;
    picture->decoder = decoder;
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
    byKey.emplace(key, picture);
    return picture;
}

int TTextureCache::CreateHandle(std::string_view name) { return handles.Add(Load(name)); }

void TTextureCache::DestroyHandle(int handle) { handles.Remove(handle); }

std::shared_ptr<TPicture> TTextureCache::Find(int handle) const {
    const auto* picture = handles.Find(handle);
    return picture ? *picture : nullptr;
}

void TTextureCache::SetRenderer(SDL_Renderer* newRenderer) {
    if (newRenderer == renderer) return;
    for (auto& [key, picture] : byKey) picture->texture.reset();
    renderer = newRenderer;
}

SDL_Texture* TTextureCache::Texture(TPicture& picture) {
    if (picture.missing || !renderer) return nullptr;
    if (!picture.texture) Upload(picture);
    return picture.texture.get();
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
    picture.texture.reset(SDL_CreateTextureFromSurface(renderer, picture.pending.get()));
    if (!picture.texture) {
        picture.missing = true;
        ReportUnreadableFile("picture", picture.path, SDL_GetError());
        return;
    }
    SDL_SetTextureScaleMode(picture.texture.get(), SDL_ScaleModeLinear);
    SDL_SetTextureBlendMode(picture.texture.get(), SDL_BLENDMODE_BLEND);
    picture.pending.reset();
}
