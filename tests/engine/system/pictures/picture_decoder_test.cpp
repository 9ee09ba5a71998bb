// Before and beside decoding: what picture headers say, the halving every format goes through,
// and the decoding threads (work run once, the needed picture never waiting in the queue).
#include <gtest/gtest.h>

#include <SDL.h>

#include <atomic>
#include <cstring>
#include <future>
#include <thread>

#include "engine/system/pictures/decode_threads.h"
#include "engine/system/pictures/picture_decoder.h"
#include "engine/system/pictures/picture_shrink.h"
#include "fixtures.h"

namespace {

// A PNG with a chunk added just before its image data (its checksum is not ours to check).
std::vector<uint8_t> WithChunkBeforeImageData(std::vector<uint8_t> png, const char* type, size_t length) {
    // Chunks are walked from byte 8, just past the signature. Each chunk is a 4-byte big-endian
    // length, a 4-byte type, the data and a 4-byte checksum, so the next chunk starts 12 + length
    // further on. The walk assumes the picture has an image-data chunk.
    size_t at = 8;
    while (std::memcmp(png.data() + at + 4, "IDAT", 4) != 0) {
        // Example: the header chunk at 8 has length 13, so `at` moves to 8 + 12 + 13 = 33. That is
        // the same 33 at which the damaged-headers test below cuts a PNG to leave it with no image
        // data.
        at += 12 + (static_cast<size_t>(png[at]) << 24 | png[at + 1] << 16 | png[at + 2] << 8 | png[at + 3]);
    }
    // Every data and checksum byte stays zero, so a tRNS chunk made here names colour zero.
    std::vector<uint8_t> chunk(12 + length, 0);  // length, type, data, checksum
    // Only the two low length bytes are written and the high two stay zero, so `length` must be
    // below 65536. The 6, 40000 and 60000 used here all fit.
    chunk[2] = static_cast<uint8_t>(length >> 8);
    chunk[3] = static_cast<uint8_t>(length);
    std::memcpy(chunk.data() + 4, type, 4);
    // Inserting at `at` puts the new chunk directly before the first image-data chunk, after the
    // header and any chunks already there.
    png.insert(png.begin() + static_cast<long>(at), chunk.begin(), chunk.end());
    return png;
}

TEST(PictureInfo, HeadersGiveTheSizeAndTransparencyThatDecodingGives) {
    struct TCase {
        const char* name;
        std::vector<uint8_t> bytes;
        bool transparent;
    };
    const std::vector<TCase> cases = {
        {"PNG with alpha", PatternPicture(37, 21, 1, TPatternKind::PngWithAlpha), true},
        {"opaque PNG", PatternPicture(40, 3, 2, TPatternKind::OpaquePng), false},
        {"JPEG", PatternPicture(33, 65, 3, TPatternKind::Jpeg), false},
        {"DDS", DdsBytes(3, 2, std::vector<TRgba>(6, {1, 2, 3, 255})), true},
    };
    for (const TCase& picture : cases) {
        // Each picture is checked twice: the header reading against the flag the case expects, and
        // against what a full decode actually yields.
        const auto info = ReadPictureInfo(picture.bytes);
        ASSERT_TRUE(info) << picture.name;
        std::string error;
        TSurfacePtr decoded = DecodePictureBytes(picture.bytes, error);
        ASSERT_TRUE(decoded) << picture.name << ": " << error;
        EXPECT_EQ(info->width, decoded->w) << picture.name;
        EXPECT_EQ(info->height, decoded->h) << picture.name;
        EXPECT_EQ(info->transparent, picture.transparent) << picture.name;
        // A decoded surface counts as transparent if its pixel format has alpha or if it carries a
        // colour key.
        const bool decodedTransparent =
            SDL_ISPIXELFORMAT_ALPHA(decoded->format->format) || SDL_HasColorKey(decoded.get());
        EXPECT_EQ(info->transparent, decodedTransparent) << picture.name;
    }
    // A transparent colour makes an RGB picture transparent; notes before the pixels change nothing.
    const std::vector<uint8_t> opaque = PatternPicture(8, 8, 4, TPatternKind::OpaquePng);
    // Six bytes is a transparent colour of an RGB picture (one 16-bit value per channel), which
    // the header reader must find before the image data.
    EXPECT_TRUE(ReadPictureInfo(WithChunkBeforeImageData(opaque, "tRNS", 6))->transparent);
    // A 40000-byte text chunk must be skipped whole by the header reader without changing the
    // opaque result.
    EXPECT_FALSE(ReadPictureInfo(WithChunkBeforeImageData(opaque, "tEXt", 40000))->transparent);
}

TEST(PictureInfo, DamagedOrUnknownHeadersSayNothing) {
    const std::vector<uint8_t> png = PatternPicture(8, 8, 5, TPatternKind::PngWithAlpha);
    const std::vector<uint8_t> jpeg = PatternPicture(8, 8, 6, TPatternKind::Jpeg);
    std::vector<uint8_t> zeroWidth = png;
    // Bytes 16 to 19 are the header chunk's width (8 signature + 4 length + 4 type), so zeroing
    // them leaves a PNG of width 0.
    std::fill(zeroWidth.begin() + 16, zeroWidth.begin() + 20, 0);
    // Only the first 20 bytes of the JPEG are kept; the test expects no size to be readable from
    // them.
    std::vector<uint8_t> noFrame(jpeg.begin(), jpeg.begin() + 20);
    const std::vector<std::vector<uint8_t>> damaged = {
        {},
        std::vector<uint8_t>(png.begin(), png.begin() + 24),  // cut in its header
        std::vector<uint8_t>(png.begin(), png.begin() + 33),  // no image data
        zeroWidth,
        noFrame,
        std::vector<uint8_t>(10, 0xFF),
        {'B', 'M', 0, 0, 0, 0},  // a BMP: decoded to learn its size
    };
    // The index in the message tells which damaged case returned information.
    for (size_t i = 0; i < damaged.size(); ++i) EXPECT_FALSE(ReadPictureInfo(damaged[i])) << "case " << i;

    TTempFolder folder;
    bool missing = false;
    // A file that does not exist gives no information and sets `missing`, which tells it apart
    // from a file that exists but cannot be read.
    EXPECT_FALSE(ReadPictureFileInfo((folder.Path() / "none.png").string(), missing));
    EXPECT_TRUE(missing);
    // A PNG whose notes outgrow the first read is read further.
    const auto large = folder.Write("large.png", WithChunkBeforeImageData(png, "zTXt", 60000));
    const auto info = ReadPictureFileInfo(large.string(), missing);
    EXPECT_FALSE(missing);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->width, 8);
}

