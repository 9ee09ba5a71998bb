// The compositor's copies of stretched pictures: one per texture serial, part and size, kept
// while drawn, let go once unused for a while or when their renderer goes.
#include <gtest/gtest.h>

#include <SDL.h>

#include "engine/system/pictures/atlas_pages.h"
#include "engine/system/pictures/resized_copies.h"

namespace {

class ResizedCopies : public ::testing::Test {
protected:
    void SetUp() override {
        output = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_RGBA32);
        renderer = SDL_CreateSoftwareRenderer(output);
        ASSERT_NE(renderer, nullptr) << SDL_GetError();
        SDL_Surface* pixels = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_RGBA32);
        SDL_FillRect(pixels, nullptr, SDL_MapRGBA(pixels->format, 200, 10, 10, 255));
        texture = SDL_CreateTextureFromSurface(renderer, pixels);
        SDL_FreeSurface(pixels);
    }
    void TearDown() override {
        copies.Clear();
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(output);
    }

    SDL_Surface* output = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
    const SDL_Rect all{0, 0, 8, 8};
    TResizedCopies copies;
};

TEST_F(ResizedCopies, OneCopyForEachSerialPartAndSizeKeptWhileDrawn) {
    const uint64_t serial = NewTextureSerial();
    SDL_Texture* copy = copies.Get(renderer, texture, serial, all, 20, 10);
    ASSERT_NE(copy, nullptr);
    int width = 0, height = 0;
    SDL_QueryTexture(copy, nullptr, nullptr, &width, &height);
    EXPECT_EQ(width, 20);
    EXPECT_EQ(height, 10);
    EXPECT_EQ(copies.Get(renderer, texture, serial, all, 20, 10), copy);
    // The same texture object under another serial (SDL gave a destroyed one's address again),
    // another part or another size: other copies.
    EXPECT_NE(copies.Get(renderer, texture, NewTextureSerial(), all, 20, 10), copy);
    EXPECT_NE(copies.Get(renderer, texture, serial, {0, 0, 4, 4}, 20, 10), copy);
    EXPECT_NE(copies.Get(renderer, texture, serial, all, 21, 10), copy);
    EXPECT_EQ(copies.Count(), 4u);

    // Drawn every frame, the first stays; the others, no longer asked for, go.
    for (uint64_t frame = 0; frame < 2 * TResizedCopies::KeptFrames; ++frame) {
        copies.NextFrame();
        EXPECT_EQ(copies.Get(renderer, texture, serial, all, 20, 10), copy);
    }
    EXPECT_EQ(copies.Count(), 1u);
    copies.Clear();
    EXPECT_EQ(copies.Count(), 0u);
}

}  // namespace
