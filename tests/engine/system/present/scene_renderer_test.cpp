// Drawing the scene into a picture with SDL's software renderer (no display needed): the
// layer order, sprite size and turn, text placement and particles, checked pixel by pixel.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cmath>
#include <tuple>

#include "engine/system/present/scene_renderer.h"
#include "engine/system/text/text_layer.h"
#include "fixtures.h"
#include "platform/game_path.h"

namespace {

struct TPixel {
    int r, g, b;
};

class SceneRenderer : public ::testing::Test {
protected:
    void SetUp() override {
        saved = GameDirectory();
        SetGameDirectory(folder.Path().string());
        folder.Write("data/sprite.x", QuadMesh());
        folder.Write("data/back.png", SolidPng(16, 16, {0, 0, 255, 255}));
        folder.Write("data/middle.png", SolidPng(16, 16, {0, 255, 0, 255}));
        folder.Write("data/front.png", SolidPng(16, 16, {255, 0, 0, 255}));
        folder.Write("data/white.png", SolidPng(16, 16, {255, 255, 255, 255}));
        folder.Write("data/font.wid", FontBytes(TFontFixture{}));
        target = SDL_CreateRGBSurfaceWithFormat(0, 800, 600, 32, SDL_PIXELFORMAT_RGBA32);
        renderer = SDL_CreateSoftwareRenderer(target);
        ASSERT_TRUE(renderer) << SDL_GetError();
        textures.SetRenderer(renderer);
    }
    void TearDown() override {
        textures.SetRenderer(nullptr);
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(target);
        SetGameDirectory(saved);
    }

    int Sprite(const char* picture, float x, float y, float scale, int priority = 0) {
        const int sprite = sprites.Create("DATA\\Sprite.x");
        TSprite& s = *sprites.Find(sprite);
        s.picture = textures.Load(picture);
        s.x = x;
        s.y = y;
        s.scaleX = s.scaleY = scale;
        s.shown = true;
        if (priority) s.layer = LayerOfPriority(priority);
        return sprite;
    }

    void Draw() {
        DrawScene(renderer, TFieldPlacement::Fit(800, 600), {textures, sprites, particles, text});
        SDL_RenderPresent(renderer);
    }

    // The pixel at world (x, y).
    TPixel At(float x, float y) const {
        const int px = static_cast<int>(std::floor(400 + x * 25)),
                  py = static_cast<int>(std::floor(300 - y * 25));
        const auto* row = static_cast<const uint8_t*>(target->pixels) + py * target->pitch;
        return {row[px * 4], row[px * 4 + 1], row[px * 4 + 2]};
    }