TEST(HalvePicture, EveryFormatHalvesToThePlainBoxFilterOfItsRgbaPixels) {
    struct TCase {
        const char* name;
        Uint32 format;
        bool colourKey;
    };
    const TCase cases[] = {
        {"RGBA32", SDL_PIXELFORMAT_RGBA32, false},      {"ARGB8888", SDL_PIXELFORMAT_ARGB8888, false},
        {"RGB24", SDL_PIXELFORMAT_RGB24, false},        {"BGR24", SDL_PIXELFORMAT_BGR24, false},
        {"RGBA32 keyed", SDL_PIXELFORMAT_RGBA32, true}, {"RGB24 keyed", SDL_PIXELFORMAT_RGB24, true},
        {"INDEX8 keyed", SDL_PIXELFORMAT_INDEX8, true},
    };
    for (const TCase& kind : cases) {
        // 9x7 has odd sides whose last column and row are dropped (9 / 2 = 4, 7 / 2 = 3), 2x2 is
        // the smallest that halves, and 64x3 is long and thin.
        for (const SDL_Point size : {SDL_Point{9, 7}, SDL_Point{2, 2}, SDL_Point{64, 3}}) {
            std::string error;
            TSurfacePtr pattern =
                DecodePictureBytes(PatternPicture(size.x, size.y, 7, TPatternKind::PngWithAlpha), error);
            ASSERT_TRUE(pattern) << error;
            TSurfacePtr source;
            // SDL conversion gives no indexed copy of the pattern, so the INDEX8 source is filled
            // by hand: a palette plus indices x * 31 + y, wrapped to a byte.
            if (kind.format == SDL_PIXELFORMAT_INDEX8) {
                source.reset(SDL_CreateRGBSurfaceWithFormat(0, size.x, size.y, 8, kind.format));
                SDL_Color colours[256];
                for (int i = 0; i < 256; ++i)
                    colours[i] = {static_cast<Uint8>(i), static_cast<Uint8>(255 - i),
                                  static_cast<Uint8>(i * 7), 255};
                SDL_SetPaletteColors(source->format->palette, colours, 0, 256);
                for (int y = 0; y < size.y; ++y)
                    for (int x = 0; x < size.x; ++x)
                        static_cast<Uint8*>(source->pixels)[y * source->pitch + x] =
                            static_cast<Uint8>(x * 31 + y);
            } else {
                source.reset(SDL_ConvertSurfaceFormat(pattern.get(), kind.format, 0));
            }
            ASSERT_TRUE(source);
            if (kind.colourKey) {
                // The colour of a pixel of the picture: that pixel and its likes become transparent.
                const Uint8* rgba = static_cast<const Uint8*>(pattern->pixels) + pattern->pitch + 4;
                // For INDEX8 the key is the palette index stored at (1, 1). For the other formats
                // it is that pixel's colour mapped into the source format.
                const Uint32 key = kind.format == SDL_PIXELFORMAT_INDEX8
                                       ? static_cast<const Uint8*>(source->pixels)[source->pitch + 1]
                                       : SDL_MapRGB(source->format, rgba[0], rgba[1], rgba[2]);
                SDL_SetColorKey(source.get(), SDL_TRUE, key);
            }
            TSurfacePtr half = HalvePicture(source.get());
            ASSERT_TRUE(half) << kind.name;
            EXPECT_EQ(half->w, size.x / 2);
            EXPECT_EQ(half->h, size.y / 2);
            // `ReferenceHalf` is the expected box filter of the source's RGBA pixels; a colour key
            // must give the same result as the matching alpha.
            EXPECT_EQ(RgbaPixels(half.get()), ReferenceHalf(source.get()))
                << kind.name << " " << size.x << "x" << size.y;
        }
    }
    TSurfacePtr thin(SDL_CreateRGBSurfaceWithFormat(0, 1, 8, 32, SDL_PIXELFORMAT_RGBA32));
    // A width of 1 halves to 0, so there is no picture to return.
    EXPECT_EQ(HalvePicture(thin.get()), nullptr) << "no half of a picture one pixel wide";
}

