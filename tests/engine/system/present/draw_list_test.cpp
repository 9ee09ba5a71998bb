// Redrawing only where a frame changed must give the picture of drawing it whole, pixel for
// pixel: moving, stretched and turned pictures, triangles, and pictures added or taken away.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "engine/system/pictures/atlas_pages.h"
#include "engine/system/present/draw_list.h"

namespace {

// A picture whose every pixel differs from its neighbours, so that a stretch sampled from
// another origin (a seam) shows.
SDL_Surface* Pattern(int width, int height, bool transparent) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    for (int y = 0; y < height; ++y) {
        auto* row = static_cast<uint8_t*>(surface->pixels) + y * surface->pitch;
        for (int x = 0; x < width; ++x) {
            // Each channel wraps to a byte, so neighbouring pixels differ and a stretch sampled at
            // a shifted origin changes the result.
            row[x * 4] = static_cast<uint8_t>(x * 7 + y * 3);
            row[x * 4 + 1] = static_cast<uint8_t>(x * x + y * 11);
            row[x * 4 + 2] = static_cast<uint8_t>(y * y * 5 + x);
            // Transparent alpha stays between 128 and 255, so every sprite pixel blends visibly
            // and none vanishes.
            row[x * 4 + 3] = transparent ? static_cast<uint8_t>(128 + (x + y) % 128) : 255;
        }
    }
    return surface;
}

struct TScript {
    const char* name;
    int outputWidth, outputHeight;
    bool stretchedBackground;
};

class DrawList : public ::testing::TestWithParam<TScript> {
protected:
    // Two identical outputs: `whole` is redrawn fully every frame, `parts` only in changed areas.
    // Their pixels are compared afterwards.
    void SetUp() override {
        const TScript& script = GetParam();
        whole = SDL_CreateRGBSurfaceWithFormat(0, script.outputWidth, script.outputHeight, 32,
                                               SDL_PIXELFORMAT_RGBA32);
        parts = SDL_CreateRGBSurfaceWithFormat(0, script.outputWidth, script.outputHeight, 32,
                                               SDL_PIXELFORMAT_RGBA32);
        wholeRenderer = SDL_CreateSoftwareRenderer(whole);
        partsRenderer = SDL_CreateSoftwareRenderer(parts);
        ASSERT_TRUE(wholeRenderer && partsRenderer) << SDL_GetError();
        // Each renderer gets its own textures made from the same patterns, since a texture cannot
        // be shared across renderers.
        for (SDL_Renderer* renderer : {wholeRenderer, partsRenderer}) {
            SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
            Textures made;
            // In the stretched case the 400x300 background is drawn over the whole field, so
            // linear sampling matters at every redrawn edge.
            SDL_Surface* back = Pattern(script.stretchedBackground ? 400 : 800,
                                        script.stretchedBackground ? 300 : 600, false);
            SDL_Surface* sprite = Pattern(40, 30, true);
            made.back = SDL_CreateTextureFromSurface(renderer, back);
            made.sprite = SDL_CreateTextureFromSurface(renderer, sprite);
            SDL_SetTextureBlendMode(made.sprite, SDL_BLENDMODE_BLEND);
            SDL_SetTextureScaleMode(made.back, SDL_ScaleModeLinear);
            SDL_SetTextureScaleMode(made.sprite, SDL_ScaleModeLinear);
            SDL_FreeSurface(back);
            SDL_FreeSurface(sprite);
            (renderer == wholeRenderer ? wholeTextures : partsTextures) = made;
        }
    }
    void TearDown() override {
        SDL_DestroyRenderer(wholeRenderer);
        SDL_DestroyRenderer(partsRenderer);
        SDL_FreeSurface(whole);
        SDL_FreeSurface(parts);
    }

    struct Textures {
        SDL_Texture* back = nullptr;
        SDL_Texture* sprite = nullptr;
        // Each `Textures` instance takes fresh serials, so the two renderers' textures never share
        // one.
        uint64_t backSerial = NewTextureSerial(), spriteSerial = NewTextureSerial();
    };

