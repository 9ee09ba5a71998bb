// The picture cache: one decode per file however it is spelled, empty pictures for files that
// cannot be read, only the sizes drawn kept (the half copies in a window, the full pictures in
// full screen), pages as large as what they hold, and the same pixels whichever thread decodes.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <set>

#include "engine/system/pictures/picture_decoder.h"
#include "engine/system/pictures/texture_cache.h"
#include "engine/system/text/text_layer.h"
#include "fixtures.h"
#include "platform/game_path.h"

namespace {

// A software renderer drawing into a surface of its own: its size is the output's.
struct TTarget {
    SDL_Surface* surface;
    SDL_Renderer* renderer;
    TTarget(int width, int height)
        : surface(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32)),
          renderer(SDL_CreateSoftwareRenderer(surface)) {}
    ~TTarget() {
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
    }

    // The pixels of a texture area, copied 1:1 without blending to the top left corner.
    std::vector<uint32_t> Read(const TTextureArea& area) const {
        SDL_BlendMode blend = SDL_BLENDMODE_NONE;
        SDL_ScaleMode scale = SDL_ScaleModeLinear;
        SDL_GetTextureBlendMode(area.texture, &blend);
        SDL_GetTextureScaleMode(area.texture, &scale);
        // No blending and nearest sampling make the copy the texture's exact pixels, unmixed with
        // what the surface held before.
        SDL_SetTextureBlendMode(area.texture, SDL_BLENDMODE_NONE);
        SDL_SetTextureScaleMode(area.texture, SDL_ScaleModeNearest);
        const SDL_Rect to{0, 0, area.area.w, area.area.h};
        SDL_RenderCopy(renderer, area.texture, &area.area, &to);
        // The flush makes the software renderer write its queued copy to the surface before the
        // pixels are read back.
        SDL_RenderFlush(renderer);
        SDL_SetTextureBlendMode(area.texture, blend);
        SDL_SetTextureScaleMode(area.texture, scale);
        std::vector<uint32_t> pixels;
        // Only the top-left `area.w` x `area.h` block of the surface is read, so the area must fit
        // inside the target.
        for (int y = 0; y < area.area.h; ++y) {
            const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(surface->pixels) +
                                                                y * surface->pitch);
            pixels.insert(pixels.end(), row, row + area.area.w);
        }
        return pixels;
    }
};

class TextureCache : public ::testing::Test {
protected:
    void SetUp() override {
        // The game directory is a process-wide setting: it is saved, pointed at the temporary
        // folder for each test, and restored in `TearDown`.
        saved = GameDirectory();
        SetGameDirectory(folder.Path().string());
        // Eleven identical 8x4 solid red frames: the same pixels in distinct files, so any decode
        // count counts files, not contents.
        for (int i = 1; i <= 11; ++i)
            folder.Write("data/eggs/red/" + std::to_string(i) + ".png", SolidPng(8, 4, {255, 0, 0, 255}));
        folder.Write("data/particle.dds", DdsBytes(2, 2, std::vector<TRgba>(4, {255, 255, 255, 128})));
        // The file starts like a PNG but has no real content after that.
        folder.Write("data/broken.png", std::string("\x89PNG\r\n\x1a\n not really"));
        folder.Write("data/background.jpg", PatternPicture(160, 120, 1, TPatternKind::Jpeg));
        folder.Write("data/board.png", PatternPicture(600, 40, 2, TPatternKind::PngWithAlpha));
        folder.Write("data/hen.png", PatternPicture(81, 63, 3, TPatternKind::PngWithAlpha));
        folder.Write("data/sign.png", PatternPicture(30, 20, 4, TPatternKind::OpaquePng));
    }
    void TearDown() override { SetGameDirectory(saved); }

    std::string Path(const char* relative) const { return (folder.Path() / relative).string(); }

    TTempFolder folder;
    std::string saved;
};