TEST(DecodeThreads, TheTaskNeededNowRunsOnTheWaitingThreadWhileTheThreadsAreBusy) {
    TDecodeThreads threads(1);
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    std::atomic<bool> busyRan{false};
    // The only worker is held inside this task until `release` is set, so every later task stays
    // queued behind it.
    auto busy = threads.Post([&] {
        released.wait();
        busyRan = true;
    });
    std::thread::id ranOn;
    auto needed = threads.Post([&] { ranOn = std::this_thread::get_id(); });
    // With the worker blocked, only the calling thread can run `needed`; the check after this
    // confirms it ran there.
    threads.Finish(needed);
    EXPECT_EQ(ranOn, std::this_thread::get_id()) << "not left waiting behind the busy task";
    EXPECT_TRUE(threads.Finished(*needed));
    EXPECT_FALSE(threads.Finished(*busy));
    // Releasing before finishing `busy` lets the worker complete it; otherwise `Finish(busy)`
    // would wait on a task that can never end.
    release.set_value();
    threads.Finish(busy);
    EXPECT_TRUE(busyRan);

    std::atomic<int> runs{0};
    std::vector<std::shared_ptr<TDecodeThreads::TTask>> tasks;
    for (int i = 0; i < 50; ++i) tasks.push_back(threads.Post([&] { ++runs; }));
    // Finishing in reverse order makes the caller take tasks still queued while the worker drains
    // the front of the queue. Both can reach the same task, which must still run once.
    for (auto it = tasks.rbegin(); it != tasks.rend(); ++it) threads.Finish(*it);
    EXPECT_EQ(runs, 50) << "each task once, wherever it ran";
}

TEST(DecodeThreads, WithoutThreadsTasksRunWhenFinishedAndQueuedWorkIsDroppedAtTheEnd) {
    std::atomic<int> runs{0};
    {
        TDecodeThreads none(0);
        // With no threads, `Post` only queues the task; nothing runs until `Finish`.
        auto task = none.Post([&] { ++runs; });
        EXPECT_EQ(runs, 0);
        none.Finish(task);
        EXPECT_EQ(runs, 1);
    }
    std::promise<void> release, start;
    std::shared_future<void> released = release.get_future().share();
    std::thread releaser;
    {
        TDecodeThreads one(1);
        one.Post([&] {
            start.set_value();
            released.wait();
            ++runs;
        });
        one.Post([&] { runs += 100; });
        // Waiting for `start` makes sure the first task is already running, not queued, when the
        // block ends.
        start.get_future().wait();
        // The releaser frees the running task 20 ms later, while the destructor at the end of this
        // block is waiting. The destructor waits for that task but drops the queued +100 one.
        releaser = std::thread([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            release.set_value();
        });
    }
    releaser.join();
    // The 2 is one run from the threadless block and one from the task that was running; the
    // dropped task would have added 100.
    EXPECT_EQ(runs, 2) << "the running task finished, the queued one was dropped";
}

}  // namespace
