// Reading, decoding, sharing and uploading the engine's pictures.
#include "engine/system/pictures/texture_cache.h"

#include <atomic>
#include <bit>
#include <cmath>

#include "engine/system/basics/field.h"
#include "engine/system/basics/missing_files.h"
#include "engine/system/pictures/picture_shrink.h"
#include "platform/game_path.h"

// One decoding of a file. The decoding thread fills everything below wanted; the main thread
// reads it only once the task has finished.
struct TDecodeJob {
    std::string path;
    TPictureDecoder decoder;
    int width = 0, height = 0;  // what the header said
    std::vector<bool> onPage;   // by level
    // The levels to make (bit k: level k), read once the file is decoded: a window that has
    // just said how large it draws may still change them.
    std::atomic<unsigned> wanted{0};
    std::shared_ptr<TDecodeThreads::TTask> task;  // none: decoded at once

    bool decoded = false;
    bool raw = false;     // levels[0] is the file as decoded; no level made yet
    TSurfacePtr rawHalf;  // with raw: its half, made ahead for a window of the field's size
    bool transparent = false;
    std::vector<TSurfacePtr> levels;
    std::string error;
};

namespace {

// Set while no window has said how large it draws the field: the file is decoded and kept
// as it is, and its levels are made once they are known.
constexpr unsigned Undecided = 1u << 31;

bool Transparent(SDL_Surface* surface) {
    return SDL_ISPIXELFORMAT_ALPHA(surface->format->format) || SDL_HasColorKey(surface);
}

// A level as its upload takes it: padded in RGBA32 for a page, as it is for its own texture
// (where SDL turns a colour key into transparency itself).
TSurfacePtr ForUpload(TSurfacePtr level, bool onPage) {
    if (!onPage || !level) return level;
    if (level->format->format != SDL_PIXELFORMAT_RGBA32 || SDL_HasColorKey(level.get()))
        level.reset(SDL_ConvertSurfaceFormat(level.get(), SDL_PIXELFORMAT_RGBA32, 0));
    return level ? PadForPage(level.get()) : nullptr;
}

// The wanted levels of a decoded file, each halved from the one before (the first halving
// given as half when it was made already).
void MakeLevels(TSurfacePtr decoded, unsigned wanted, TDecodeJob& job, TSurfacePtr half = nullptr) {
    const int last = 31 - std::countl_zero(wanted & ~Undecided);
    TSurfacePtr current = std::move(decoded);
    for (int level = 0; level <= last && current; ++level) {
        TSurfacePtr next;
        if (level < last) next = level == 0 && half ? std::move(half) : HalvePicture(current.get());
        if (wanted & (1u << level)) job.levels[level] = ForUpload(std::move(current), job.onPage[level]);
        current = std::move(next);
    }
}

void RunDecode(TDecodeJob& job) {
    TSurfacePtr decoded = job.decoder(job.path, job.error);
    if (!decoded) {
        if (job.error.empty()) job.error = "it cannot be decoded";
        return;
    }
    if (decoded->w != job.width || decoded->h != job.height) {
        job.error = "its pixels are not the size its header says";
        return;
    }
    job.decoded = true;
    job.transparent = Transparent(decoded.get());
    const unsigned wanted = job.wanted.load();
    if (wanted & Undecided) {
        // Kept whole until the window says how large it draws. A window of the field's own size
        // (the usual one) draws the half copy: it is made here, not on the main thread once
        // the window is known (the loading picture's halving came before the first picture).
        job.raw = true;
        if (job.levels.size() > 1) job.rawHalf = HalvePicture(decoded.get());
        job.levels[0] = std::move(decoded);
        return;
    }
    MakeLevels(std::move(decoded), wanted, job);
}

// A decoding of the file making the wanted levels.
std::shared_ptr<TDecodeJob> NewJob(const TPictureFile& file, unsigned wanted) {
    auto job = std::make_shared<TDecodeJob>();
    job->path = file.path;
    job->decoder = file.decoder;
    job->width = file.levels[0].width;
    job->height = file.levels[0].height;
    for (const TPictureLevel& level : file.levels) job->onPage.push_back(level.onPage);
    job->levels.resize(file.levels.size());
    job->wanted = wanted;
    return job;
}

int LevelCount(int width, int height, int most) {
    int levels = 1;
    while (levels < most && (width >> levels) >= 1 && (height >> levels) >= 1) ++levels;
    return levels;
}

}  // namespace