TEST_F(TextureCache, ALevelStartOf715CreationsDecodesEachOfItsElevenFilesOnce) {
    TTextureCache cache;
    std::vector<int> handles;
    // 65 eggs times 11 frames gives 715 handles, all pointing at 11 files.
    for (int egg = 0; egg < 65; ++egg) {
        for (int frame = 1; frame <= 11; ++frame) {
            // The game's own spelling varies; the cache goes by the file found.
            const std::string name =
                (egg % 2 ? "data\\eggs\\red\\" : "DATA\\Eggs\\Red\\") + std::to_string(frame) + ".png";
            handles.push_back(cache.CreateHandle(name));
        }
    }
    EXPECT_EQ(cache.DecodeCount(), 11);
    EXPECT_EQ(std::set<int>(handles.begin(), handles.end()).size(), 715u)
        << "every creation is its own handle";
    auto first = cache.Find(handles[0]);
    ASSERT_TRUE(first);
    // `handles[0]` is egg 0, frame 1 and `handles[11]` is egg 1, frame 1: the same file under the
    // two spellings.
    EXPECT_EQ(first, cache.Find(handles[11])) << "the same file is the same picture";
    EXPECT_EQ(first->width, 8) << "known from the header, before the file is decoded";
    EXPECT_EQ(first->height, 4);
    EXPECT_FALSE(first->missing);

    // Destroying one handle drops only that handle; the picture lives on while other handles refer
    // to it.
    cache.DestroyHandle(handles[0]);
    EXPECT_FALSE(cache.Find(handles[0]));
    EXPECT_EQ(cache.Find(handles[11]), first) << "other handles keep the picture";
    // Finishing the background decodes must not add any: the 11 counted at creation are all there
    // are.
    cache.FinishDecoding();
    EXPECT_EQ(cache.DecodeCount(), 11);
}

TEST_F(TextureCache, UnreadableFilesGiveEmptyPicturesDecodedOnce) {
    // Damaged after a sound header: found out only by decoding, in the background.
    std::vector<uint8_t> truncated = PatternPicture(40, 40, 5, TPatternKind::PngWithAlpha);
    // Halving the file keeps its header intact, so it looks valid until decoding fails.
    truncated.resize(truncated.size() / 2);
    folder.Write("data/truncated.png", truncated);
    TTarget target(800, 600);
    TTextureCache cache;
    cache.SetRenderer(target.renderer);
    for (const char* name : {"data\\missing.png", "data\\broken.png", "data\\truncated.png"}) {
        // Two handles per file check that a failed file is still shared between handles rather
        // than retried per handle.
        const int a = cache.CreateHandle(name), b = cache.CreateHandle(name);
        ASSERT_NE(a, 0);
        auto picture = cache.Find(a);
        ASSERT_TRUE(picture);
        EXPECT_EQ(cache.Find(b), picture);
        EXPECT_EQ(cache.Texture(*picture).texture, nullptr) << name;
        EXPECT_EQ(cache.Texture(*picture, 10, 10, true).texture, nullptr) << name;
        EXPECT_TRUE(picture->missing) << name;
        // Width 0 even for the truncated file, whose header said 40: a failed decode replaces what
        // the header gave.
        EXPECT_EQ(picture->width, 0);
    }
    // Three files, each decoded once, despite two handles and two `Texture` calls for each.
    EXPECT_EQ(cache.DecodeCount(), 3) << "not tried again at every draw";
    // Handle 0 and a handle never created both find nothing.
    EXPECT_FALSE(cache.Find(0));
    EXPECT_FALSE(cache.Find(12345));
}

TEST_F(TextureCache, PicturesAreUploadedWhenFirstDrawnAndDecodedAgainForANewRenderer) {
    TTarget first(800, 600), second(800, 600);
    ASSERT_TRUE(first.renderer && second.renderer) << SDL_GetError();
    TTextureCache cache;
    // The egg is created before any renderer exists and the hen after the 800x600 one is set, so
    // both orders are covered.
    auto egg = cache.Find(cache.CreateHandle("data\\eggs\\red\\1.png"));
    cache.SetRenderer(first.renderer);
    auto hen = cache.Find(cache.CreateHandle("data\\hen.png"));
    cache.FinishDecoding();
    EXPECT_EQ(cache.PageCount(), 0u) << "nothing drawn, nothing uploaded";
    // With a window renderer, level 1 (the half copy) is decoded ahead and its pixels are held
    // until the picture is first drawn.
    EXPECT_NE(hen->file->levels[1].pending, nullptr) << "decoded ahead, waiting for its upload";

    // 40x31 is the hen's 81x63 halved with integer division, so level 1 is used.
    const TTextureArea placed = cache.Texture(*hen, 40, 31, true);
    ASSERT_NE(placed.texture, nullptr);
    EXPECT_EQ(hen->file->levels[1].pending, nullptr) << "its pixels go once uploaded";
    EXPECT_EQ(cache.Texture(*hen, 40, 31, true).texture, placed.texture) << "uploaded once";
    // 4x2 is half of the egg's 8x4.
    EXPECT_NE(cache.Texture(*egg, 4, 2, true).texture, nullptr)
        << "asked for before there was a renderer: its half copy made once the window was known";
    EXPECT_EQ(cache.DecodeCount(), 2);

    // Changing renderer drops every uploaded texture, since textures belong to the renderer that
    // made them.
    cache.SetRenderer(second.renderer);
    EXPECT_EQ(hen->file->levels[1].placed.texture, nullptr);
    EXPECT_NE(cache.Texture(*hen, 40, 31, true).texture, nullptr);
    // Both the hen and the egg had been uploaded, so both are decoded again: 2 + 2 = 4.
    EXPECT_EQ(cache.DecodeCount(), 4) << "what was uploaded is decoded again for the new renderer";
    cache.SetRenderer(nullptr);
    EXPECT_EQ(cache.Texture(*hen).texture, nullptr);
}

