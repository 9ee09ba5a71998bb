// The engine's pictures: each file is decoded once and shared by every handle made from it.
// A picture is uploaded to the renderer when it is created (so that a level start pays for it
// up front, not in its first frame) or, made before there was a renderer, when first drawn.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/system/handle_table.h"
#include "engine/system/sdl_handles.h"

// Decodes the picture at a resolved path; null with error saying why when it cannot.
using TPictureDecoder = std::function<TSurfacePtr(const std::string& path, std::string& error)>;

struct TPicture {
    std::string path;  // resolved
    TPictureDecoder decoder;
    int width = 0;  // pixels; 0 x 0 for a picture that could not be read
    int height = 0;
    bool missing = false;
    TSurfacePtr pending;  // decoded, not uploaded yet
    TTexturePtr texture;
};

class TTextureCache {
public:
    TTextureCache();
    ~TTextureCache();

    // The picture of a game file name ("data\Eggs\red\1.png"), decoded on first use. A file
    // that cannot be read gives an empty picture, reported once on standard error.
    std::shared_ptr<TPicture> Load(std::string_view name);
    // The same, for a file that needs its own decoder (the font's atlas); key is its cache key.
    std::shared_ptr<TPicture> Load(const std::string& key, const std::string& path,
                                   const TPictureDecoder& decoder);

    // Handles of the texture operations. Each call gives a new handle to the shared picture.
    int CreateHandle(std::string_view name);
    void DestroyHandle(int handle);
    std::shared_ptr<TPicture> Find(int handle) const;

    // Pictures are uploaded to this renderer. Changing it (or setting none before the old one
    // is destroyed) lets go of every uploaded texture; they are decoded again when next drawn.
    void SetRenderer(SDL_Renderer* renderer);

    // The picture's texture on the current renderer, uploading it if needed; null for an empty
    // picture or when there is no renderer.
    SDL_Texture* Texture(TPicture& picture);

    // Files decoded so far, for the tests of the cache.
    int DecodeCount() const { return decodeCount; }

private:
    void Upload(TPicture& picture);

    SDL_Renderer* renderer = nullptr;
    std::unordered_map<std::string, std::shared_ptr<TPicture>> byKey;
    THandleTable<std::shared_ptr<TPicture>> handles;
    int decodeCount = 0;
};
