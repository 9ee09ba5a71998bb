// The picture cache: one decode per file however it is spelled, empty pictures for files that
// cannot be read, and textures made again for a new renderer.
#include <gtest/gtest.h>

#include <SDL.h>

#include <set>

#include "engine/system/texture_cache.h"
#include "fixtures.h"
#include "platform/game_path.h"

namespace {

// SetUp points the game directory at a fresh folder and writes eleven 8 x 4 red PNG frames. It
// also writes a 2 x 2 DDS of white at alpha 128 and a file that has the PNG signature but no real
// image after it. TearDown puts the saved directory back.
class TextureCache : public ::testing::Test {
protected:
    void SetUp() override {
        saved = GameDirectory();
        SetGameDirectory(folder.Path().string());
        for (int i = 1; i <= 11; ++i)
            folder.Write("data/eggs/red/" + std::to_string(i) + ".png", SolidPng(8, 4, {255, 0, 0, 255}));
        folder.Write("data/particle.dds", DdsBytes(2, 2, std::vector<TRgba>(4, {255, 255, 255, 128})));
        folder.Write("data/broken.png", std::string("\x89PNG\r\n\x1a\n not really"));
    }
    void TearDown() override { SetGameDirectory(saved); }

    TTempFolder folder;
    std::string saved;
};

// 65 eggs of 11 frames each make 715 creations. Odd eggs use lower-case backslashed names and even
// ones mixed case, yet only the eleven files found are decoded.
TEST_F(TextureCache, ALevelStartOf715CreationsDecodesEachOfItsElevenFilesOnce) {
    TTextureCache cache;
    std::vector<int> handles;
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
    // Handles 0 and 11 both name frame 1, one with each spelling.
    EXPECT_EQ(first, cache.Find(handles[11])) << "the same file is the same picture";
    EXPECT_EQ(first->width, 8);
    EXPECT_EQ(first->height, 4);
    EXPECT_FALSE(first->missing);

    // Destroying one handle forgets only that handle; the shared picture stays for the rest.
    cache.DestroyHandle(handles[0]);
    EXPECT_FALSE(cache.Find(handles[0]));
    EXPECT_EQ(cache.Find(handles[11]), first) << "other handles keep the picture";
}

// A missing file and an undecodable one each count one decode, shared by both handles. The picture
// is marked missing with width 0 and no texture. Handle 0 and an unknown number find nothing.
TEST_F(TextureCache, UnreadableFilesGiveEmptyPicturesDecodedOnce) {
    TTextureCache cache;
    for (const char* name : {"data\\missing.png", "data\\broken.png"}) {
        const int a = cache.CreateHandle(name), b = cache.CreateHandle(name);
        ASSERT_NE(a, 0);
        auto picture = cache.Find(a);
        ASSERT_TRUE(picture);
        EXPECT_TRUE(picture->missing) << name;
        EXPECT_EQ(picture->width, 0);
        EXPECT_EQ(cache.Find(b), picture);
        EXPECT_EQ(cache.Texture(*picture).texture, nullptr);
    }
    EXPECT_EQ(cache.DecodeCount(), 2);
    EXPECT_FALSE(cache.Find(0));
    EXPECT_FALSE(cache.Find(12345));
}

TEST_F(TextureCache, UploadsToTheRendererAndAgainToANewOne) {
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 16, 16, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* first = SDL_CreateSoftwareRenderer(target);
    // Two software renderers on one surface stand for the old renderer and its replacement.
    SDL_Renderer* second = SDL_CreateSoftwareRenderer(target);
    ASSERT_TRUE(first && second) << SDL_GetError();
    {
        TTextureCache cache;
        auto before = cache.Find(cache.CreateHandle("data\\particle.dds"));
        ASSERT_TRUE(before);
        EXPECT_EQ(before->width, 2);
        cache.SetRenderer(first);
        // The upload is made on the first ask after a renderer is set; asking again returns the
        // same texture.
        const TTextureArea placed = cache.Texture(*before);
        ASSERT_NE(placed.texture, nullptr);
        EXPECT_EQ(cache.Texture(*before).texture, placed.texture) << "uploaded once";
        // Loaded while a renderer is set, the picture is placed at once. The count reaches 2: the
        // particle and this frame.
        auto after = cache.Find(cache.CreateHandle("data\\eggs\\red\\1.png"));
        EXPECT_TRUE(after->placed.texture) << "made while there is a renderer: uploaded at once";
        EXPECT_EQ(cache.DecodeCount(), 2);

        // Changing the renderer drops the textures made for the old one. The next ask decodes the
        // file again, and with no renderer set there is no texture.
        cache.SetRenderer(second);
        EXPECT_FALSE(before->placed.texture);
        EXPECT_NE(cache.Texture(*before).texture, nullptr);
        EXPECT_EQ(cache.DecodeCount(), 3) << "decoded again for the new renderer";
        cache.SetRenderer(nullptr);
        EXPECT_EQ(cache.Texture(*before).texture, nullptr);
    }
    SDL_DestroyRenderer(first);
    SDL_DestroyRenderer(second);
    SDL_FreeSurface(target);
}

TEST_F(TextureCache, SmallTransparentPicturesShareAtlasPagesLargeAndOpaqueOnesDoNot) {
    folder.Write("data/big.png", SolidPng(600, 20, {0, 0, 255, 255}));
    // An empty file is written first; SDL_SaveBMP then writes the real picture over it.
    folder.Write("data/opaque.bmp", std::vector<uint8_t>());
    // RGB24 has no alpha channel, so the picture is opaque.
    SDL_Surface* opaque = SDL_CreateRGBSurfaceWithFormat(0, 30, 20, 24, SDL_PIXELFORMAT_RGB24);
    SDL_SaveBMP(opaque, (folder.Path() / "data/opaque.bmp").c_str());
    SDL_FreeSurface(opaque);
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 16, 16, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target);
    {
        TTextureCache cache;
        cache.SetRenderer(renderer);
        std::vector<TTextureArea> eggs;
        for (int i = 1; i <= 11; ++i)
            eggs.push_back(cache.Texture(*cache.Load("data\\eggs\\red\\" + std::to_string(i) + ".png")));
        // The eleven small frames fill one 2048-wide page and one page of half-size copies.
        EXPECT_EQ(cache.PageCount(), 1u);
        EXPECT_EQ(cache.HalfPageCount(), 1u);
        for (const TTextureArea& egg : eggs) {
            EXPECT_EQ(egg.texture, eggs[0].texture) << "one page for all";
            EXPECT_EQ(egg.area.w, 8);
            EXPECT_EQ(egg.area.h, 4);
            EXPECT_EQ(egg.textureWidth, 2048);
        }
        for (size_t i = 1; i < eggs.size(); ++i) {
            const SDL_Rect a = eggs[i - 1].area, b = eggs[i].area;
            // Either the next picture starts at least two paddings past this one's right edge, or
            // it sits on a lower row at least two paddings below. Only neighbours in loading order
            // are checked.
            const bool apart =
                a.x + a.w + 2 * TAtlasPages::Padding <= b.x || b.y >= a.y + a.h + 2 * TAtlasPages::Padding;
            EXPECT_TRUE(apart) << "pictures " << i << " and " << i + 1 << " keep their padding apart";
        }
        // The 600-wide picture and the opaque one each get a texture of their own, covered whole
        // from x 0.
        for (const char* name : {"data\\big.png", "data\\opaque.bmp"}) {
            const TTextureArea own = cache.Texture(*cache.Load(name));
            ASSERT_NE(own.texture, nullptr) << name;
            EXPECT_NE(own.texture, eggs[0].texture) << name;
            EXPECT_EQ(own.area.x, 0);
            EXPECT_EQ(own.area.w, own.textureWidth);
        }

        // Drawn at half its size or less, a picture comes from its half-size copy.
        auto egg = cache.Load("data\\eggs\\red\\1.png");
        // A drawn size of 4 x 2 is half of 8 x 4, so the half-size copy is used. 3 x 1.5 is
        // smaller still and uses the same copy whatever the last argument.
        const TTextureArea half = cache.Texture(*egg, 4, 2, true);
        EXPECT_EQ(half.area.w, 4);
        EXPECT_EQ(half.area.h, 2);
        EXPECT_NE(half.texture, eggs[0].texture) << "the half copies have pages of their own";
        EXPECT_EQ(cache.Texture(*egg, 3, 1.5f, false).texture, half.texture);
        EXPECT_EQ(cache.Texture(*egg, 5, 2, true).texture, eggs[0].texture)
            << "larger than the copy: the full one";
        auto big = cache.Load("data\\big.png");
        // 300 is exactly half of 600, so the half copy is used even though this picture has no
        // atlas page. One pixel more falls back to the full 600.
        EXPECT_EQ(cache.Texture(*big, 300, 10, true).area.w, 300);
        EXPECT_EQ(cache.Texture(*big, 301, 10, true).area.w, 600);
    }
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(target);
}

}  // namespace