    TTempFolder folder;
    std::string saved;
    SDL_Surface* target = nullptr;
    SDL_Renderer* renderer = nullptr;
    TTextureCache textures;
    TSprites sprites;
    TParticleWorld particles;
    TTextLayer text;
};

// The pixel has the colour, give or take the rounding of blending and filtering.
::testing::AssertionResult Looks(TPixel seen, int r, int g, int b) {
    if (std::abs(seen.r - r) < 8 && std::abs(seen.g - g) < 8 && std::abs(seen.b - b) < 8) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "the pixel is (" << seen.r << ", " << seen.g << ", " << seen.b
                                         << "), not (" << r << ", " << g << ", " << b << ")";
}

TEST_F(SceneRenderer, PriorityDecidesTheOrderAndCreationOrderDecidesWithinALayer) {
    // Made front first and back last, overlapping; each 3.2 x 3.2 world units.
    Sprite("data\\front.png", 0, 0, 2, 1);
    Sprite("data\\middle.png", -1, 0, 2);
    Sprite("data\\white.png", -1, 1.5f, 2);  // middle layer too, made later: above green
    Sprite("data\\back.png", -2, 0, 2, 2);
    const int hidden = Sprite("data\\front.png", -6, 0, 1);
    sprites.Find(hidden)->shown = false;
    Draw();
    EXPECT_TRUE(Looks(At(-3, -1), 0, 0, 255));     // the back sprite alone
    EXPECT_TRUE(Looks(At(-2, -1), 0, 255, 0));     // never-set priority over the back
    EXPECT_TRUE(Looks(At(-2, 1), 255, 255, 255));  // the later middle sprite over the earlier one
    EXPECT_TRUE(Looks(At(0, -1), 255, 0, 0));      // the front over all
    EXPECT_TRUE(Looks(At(0, 1), 255, 0, 0));
    EXPECT_TRUE(Looks(At(-6, 0), 0, 0, 0));  // hidden sprites are not drawn
}

TEST_F(SceneRenderer, ASpriteCoversItsMeshTimesItsScaleTurnedCounterClockwise) {
    const int sprite = Sprite("data\\middle.png", 4, 2, 2.5f);  // 4 x 4 world units
    Draw();
    EXPECT_TRUE(Looks(At(2.05f, 0.05f), 0, 255, 0));
    EXPECT_TRUE(Looks(At(5.95f, 3.95f), 0, 255, 0));
    EXPECT_TRUE(Looks(At(1.9f, 2), 0, 0, 0));
    EXPECT_TRUE(Looks(At(6.1f, 2), 0, 0, 0));

    sprites.Find(sprite)->degrees = 30;
    Draw();
    const float turn = 30 * 3.14159265f / 180, half = 2 * 0.95f;
    for (auto [cx, cy] : {std::pair{-1, -1}, {1, -1}, {1, 1}, {-1, 1}}) {
        const float x = 4 + half * (cx * std::cos(turn) - cy * std::sin(turn));
        const float y = 2 + half * (cx * std::sin(turn) + cy * std::cos(turn));
        EXPECT_TRUE(Looks(At(x, y), 0, 255, 0)) << "turned corner " << cx << "," << cy;
        EXPECT_TRUE(Looks(At(4 + 1.95f * cx, 2 + 1.95f * cy), 0, 0, 0))
            << "unturned corner " << cx << "," << cy;
    }
}

TEST_F(SceneRenderer, InAWiderOutputTheFieldIsLetterboxedAndNothingShowsOnTheBars) {
    SDL_Surface* wide = SDL_CreateRGBSurfaceWithFormat(0, 1000, 500, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* wideRenderer = SDL_CreateSoftwareRenderer(wide);
    textures.SetRenderer(wideRenderer);
    Sprite("data\\front.png", -16, 0, 4);  // reaches 3.2 world units past the left edge
    const TFieldPlacement field = TFieldPlacement::Fit(1000, 500);
    DrawScene(wideRenderer, field, {textures, sprites, particles, text});
    SDL_RenderPresent(wideRenderer);
    auto pixel = [&](int x, int y) {
        const auto* p = static_cast<const uint8_t*>(wide->pixels) + y * wide->pitch + x * 4;
        return TPixel{p[0], p[1], p[2]};
    };
    EXPECT_FLOAT_EQ(field.left, 166);  // (1000 - 666.7) / 2, down to a whole pixel
    EXPECT_TRUE(Looks(pixel(167, 250), 255, 0, 0)) << "inside the field";
    EXPECT_TRUE(Looks(pixel(164, 250), 0, 0, 0)) << "on the bar";
    EXPECT_TRUE(Looks(pixel(120, 250), 0, 0, 0)) << "on the bar";
    textures.SetRenderer(renderer);
    SDL_DestroyRenderer(wideRenderer);
    SDL_FreeSurface(wide);
}

TEST_F(SceneRenderer, TextsSitOnTheirMetricsAndAreForgottenAfterTheFrame) {
    const int font = text.CreateFont("data\\FONT.wid", textures);
    text.SetColor(1, 1, 0, 1);
    // The fixture's glyphs are blocks filling the advance box across and the capitals' band up:
    // here boxes of 1.1 at -10 and -8.4 (0.5 apart), the band 16/12 * 1.1 high centred on -5.
    text.Print("##", -10, -5, 1, 1, 0.5f, font);
    Draw();
    EXPECT_TRUE(Looks(At(-9.85f, -5), 255, 255, 0));
    EXPECT_TRUE(Looks(At(-9.05f, -5), 255, 255, 0));
    EXPECT_TRUE(Looks(At(-10.15f, -5), 0, 0, 0));
    EXPECT_TRUE(Looks(At(-8.65f, -5), 0, 0, 0));  // the spacing between the blocks
    EXPECT_TRUE(Looks(At(-7.85f, -5), 255, 255, 0));
    EXPECT_TRUE(Looks(At(-7.15f, -5), 0, 0, 0));
    const float halfBand = 16.0f / 12 * 1.1f / 2;
    EXPECT_TRUE(Looks(At(-9.5f, -5 + halfBand - 0.12f), 255, 255, 0));
    EXPECT_TRUE(Looks(At(-9.5f, -5 + halfBand + 0.12f), 0, 0, 0));
    EXPECT_TRUE(Looks(At(-9.5f, -5 - halfBand + 0.12f), 255, 255, 0));
    EXPECT_TRUE(Looks(At(-9.5f, -5 - halfBand - 0.12f), 0, 0, 0));

    text.ForgetPrinted();
    Draw();
    EXPECT_TRUE(Looks(At(-9.5f, -5), 0, 0, 0));
}

TEST_F(SceneRenderer, AFontsHalosGoUnderAllItsGlyphsInAColourThatStandsOutFromTheText) {
    // At scale 2 the blocks are 2.2 wide and 0.3 apart, their halos 3 atlas pixels (0.55 world
    // units) wide: the first block's halo reaches over the second block.
    folder.Write("data/halo.wid",
                 FontBytes(TFontFixture{.cellWidth = 20, .leftPad = 4, .covered = {'#'}, .haloPad = 3}));
    const int font = text.CreateFont("data\\halo.wid", textures);
    Sprite("data\\middle.png", 0, 0, 20);  // a green ground under everything
    text.SetColor(1, 1, 1, 1);
    text.Print("##", -10, 5, 2, 2, 0.3f, font);
    text.SetColor(0, 0, 0, 1);
    text.Print("##", -10, -5, 2, 2, 0.3f, font);
    Draw();
    for (float y : {5.0f, -5.0f}) {
        const bool white = y > 0;
        const int ink = white ? 255 : 0;
        const TPixel halo = white ? TPixel{0, 0, 0} : TPixel{255, 247, 219};
        EXPECT_TRUE(Looks(At(-9, y), ink, ink, ink));
        EXPECT_TRUE(Looks(At(-10.3f, y), halo.r, halo.g, halo.b));  // left of the first block
        EXPECT_TRUE(Looks(At(-7.65f, y), halo.r, halo.g, halo.b));  // between the blocks
        EXPECT_TRUE(Looks(At(-7.35f, y), ink, ink, ink));           // the second block's edge
        EXPECT_TRUE(Looks(At(-10.8f, y), 0, 255, 0));               // the ground beyond
    }
}

TEST(HaloColor, IsTheOneThatStandsOutMoreFromTheText) {
    const SDL_Color black{0, 0, 0, 255}, cream{255, 247, 219, 255};
    for (SDL_Color text : {SDL_Color{255, 255, 255, 255}, SDL_Color{255, 255, 0, 255},
                           SDL_Color{255, 0, 0, 255}, SDL_Color{0, 255, 0, 128}}) {
        const SDL_Color halo = HaloColor(text);
        EXPECT_EQ(std::tie(halo.r, halo.g, halo.b, halo.a), std::tie(black.r, black.g, black.b, text.a));
    }
    for (SDL_Color text : {SDL_Color{0, 0, 0, 255}, SDL_Color{0, 0, 255, 255}, SDL_Color{120, 0, 0, 255}}) {
        const SDL_Color halo = HaloColor(text);
        EXPECT_EQ(std::tie(halo.r, halo.g, halo.b), std::tie(cream.r, cream.g, cream.b));
    }
}

TEST_F(SceneRenderer, ParticlesAreTintedWithTheirSystemsColour) {
    folder.Write("data/puff.dds", DdsBytes(4, 4, std::vector<TRgba>(16, {255, 255, 255, 255})));
    const int system = particles.CreateSystem(textures.Load("data\\puff.dds"), 1);
    TParticleSystem& s = *particles.FindSystem(system);
    s.from = {1, 0.5f, 0};
    s.to = {1, 0.5f, 0};
    s.shown = true;
    const int emitter = particles.CreateEmitter(system);
    TEmitter& e = *particles.FindEmitter(emitter);
    e.x = 3;
    e.y = -3;
    e.fromWidth = e.toWidth = e.fromHeight = e.toHeight = 3;  // about 1.9 world units
    particles.Emit(emitter, 1, 0);
    particles.Step(0.1f);  // a fifth of its life: fully faded in, hardly faded out
    Draw();
    const TPixel middle = At(3, -3);
    EXPECT_GT(middle.r, 200);
    EXPECT_NEAR(middle.g, middle.r / 2, 12);
    EXPECT_LT(middle.b, 8);
    EXPECT_TRUE(Looks(At(3, -5), 0, 0, 0));
}

}  // namespace