TEST_F(TextureCache, InAWindowOnlyTheHalfCopiesAreMadeAndTheFullPictureWhenDrawnLarge) {
    TTarget target(800, 600);
    TTextureCache cache;
    cache.SetRenderer(target.renderer);
    // An 800x600 output draws the field at its own size, so the field is not drawn large.
    EXPECT_FALSE(cache.FieldDrawnLarge());
    auto background = cache.Load("data\\background.jpg");
    auto hen = cache.Load("data\\hen.png");
    EXPECT_TRUE(background->halfCopy);
    ASSERT_NE(cache.Texture(*background, 80, 60, true).texture, nullptr);
    // The hen's half copy serves a 40x31 draw with `false` as well.
    ASSERT_NE(cache.Texture(*hen, 40, 31, false).texture, nullptr);
    EXPECT_EQ(cache.DecodeCount(), 2);
    for (const auto& picture : {background, hen}) {
        EXPECT_EQ(picture->file->levels[0].placed.texture, nullptr) << picture->path << ": no full size";
        EXPECT_EQ(picture->file->levels[0].pending, nullptr) << picture->path;
    }

    // Drawn larger than its half copy: the full picture is decoded again, then kept.
    const TTextureArea full = cache.Texture(*hen, 41, 31, false);
    ASSERT_NE(full.texture, nullptr);
    EXPECT_EQ(full.area.w, 81);
    EXPECT_EQ(cache.DecodeCount(), 3);
    // Once the full picture is made, a full-size request and a request with no size both reuse it
    // without decoding.
    EXPECT_EQ(cache.Texture(*hen, 81, 63, true).texture, full.texture);
    EXPECT_EQ(cache.Texture(*hen).area.w, 81) << "drawn at no particular size: the full picture";
    EXPECT_EQ(cache.DecodeCount(), 3);
}

TEST_F(TextureCache, InFullScreenTheFullPicturesAreMadeAheadAndTheHalvesWhenDrawnSmall) {
    // At 1600x1200 the field is drawn large, so the full pictures are decoded ahead rather than
    // the halves.
    TTarget screen(1600, 1200);  // the field drawn at twice 800 x 600
    TTextureCache cache;
    cache.SetRenderer(screen.renderer);
    EXPECT_TRUE(cache.FieldDrawnLarge());
    auto hen = cache.Load("data\\hen.png");
    cache.FinishDecoding();
    EXPECT_NE(hen->file->levels[0].pending, nullptr);
    // In full screen no half copy is decoded ahead.
    EXPECT_EQ(hen->file->levels[1].pending, nullptr);
    EXPECT_EQ(cache.Texture(*hen, 81, 63, true).area.w, 81);
    EXPECT_EQ(cache.DecodeCount(), 1);
    // A half-size request in full screen costs a second decode, since the half copy was not made
    // ahead.
    EXPECT_EQ(cache.Texture(*hen, 40, 31, true).area.w, 40);
    EXPECT_EQ(cache.DecodeCount(), 2);
}