TTextureCache::TTextureCache(int decodeThreads) : threads(decodeThreads) {}

TTextureCache::~TTextureCache() { SetRenderer(nullptr); }

std::shared_ptr<TPicture> TTextureCache::Load(std::string_view name) {
    std::string written(name);
    auto known = byName.find(written);
    if (known != byName.end()) return known->second;
    TPictureSource source;
    source.path = ResolveGamePath(name);
    source.key = source.path;
    source.decoder = DecodePictureFile;
    source.levels = 2;
    source.halfCopy = true;
    auto picture = Load(source, 1).front();
    byName.emplace(std::move(written), picture);
    return picture;
}

std::shared_ptr<TPictureFile> TTextureCache::NewFile(const TPictureSource& source) {
    auto file = std::make_shared<TPictureFile>();
    file->path = source.path;
    file->decoder = source.decoder;
    file->transparent = source.info.transparent;
    const int levels = LevelCount(source.info.width, source.info.height, source.levels);
    for (int level = 0; level < levels; ++level) {
        TPictureLevel made;
        made.width = source.info.width >> level;
        made.height = source.info.height >> level;
        // A large picture's copies keep textures of their own too: a page is made whole when
        // first needed, and one holding a scene's boards would be made before they are drawn.
        made.onPage = file->transparent && source.info.width <= TAtlasPages::LargestSide &&
                      source.info.height <= TAtlasPages::LargestSide;
        file->levels.push_back(std::move(made));
    }
    return file;
}

std::vector<std::shared_ptr<TPicture>> TTextureCache::Load(const TPictureSource& given, unsigned ahead) {
    auto found = byKey.find(given.key);
    if (found != byKey.end()) return found->second;

    TPictureSource source = given;
    TSurfacePtr decoded;  // a file whose header we cannot read
    std::string error;
    if (source.info.width <= 0) {
        // Our pictures' headers give their size without decoding them; a picture of another
        // format is decoded here to learn it.
        bool fileMissing = false;
        if (auto info = ReadPictureFileInfo(source.path, fileMissing)) {
            source.info = *info;
        } else if (fileMissing) {
            error = "no such file";
            ++decodeCount;
        } else {
            decoded = source.decoder(source.path, error);
            ++decodeCount;
            if (decoded) source.info = {decoded->w, decoded->h, Transparent(decoded.get())};
        }
    }

    auto file = NewFile(source);
    std::vector<std::shared_ptr<TPicture>> pictures;
    for (int level = 0; level < std::max(source.levels, 1); ++level) {
        auto picture = std::make_shared<TPicture>();
        picture->path = source.path;
        picture->file = file;
        picture->level = std::min(level, static_cast<int>(file->levels.size()) - 1);
        picture->halfCopy = source.halfCopy && picture->level + 1 < static_cast<int>(file->levels.size());
        picture->width = file->levels[picture->level].width;
        picture->height = file->levels[picture->level].height;
        file->pictures.push_back(picture);
        pictures.push_back(picture);
        if (ahead & (1u << level)) file->aheadPictures |= 1u << picture->level;
    }
    byKey.emplace(given.key, pictures);
    inOrder.push_back(file);
    if (source.info.width <= 0) {
        MarkMissing(*file, error);
        return pictures;
    }
    if (decoded) {
        // Taken as a decoding already done: its levels are made when the window needs them.
        file->job = NewJob(*file, Undecided);
        file->job->decoded = file->job->raw = true;
        file->job->transparent = source.info.transparent;
        file->job->levels[0] = std::move(decoded);
    }
    DecodeAhead(*file, ExpectedLevels(*file));
    return pictures;
}

int TTextureCache::ExpectedLevel(const TPicture& picture) const {
    if (!windowKnown) return -1;
    return picture.halfCopy && !drawnLarge ? picture.level + 1 : picture.level;
}

