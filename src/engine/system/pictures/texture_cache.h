// The engine's pictures: each file is read once and shared by every handle made from it.
// Pictures are made at twice the size they are drawn in an 800 x 600 window, so each has a
// half-size copy (a "level": level 0 is the file as decoded, level k is halved k times). Only
// the levels drawn are kept: in a window the halves, in full screen the full pictures; another
// level is decoded again the first time it is drawn. Drawing the half copy 1:1 also costs the
// software renderer much less than shrinking the full picture every frame (a full-screen
// background: 20 % of a core instead of 35 %).
//
// Files are decoded on the decoding threads as soon as they are asked for, and uploaded on the
// main thread when first drawn; the decoded pixels go once uploaded. Small pictures with
// transparency go to shared atlas pages; large or opaque ones (the backgrounds, boards, pipes)
// get textures of their own.
//
// The cache is the one owner of resized pictures: besides the levels it keeps the compositor's
// copies of stretched pictures at the size they are drawn (resized_copies.h), by texture serial.
// Both go with the renderer; a copy also goes once it has not been drawn for a few seconds.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/system/basics/handle_table.h"
#include "engine/system/basics/sdl_handles.h"
#include "engine/system/pictures/atlas_pages.h"
#include "engine/system/pictures/decode_threads.h"
#include "engine/system/pictures/picture_decoder.h"
#include "engine/system/pictures/resized_copies.h"

// Decodes the picture at a resolved path; null with error saying why when it cannot. Runs on a
// decoding thread: it must not touch the engine's state.
using TPictureDecoder = std::function<TSurfacePtr(const std::string& path, std::string& error)>;

// One level of a file: where its pixels are on their way to the screen.
struct TPictureLevel {
    int width = 0;
    int height = 0;
    bool onPage = false;         // transparent and small enough to share an atlas page
    int room = -1;               // its room on the pages, once reserved
    TSurfacePtr pending;         // decoded, not uploaded yet (padded for its page)
    TTextureArea placed;         // where it is on the current renderer; no texture: not uploaded
    TTexturePtr own;             // its texture when it is not on a page
    bool copiedExactly = false;  // that texture is set to copy pixels, not filter them
};

struct TDecodeJob;
struct TPicture;

// A file read once for every picture drawn from it.
struct TPictureFile {
    std::string path;  // resolved
    TPictureDecoder decoder;
    bool transparent = false;
    bool missing = false;
    std::vector<TPictureLevel> levels;
    unsigned ahead = 0;               // levels decoded before they are drawn (bit k: level k)
    unsigned aheadPictures = 0;       // pictures (by level) whose expected level is decoded ahead
    std::shared_ptr<TDecodeJob> job;  // its decoding, not collected yet
    std::vector<std::weak_ptr<TPicture>> pictures;
};

// A picture as the scene draws it: one level of a file, with the next level as its half copy.
struct TPicture {
    std::string path;  // resolved
    int width = 0;     // pixels at its own size; 0 x 0 for a picture that could not be read
    int height = 0;
    bool missing = false;  // could not be read (known from its header, or once decoded)
    std::shared_ptr<TPictureFile> file;
    int level = 0;
    bool halfCopy = false;  // draws at half its size or less use the next level
};

// A file and the pictures made of it: a game picture over its half copy, or the font's atlas
// and its smaller copies, a picture each.
struct TPictureSource {
    std::string key;   // in the cache
    std::string path;  // resolved
    TPictureDecoder decoder;
    TPictureInfo info;      // of the decoded file; none (0 x 0): read from the file's header
    int levels = 1;         // level 0 and its halvings
    bool halfCopy = false;  // each picture draws small sizes from the next level
};

class TTextureCache {
public:
    // decodeThreads: threads decoding in the background; 0 decodes each file when first needed.
    explicit TTextureCache(int decodeThreads = TDecodeThreads::DefaultCount());
    ~TTextureCache();

    // The picture of a game file name ("data\Eggs\red\1.png"), decoded in the background. A
    // file that cannot be read gives an empty picture, reported once on standard error.
    std::shared_ptr<TPicture> Load(std::string_view name);
    // The pictures of a source's levels, full size first. ahead: which of them are decoded in
    // the background (a bit each), the others when first drawn.
    std::vector<std::shared_ptr<TPicture>> Load(const TPictureSource& source, unsigned ahead);

    // Handles of the texture operations. Each call gives a new handle to the shared picture.
    int CreateHandle(std::string_view name);
    void DestroyHandle(int handle);
    std::shared_ptr<TPicture> Find(int handle) const;

    // Pictures are uploaded to this renderer. Changing it (or setting none before the old one
    // is destroyed) lets go of every uploaded texture; they are decoded again.
    void SetRenderer(SDL_Renderer* renderer);
    // The field is drawn larger than 800 x 600 output pixels: pictures are needed at full size.
    bool FieldDrawnLarge() const { return drawnLarge; }
    // Copies of stretched pictures at the size drawn, made on the current renderer.
    TResizedCopies& Copies() { return copies; }

    // Where the picture is on the current renderer, uploading it if needed; no texture for an
    // empty picture or when there is no renderer.
    TTextureArea Texture(TPicture& picture);
    // The same for a picture drawn width x height pixels: the half-size copy when that is at
    // least as large (copied pixel for pixel when it is exactly as large and square to the
    // screen, with exact set).
    TTextureArea Texture(TPicture& picture, float width, float height, bool exact);

    // Decodes started so far (in the background or not) and atlas pages made, for the tests.
    int DecodeCount() const { return decodeCount; }
    const TAtlasPages& Pages() const { return pages; }
    size_t PageCount() const { return pages.PageCount(); }
    // Waits for every decode in the background and takes what it made, for the tests.
    void FinishDecoding();

private:
    std::shared_ptr<TPictureFile> NewFile(const TPictureSource& source);
    // The level a picture is drawn from in the current window, when known.
    int ExpectedLevel(const TPicture& picture) const;
    void DecodeAhead(TPictureFile& file, unsigned levels);
    unsigned ExpectedLevels(const TPictureFile& file) const;
    void Collect(TPictureFile& file, int demanded);
    TTextureArea Level(TPictureFile& file, int level);
    void Upload(TPictureFile& file, int level);
    void MarkMissing(TPictureFile& file, std::string_view reason);
    void UpdateFieldSize();

    SDL_Renderer* renderer = nullptr;
    bool drawnLarge = false;
    bool windowKnown = false;  // a renderer has said how large the field is drawn
    TAtlasPages pages;
    TResizedCopies copies;
    std::unordered_map<std::string, std::vector<std::shared_ptr<TPicture>>> byKey;
    std::vector<std::shared_ptr<TPictureFile>> inOrder;  // files as first asked for
    // The same pictures by the name the game wrote: resolving a name looks at the folders on
    // disk, which made a level start's 715 creations take 7 ms instead of a fraction of one.
    std::unordered_map<std::string, std::shared_ptr<TPicture>> byName;
    THandleTable<std::shared_ptr<TPicture>> handles;
    int decodeCount = 0;
    // Declared last: destroyed first, so that no decode outlives what it reports to.
    TDecodeThreads threads;
};