TEST_F(TextureCache, SmallTransparentPicturesShareAPageAsLargeAsTheyNeedLargeAndOpaqueOnesDoNot) {
    TTarget target(800, 600);
    TTextureCache cache;
    cache.SetRenderer(target.renderer);
    std::vector<std::shared_ptr<TPicture>> eggs;
    // The eggs, the 2x2 particle and the hen are all small and have alpha, so they are expected on
    // a shared page.
    for (int i = 1; i <= 11; ++i)
        eggs.push_back(cache.Load("data\\eggs\\red\\" + std::to_string(i) + ".png"));
    auto particle = cache.Load("data\\particle.dds");
    auto hen = cache.Load("data\\hen.png");
    std::vector<TTextureArea> areas;
    // Every request is made before any draw, so they all fall into the first page built.
    for (const auto& egg : eggs) areas.push_back(cache.Texture(*egg, 4, 2, true));
    areas.push_back(cache.Texture(*hen, 40, 31, true));
    areas.push_back(cache.Texture(*particle, 1, 1, true));
    EXPECT_EQ(cache.PageCount(), 1u) << "a page for everything asked for before the first draw";
    const SDL_Point page = cache.Pages().PageSize(0);
    // 64 x 128 = 8192 pixels at most, far below the 2048 x 2048 page size named in the message.
    EXPECT_LE(page.x * page.y, 64 * 128) << "sized to what it holds, not 2048 x 2048";
    for (const TTextureArea& area : areas) {
        EXPECT_EQ(area.texture, areas[0].texture) << "one page for all";
        EXPECT_EQ(area.serial, areas[0].serial) << "a texture's serial is that of its page";
        EXPECT_EQ(area.textureWidth, page.x);
        EXPECT_EQ(area.textureHeight, page.y);
    }
    // Every pair of areas is checked, each widened by `Padding` on all four sides. Padded areas
    // that do not overlap mean any two pictures are at least 2 x `Padding` pixels apart.
    for (size_t i = 0; i < areas.size(); ++i) {
        for (size_t j = 0; j < i; ++j) {
            SDL_Rect a = areas[i].area, b = areas[j].area;
            for (SDL_Rect* padded : {&a, &b}) {
                padded->x -= TAtlasPages::Padding;
                padded->y -= TAtlasPages::Padding;
                padded->w += 2 * TAtlasPages::Padding;
                padded->h += 2 * TAtlasPages::Padding;
            }
            EXPECT_FALSE(SDL_HasIntersection(&a, &b))
                << "pictures " << i << " and " << j << " and their padding";
        }
    }
    // The particle's full 2x2 copy is asked for only after the page was built, and still comes
    // back 2 wide.
    EXPECT_EQ(cache.Texture(*particle).area.w, 2) << "drawn at no particular size, asked for later";

    EXPECT_NE(areas[0].serial, 0u);
    std::vector<uint64_t> serials{areas[0].serial};
    // The board (600x40) and the background (160x120) are too large for the shared page; each gets
    // a texture of its own that starts at x 0 and spans the whole texture width.
    for (const char* name : {"data\\board.png", "data\\background.jpg"}) {
        auto picture = cache.Load(name);
        const TTextureArea own = cache.Texture(*picture);
        ASSERT_NE(own.texture, nullptr) << name;
        EXPECT_NE(own.texture, areas[0].texture) << name;
        EXPECT_EQ(std::count(serials.begin(), serials.end(), own.serial), 0)
            << name << ": a serial of its own";
        serials.push_back(own.serial);
        EXPECT_EQ(own.area.x, 0);
        EXPECT_EQ(own.area.w, own.textureWidth);
        SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
        SDL_GetTextureBlendMode(own.texture, &blend);
        // The JPEG background is opaque and must not blend; the board has alpha and must.
        EXPECT_EQ(blend, picture->file->transparent ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE) << name;
    }
    auto sign = cache.Load("data\\sign.png");
    EXPECT_FALSE(sign->file->levels[0].onPage) << "opaque: copied, not blended";

    // Drawn at half its size or less, a picture comes from its half-size copy.
    auto board = cache.Load("data\\board.png");
    // The board is 600 wide: 300 is no more than its half and uses the half copy, while 301 needs
    // the full picture.
    EXPECT_EQ(cache.Texture(*board, 300, 20, true).area.w, 300);
    EXPECT_EQ(cache.Texture(*board, 301, 20, true).area.w, 600);
    EXPECT_EQ(cache.Texture(*eggs[0], 4, 2, true).area.w, 4);
    // A 3x1.5 request on the 8x4 egg is under the half size, so the 4-wide half copy serves it.
    EXPECT_EQ(cache.Texture(*eggs[0], 3, 1.5f, false).area.w, 4);
    EXPECT_EQ(cache.Texture(*eggs[0], 5, 2, true).area.w, 8) << "larger than the copy: the full one";
}