// The levels of the pictures decoded ahead, or Undecided before a window has said its size.
unsigned TTextureCache::ExpectedLevels(const TPictureFile& file) const {
    unsigned levels = 0;
    for (const auto& weak : file.pictures) {
        auto picture = weak.lock();
        if (!picture || !(file.aheadPictures & (1u << picture->level))) continue;
        const int expected = ExpectedLevel(*picture);
        levels |= expected < 0 ? Undecided : 1u << expected;
    }
    return levels;
}

// Queues the decoding of levels not yet decoded or uploaded, and reserves their rooms so that
// the next page is made with them.
void TTextureCache::DecodeAhead(TPictureFile& file, unsigned levels) {
    if (file.missing || !levels) return;
    file.ahead |= levels & ~Undecided;
    for (size_t level = 0; level < file.levels.size(); ++level) {
        TPictureLevel& made = file.levels[level];
        if (made.placed.texture || made.pending) levels &= ~(1u << level);
        if ((file.ahead & (1u << level)) && made.onPage && made.room < 0 && !made.placed.texture && renderer)
            made.room = pages.Reserve(made.width, made.height);
    }
    if (!levels) return;
    if (file.job) {
        // The decoding under way makes them too, unless it is past choosing.
        if (!(levels & Undecided)) file.job->wanted.store((file.job->wanted.load() & ~Undecided) | levels);
        return;
    }
    auto job = NewJob(file, levels);
    // The task holds its job weakly: the job holds the task, and a task dropped unrun (a cache
    // destroyed with decodes still queued) must not keep the two alive.
    job->task = threads.Post([weak = std::weak_ptr<TDecodeJob>(job)] {
        if (const auto held = weak.lock()) RunDecode(*held);
    });
    file.job = std::move(job);
    ++decodeCount;
}

void TTextureCache::MarkMissing(TPictureFile& file, std::string_view reason) {
    file.missing = true;
    file.job.reset();
    for (TPictureLevel& level : file.levels) level.pending.reset();
    for (const auto& weak : file.pictures) {
        if (auto picture = weak.lock()) {
            picture->missing = true;
            picture->width = picture->height = 0;
        }
    }
    ReportUnreadableFile("picture", file.path, reason);
}

// Takes what the decoding made. demanded: a level needed now (or -1), made even if not asked
// for ahead.
void TTextureCache::Collect(TPictureFile& file, int demanded) {
    if (!file.job) return;
    if (file.job->task) threads.Finish(file.job->task);
    std::shared_ptr<TDecodeJob> job = std::move(file.job);
    if (!job->decoded) {
        MarkMissing(file, job->error);
        return;
    }
    file.transparent = job->transparent;
    if (job->raw)
        MakeLevels(std::move(job->levels[0]), file.ahead | (demanded < 0 ? 0 : 1u << demanded), *job,
                   std::move(job->rawHalf));
    for (size_t level = 0; level < file.levels.size(); ++level) {
        if (job->levels[level] && !file.levels[level].placed.texture)
            file.levels[level].pending = std::move(job->levels[level]);
    }
}

TTextureArea TTextureCache::Level(TPictureFile& file, int index) {
    if (file.missing || !renderer) return {};
    TPictureLevel& level = file.levels[index];
    if (level.placed.texture) return level.placed;
    Collect(file, index);
    if (file.missing) return {};
    if (!level.pending) {
        // Not decoded ahead (drawn larger or smaller than expected, or a new renderer).
        auto job = NewJob(file, 1u << index);
        RunDecode(*job);
        ++decodeCount;
        if (!job->decoded || !job->levels[index]) {
            MarkMissing(file, job->error.empty() ? "it cannot be made smaller" : job->error);
            return {};
        }
        file.transparent = job->transparent;
        level.pending = std::move(job->levels[index]);
    }
    Upload(file, index);
    return level.placed;
}