    // Frame number step of a scene where things move, turn, grow, come and go.
    void Record(TDrawList& list, const Textures& textures, int step) {
        const TScript& script = GetParam();
        // The field placement follows the output size; sprite offsets below are added to the
        // field's corner in output pixels.
        const TFieldPlacement field = TFieldPlacement::Fit(script.outputWidth, script.outputHeight);
        list.Begin(field, script.outputWidth, script.outputHeight);
        int backWidth = 0, backHeight = 0;
        SDL_QueryTexture(textures.back, nullptr, nullptr, &backWidth, &backHeight);
        const float scale = field.scale;
        // The background covers the field: 800 x 600 multiplied by the field's scale and rounded.
        list.Copy(textures.back, textures.backSerial, {0, 0, backWidth, backHeight},
                  {field.left, field.top, std::round(800 * scale), std::round(600 * scale)}, 0,
                  SDL_FLIP_NONE);
        const SDL_Rect all{0, 0, 40, 30};
        // 1:1, moving across.
        list.Copy(textures.sprite, textures.spriteSerial, all,
                  {field.left + 100 + step * 7.0f, field.top + 50, 40, 30}, 0, SDL_FLIP_NONE);
        // Stretched, growing, over another picture that stays.
        list.Copy(textures.sprite, textures.spriteSerial, all, {field.left + 300, field.top + 300, 80, 60}, 0,
                  SDL_FLIP_NONE);
        // Grows by 3x2 pixels per step, flipped, overlapping the fixed 80x60 copy drawn just
        // before.
        list.Copy(textures.sprite, textures.spriteSerial, all,
                  {field.left + 290, field.top + 280, 40.0f + step * 3, 30.0f + step * 2}, 0,
                  SDL_FLIP_HORIZONTAL);
        // Turning on the spot.
        list.Copy(textures.sprite, textures.spriteSerial, all, {field.left + 500, field.top + 200, 40, 30},
                  step * 17.0, SDL_FLIP_NONE);
        // Present every other frame.
        if (step % 2 == 0)
            list.Copy(textures.sprite, textures.spriteSerial, all,
                      {field.left + 600, field.top + 400, 40, 30}, 0, SDL_FLIP_NONE);
        // A chain of small stretched pictures overlapping each other, creeping along: a rectangle
        // redrawn must hold each of them whole.
        for (int i = 0; i < 8; ++i) {
            // Spaced 17 apart but 22 wide, so neighbours overlap by 5 pixels; rows alternate by 0,
            // 9 and 18 pixels.
            list.Copy(textures.sprite, textures.spriteSerial, all,
                      {field.left + 420 + i * 17.0f + step * 3, field.top + 460 + (i % 3) * 9.0f, 22, 17}, 0,
                      SDL_FLIP_NONE);
        }
        // Triangles, as texts and particles are drawn, sliding down.
        std::vector<SDL_Vertex> vertices;
        // The quad slides down 5 pixels per step; indices 0,1,2 and 0,2,3 split it into two
        // triangles.
        const float y = field.top + 100 + step * 5.0f;
        const SDL_Color color{255, 200, 100, 180};
        vertices.push_back({{field.left + 50, y}, color, {0, 0}});
        vertices.push_back({{field.left + 150, y}, color, {1, 0}});
        vertices.push_back({{field.left + 150, y + 60}, color, {1, 1}});
        vertices.push_back({{field.left + 50, y + 60}, color, {0, 1}});
        list.Geometry(textures.sprite, textures.spriteSerial, vertices, {0, 1, 2, 0, 2, 3});
        // Reaching past the field's left edge, moving.
        list.Copy(textures.sprite, textures.spriteSerial, all,
                  {field.left - 20 + step, field.top + 500, 40, 30}, 0, SDL_FLIP_NONE);
    }

    SDL_Surface* whole = nullptr;
    SDL_Surface* parts = nullptr;
    SDL_Renderer* wholeRenderer = nullptr;
    SDL_Renderer* partsRenderer = nullptr;
    Textures wholeTextures, partsTextures;
};

