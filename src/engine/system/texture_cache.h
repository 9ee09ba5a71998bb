// The engine's pictures: each file is decoded once and shared by every handle made from it.
// A picture is uploaded to the renderer when it is created (so that a level start pays for it
// up front, not in its first frame) or, made before there was a renderer, when first drawn.
// Small pictures with transparency go to shared atlas pages; large or opaque ones (the
// backgrounds, boards, pipes) get textures of their own. Each also gets a copy at half size:
// pictures are made at twice their size, and in a window drawing the half copy 1:1 costs the
// software renderer much less than shrinking the full picture every frame (a full-screen
// background: 20 % of a core instead of 35 %).
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/system/atlas_pages.h"
#include "engine/system/handle_table.h"
#include "engine/system/sdl_handles.h"

// Decodes the picture at a resolved path; null with error saying why when it cannot.
using TPictureDecoder = std::function<TSurfacePtr(const std::string& path, std::string& error)>;

struct TPicture {
    std::string path;  // resolved
    TPictureDecoder decoder;
    bool halfCopy = false;  // a half-size copy is made for it
    int width = 0;          // pixels; 0 x 0 for a picture that could not be read
    int height = 0;
    bool missing = false;
    TSurfacePtr pending;             // decoded, not uploaded yet
    TTexturePtr ownTexture;          // a large or opaque picture's texture of its own
    TTextureArea placed;             // where it is on the current renderer; no texture: not uploaded
    TTextureArea halfPlaced;         // the copy at half size, on the half pages or its own texture
    TTexturePtr halfTexture;         // an own texture's copy
    bool halfCopiedExactly = false;  // that copy is set to copy pixels, not filter them
};

class TTextureCache {
public:
    TTextureCache();
    ~TTextureCache();

    // The picture of a game file name ("data\Eggs\red\1.png"), decoded on first use. A file
    // that cannot be read gives an empty picture, reported once on standard error.
    std::shared_ptr<TPicture> Load(std::string_view name);
    // The same, for a file that needs its own decoder (the font's atlas, which makes its own
    // smaller copies); key is its cache key. halfCopy: make the half-size copy too.
    std::shared_ptr<TPicture> Load(const std::string& key, const std::string& path,
                                   const TPictureDecoder& decoder, bool halfCopy = false);

    // Handles of the texture operations. Each call gives a new handle to the shared picture.
    int CreateHandle(std::string_view name);
    void DestroyHandle(int handle);
    std::shared_ptr<TPicture> Find(int handle) const;

    // Pictures are uploaded to this renderer. Changing it (or setting none before the old one
    // is destroyed) lets go of every uploaded texture; they are decoded again when next drawn.
    void SetRenderer(SDL_Renderer* renderer);

    // Where the picture is on the current renderer, uploading it if needed; no texture for an
    // empty picture or when there is no renderer.
    TTextureArea Texture(TPicture& picture);
    // The same for a picture drawn width x height pixels: the half-size copy when that is at
    // least as large (copied pixel for pixel when it is exactly as large and square to the
    // screen, with exact set).
    TTextureArea Texture(TPicture& picture, float width, float height, bool exact);

    // Files decoded so far and atlas pages in use, for the tests of the cache.
    int DecodeCount() const { return decodeCount; }
    size_t PageCount() const { return pages.PageCount(); }
    size_t HalfPageCount() const { return halfPages.PageCount(); }

private:
    void Upload(TPicture& picture);
    void MakeHalfCopy(TPicture& picture, SDL_Surface* decoded, bool ownTexture);

    SDL_Renderer* renderer = nullptr;
    TAtlasPages pages{2048};
    TAtlasPages halfPages{1024};
    std::unordered_map<std::string, std::shared_ptr<TPicture>> byKey;
    // The same pictures by the name the game wrote: resolving a name looks at the folders on
    // disk, which made a level start's 715 creations take 7 ms instead of a fraction of one.
    std::unordered_map<std::string, std::shared_ptr<TPicture>> byName;
    THandleTable<std::shared_ptr<TPicture>> handles;
    int decodeCount = 0;
};