// A level that fails here marks its file missing, so that it is not tried again every frame.
void TTextureCache::Upload(TPictureFile& file, int index) {
    TPictureLevel& level = file.levels[index];
    SDL_Surface* pixels = level.pending.get();
    if (level.onPage) {
        if (level.room < 0) level.room = pages.Reserve(level.width, level.height);
        level.placed = pages.Place(renderer, level.room);
        if (level.placed.texture && !pages.Fill(level.room, pixels)) level.placed = {};
    } else {
        level.own.reset(SDL_CreateTextureFromSurface(renderer, pixels));
        if (level.own) {
            // SDL blends only pictures with transparency; the opaque backgrounds (JPEG) are
            // copied, which spares the renderer reading back 480 000 pixels a frame.
            SDL_SetTextureBlendMode(level.own.get(),
                                    file.transparent ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
            SDL_SetTextureScaleMode(level.own.get(), SDL_ScaleModeLinear);
            level.copiedExactly = false;
            level.placed = {
                level.own.get(), NewTextureSerial(), {0, 0, pixels->w, pixels->h}, pixels->w, pixels->h};
        }
    }
    level.pending.reset();
    if (!level.placed.texture) MarkMissing(file, SDL_GetError());
}

int TTextureCache::CreateHandle(std::string_view name) { return handles.Add(Load(name)); }

void TTextureCache::DestroyHandle(int handle) { handles.Remove(handle); }

std::shared_ptr<TPicture> TTextureCache::Find(int handle) const {
    const auto* picture = handles.Find(handle);
    return picture ? *picture : nullptr;
}

void TTextureCache::UpdateFieldSize() {
    windowKnown = false;
    drawnLarge = false;
    int width = 0, height = 0;
    if (!renderer || SDL_GetRendererOutputSize(renderer, &width, &height) != 0) return;
    windowKnown = true;
    drawnLarge = TFieldPlacement::Fit(width, height).scale > 1.001f;
}

void TTextureCache::SetRenderer(SDL_Renderer* newRenderer) {
    if (newRenderer == renderer) {
        UpdateFieldSize();
        return;
    }
    // What was uploaded to the old renderer is decoded again for the new one.
    std::vector<unsigned> lost(inOrder.size(), 0);
    for (size_t i = 0; i < inOrder.size(); ++i) {
        for (size_t level = 0; level < inOrder[i]->levels.size(); ++level) {
            TPictureLevel& made = inOrder[i]->levels[level];
            if (made.placed.texture) lost[i] |= 1u << level;
            made.placed = {};
            made.own.reset();
            made.room = -1;
            made.copiedExactly = false;
        }
        inOrder[i]->ahead = 0;
    }
    pages.Clear();
    copies.Clear();
    renderer = newRenderer;
    UpdateFieldSize();
    if (!renderer) return;
    for (size_t i = 0; i < inOrder.size(); ++i)
        DecodeAhead(*inOrder[i], lost[i] | ExpectedLevels(*inOrder[i]));
}

TTextureArea TTextureCache::Texture(TPicture& picture) {
    if (picture.missing) return {};
    return Level(*picture.file, picture.level);
}

TTextureArea TTextureCache::Texture(TPicture& picture, float width, float height, bool exact) {
    if (picture.missing) return {};
    TPictureFile& file = *picture.file;
    if (picture.halfCopy) {
        TPictureLevel& half = file.levels[picture.level + 1];
        if (width <= half.width + 0.5f && height <= half.height + 0.5f) {
            const TTextureArea area = Level(file, picture.level + 1);
            // A copy of its own may switch to copying pixels; one on a shared page stays
            // filtered (the pixels of a 1:1 draw on whole pixels come out the same).
            const bool oneToOne =
                exact && std::fabs(width - half.width) < 0.01f && std::fabs(height - half.height) < 0.01f;
            if (half.own && oneToOne != half.copiedExactly) {
                SDL_SetTextureScaleMode(half.own.get(),
                                        oneToOne ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
                half.copiedExactly = oneToOne;
            }
            if (area.texture || file.missing) return area;
        }
    }
    return Level(file, picture.level);
}

void TTextureCache::FinishDecoding() {
    for (const auto& file : inOrder) {
        if (!file->job) continue;
        if (file->job->task) threads.Finish(file->job->task);
        if (windowKnown) Collect(*file, -1);
    }
}