TEST_P(DrawList, RedrawingTheChangedAreasGivesThePictureOfTheWholeFrame) {
    TDrawList shown, wholeFrame, frame;
    // Both renderers draw the first frame whole: SDL's software renderer rounds the first blit of
    // a picture slightly differently from later ones, which is no fault of redrawing in parts.
    Record(shown, partsTextures, 0);
    shown.Replay(partsRenderer);
    Record(wholeFrame, wholeTextures, 0);
    wholeFrame.Replay(wholeRenderer);
    for (int step = 1; step <= 12; ++step) {
        Record(frame, partsTextures, step);
        // Changed areas are found by comparing this frame with the last one shown; each step moves
        // something, so the list is never empty.
        const std::vector<SDL_Rect> areas = frame.ChangedAreas(shown);
        EXPECT_FALSE(areas.empty()) << "step " << step;
        for (const SDL_Rect& area : areas) frame.Replay(partsRenderer, area);
        SDL_RenderFlush(partsRenderer);
        // The frame just drawn becomes the reference for the next step's comparison.
        shown.CopyFrom(frame);

        Record(wholeFrame, wholeTextures, step);
        wholeFrame.Replay(wholeRenderer);
        SDL_RenderFlush(wholeRenderer);
        // Every byte is compared; the first and last differing positions are kept only to frame
        // the failure message.
        int differing = 0, firstX = -1, firstY = -1, lastX = -1, lastY = -1;
        for (int y = 0; y < whole->h; ++y) {
            const auto* a = static_cast<const uint8_t*>(whole->pixels) + y * whole->pitch;
            const auto* b = static_cast<const uint8_t*>(parts->pixels) + y * parts->pitch;
            for (int x = 0; x < whole->w; ++x) {
                if (std::memcmp(a + x * 4, b + x * 4, 4) == 0) continue;
                if (differing++ == 0) firstX = x, firstY = y;
                lastX = x, lastY = y;
            }
        }
        // ASSERT stops at the first step that differs, since every later step is built on it.
        ASSERT_EQ(differing, 0) << "pixels differing at step " << step << ", from (" << firstX << ", "
                                << firstY << ") to (" << lastX << ", " << lastY << ")";
    }
}

TEST_P(DrawList, AFrameLikeTheLastHasNoChangedAreaAndTheSameSignature) {
    TDrawList first, second;
    Record(first, partsTextures, 3);
    Record(second, partsTextures, 3);
    // Two recordings of the same step must give equal signatures and no changed area.
    EXPECT_EQ(first.Signature(), second.Signature());
    EXPECT_TRUE(second.ChangedAreas(first).empty());
    Record(second, partsTextures, 4);
    // Step 4 differs from step 3, so its signature must differ.
    EXPECT_NE(first.Signature(), second.Signature());
}

// Three outputs: a window with a 1:1 background, a window with a stretched background, and a wider
// output where the field is letterboxed. Each case is named after its script.
INSTANTIATE_TEST_SUITE_P(Outputs, DrawList,
                         ::testing::Values(TScript{"WindowOneToOneBackground", 800, 600, false},
                                           TScript{"WindowStretchedBackground", 800, 600, true},
                                           TScript{"WideOutputLetterboxed", 1000, 560, false}),
                         [](const auto& tested) { return std::string(tested.param.name); });

TEST(DrawListAreas, OnlyThePlacesOfWhatMovedAreRedrawn) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 800, 600, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    SDL_Surface* picture = Pattern(40, 30, true);
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, picture);
    const TFieldPlacement field = TFieldPlacement::Fit(800, 600);
    const uint64_t serial = NewTextureSerial();
    TDrawList before, after;
    // Both lists share a still picture at (10, 10); only the second picture moves, from x 400 to x
    // 404.
    for (TDrawList* list : {&before, &after}) {
        list->Begin(field, 800, 600);
        list->Copy(texture, serial, {0, 0, 40, 30}, {10, 10, 40, 30}, 0, SDL_FLIP_NONE);
    }
    before.Copy(texture, serial, {0, 0, 40, 30}, {400, 300, 40, 30}, 0, SDL_FLIP_NONE);
    after.Copy(texture, serial, {0, 0, 40, 30}, {404, 300, 40, 30}, 0, SDL_FLIP_NONE);
    const std::vector<SDL_Rect> areas = after.ChangedAreas(before);
    ASSERT_EQ(areas.size(), 1u);
    // The one area must cover the old place and the new one, from x 400 to 404 + 40 = 444.
    EXPECT_LE(areas[0].x, 400);
    EXPECT_GE(areas[0].x + areas[0].w, 444);
    // Anything holding both pictures would be far larger than 60 x 40 = 2400 pixels, while the two
    // places of the moved one fit in 44 x 30.
    EXPECT_LT(areas[0].w * areas[0].h, 60 * 40) << "the still picture at (10, 10) is not redrawn";
    SDL_DestroyTexture(texture);
    SDL_FreeSurface(picture);
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
}

}  // namespace