TEST_F(TextureCache, TheSamePixelsWhicheverThreadDecodesAndAsBeforeDecodingMovedThere) {
    TTarget target(800, 600);
    // Two background threads against none, so decoding on a worker can be compared with decoding
    // on the calling thread.
    TTextureCache background(2), atOnce(0);
    for (TTextureCache* cache : {&background, &atOnce}) cache->SetRenderer(target.renderer);
    for (const char* name : {"data\\background.jpg", "data\\board.png", "data\\hen.png", "data\\sign.png",
                             "data\\particle.dds"}) {
        std::string error;
        // The reference comes from decoding the file directly, outside the cache.
        TSurfacePtr decoded = DecodePictureFile(ResolveGamePath(name), error);
        ASSERT_TRUE(decoded) << name << ": " << error;
        const std::vector<uint32_t> full = RgbaPixels(decoded.get()), half = ReferenceHalf(decoded.get());
        for (TTextureCache* cache : {&background, &atOnce}) {
            auto picture = cache->Load(name);
            const int w = picture->width, h = picture->height;
            // A request at exactly half size must give the reference box filter of the decoded
            // pixels.
            EXPECT_EQ(target.Read(cache->Texture(*picture, w / 2.0f, h / 2.0f, true)), half) << name;
            std::vector<uint32_t> drawn = target.Read(cache->Texture(*picture, w, h, true));
            if (!picture->file->transparent) {
                // For an opaque picture only colour is compared: every drawn pixel has the masked
                // byte forced to 0xFF before comparison.
                for (uint32_t& pixel : drawn) pixel |= 0xFF000000u;  // an opaque texture's alpha
            }
            EXPECT_EQ(drawn, full) << name;
        }
    }
}

TEST_F(TextureCache, APictureAskedForBeforeTheWindowIsDecodedAtOnceAndHalvedForIt) {
    TTextureCache cache;
    auto background = cache.Load("data\\background.jpg");
    // With no renderer yet, there is no way to tell whether a half or full copy will be wanted, so
    // the file is decoded once in full.
    cache.FinishDecoding();
    EXPECT_EQ(cache.DecodeCount(), 1);
    TTarget target(800, 600);
    cache.SetRenderer(target.renderer);
    // The half is made from the full decode kept since before the window existed, so the count
    // stays at 1.
    const TTextureArea half = cache.Texture(*background, 80, 60, true);
    EXPECT_EQ(half.area.w, 80);
    EXPECT_EQ(cache.DecodeCount(), 1) << "halved from what was decoded, not decoded again";
    // After the half copy is made, the full pixels are released and never uploaded.
    EXPECT_EQ(background->file->levels[0].pending, nullptr) << "the full picture is not kept";
    EXPECT_EQ(background->file->levels[0].placed.texture, nullptr);
}

TEST_F(TextureCache, AFontDecodesItsSmallCopiesAheadAndItsFullAtlasAheadOnlyInFullScreen) {
    folder.Write("data/_font/game.wid", FontBytes(TFontFixture{}));
    for (const bool fullScreen : {false, true}) {
        TTarget target(fullScreen ? 1600 : 800, fullScreen ? 1200 : 600);
        TTextureCache cache;
        cache.SetRenderer(target.renderer);
        TTextLayer text;
        const TFont* font = text.FindFont(text.CreateFont("data\\_font\\game.wid", cache));
        ASSERT_TRUE(font);
        // The font's atlas plus three halvings: 256 wide, then 128, 64 and 32.
        ASSERT_EQ(font->atlases.size(), 4u) << "the atlas and three halvings";
        EXPECT_EQ(font->atlases[0]->width, 256) << "from the atlas's header";
        EXPECT_EQ(font->atlases[3]->width, 32);
        cache.FinishDecoding();
        // One decode of the atlas yields every halved copy.
        EXPECT_EQ(cache.DecodeCount(), 1) << "one decoding makes every copy";
        const TPictureFile& file = *font->atlases[0]->file;
        // The full-size level is decoded ahead only in full screen; levels 1 to 3 are pending in
        // both modes.
        EXPECT_EQ(file.levels[0].pending != nullptr, fullScreen);
        for (int level = 1; level < 4; ++level) EXPECT_NE(file.levels[level].pending, nullptr) << level;
        EXPECT_EQ(cache.Texture(*font->atlases[0]).area.w, 256);
        // In a window the full atlas was not kept, so drawing it at full size costs a second
        // decode.
        EXPECT_EQ(cache.DecodeCount(), fullScreen ? 1 : 2)
            << "a window decodes the full atlas for its largest text";
    }
}

}  // namespace
