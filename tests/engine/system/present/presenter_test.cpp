// The compositor on SDL's dummy video driver (a window whose pixels are plain memory): a frame
// that draws another texture must reach the window even when the new texture was given the
// address of one destroyed before it, and a held frame comes back wherever the window lost it.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <vector>

#include "engine/system/pictures/atlas_pages.h"
#include "engine/system/present/presenter.h"

namespace {

class Presenter : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) GTEST_SKIP() << SDL_GetError();
        window = SDL_CreateWindow("presenter", 0, 0, 800, 600, SDL_WINDOW_HIDDEN);
        ASSERT_NE(window, nullptr) << SDL_GetError();
        setenv("COOPWARD_PRESENT", "compositor", 1);
        renderer = presenter.MakeRenderer(window);
        unsetenv("COOPWARD_PRESENT");
        ASSERT_NE(renderer, nullptr) << SDL_GetError();
        ASSERT_EQ(presenter.Mode(), TPresentMode::Compositor);
    }
    void TearDown() override {
        for (SDL_Texture* texture : textures) SDL_DestroyTexture(texture);
        if (renderer) SDL_DestroyRenderer(renderer);
        if (window) SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    SDL_Texture* Solid(Uint8 r, Uint8 g, Uint8 b) {
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 16, 16, 32, SDL_PIXELFORMAT_RGBA32);
        SDL_FillRect(surface, nullptr, SDL_MapRGBA(surface->format, r, g, b, 255));
        SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, surface);
        SDL_FreeSurface(surface);
        return texture;
    }

    // The picture drawn 1:1 and stretched (from the compositor's copy at its drawn size), and a
    // marker that moves so that every frame differs somewhere else too.
    void Show(SDL_Texture* texture, uint64_t serial, int step) {
        frame.Begin(TFieldPlacement::Fit(800, 600), 800, 600);
        frame.Copy(texture, serial, {0, 0, 16, 16}, {20, 20, 16, 16}, 0, SDL_FLIP_NONE);
        frame.Copy(texture, serial, {0, 0, 16, 16}, {100, 100, 160, 120}, 0, SDL_FLIP_NONE);
        frame.Copy(marker, markerSerial, {0, 0, 16, 16}, {400.0f + step * 20, 400, 16, 16}, 0, SDL_FLIP_NONE);
        presenter.Show(window, renderer, frame, copies);
    }

    void LoseWindowPixels() {
        SDL_Surface* surface = SDL_GetWindowSurface(window);
        SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
    }

    SDL_Color Pixel(int x, int y) const {
        SDL_Surface* surface = SDL_GetWindowSurface(window);
        Uint32 value = 0;
        SDL_memcpy(&value, static_cast<const Uint8*>(surface->pixels) + y * surface->pitch + x * 4, 4);
        SDL_Color color;
        SDL_GetRGBA(value, surface->format, &color.r, &color.g, &color.b, &color.a);
        return color;
    }

    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* marker = nullptr;
    uint64_t markerSerial = NewTextureSerial();
    std::vector<SDL_Texture*> textures;  // destroyed at the end
    TPresenter presenter;
    TResizedCopies copies;
    TDrawList frame;
};

TEST_F(Presenter, ATextureMadeAtTheAddressOfADestroyedOneIsDrawnAsTheNewPicture) {
    marker = Solid(0, 0, 255);
    textures.push_back(marker);
    SDL_Texture* red = Solid(255, 0, 0);
    Show(red, NewTextureSerial(), 0);
    ASSERT_EQ(Pixel(25, 25).r, 255);
    ASSERT_EQ(Pixel(150, 150).r, 255);

    // Textures are made until one is given the destroyed texture's address (each kept alive till
    // then, so that each try gets another). The allocator keeps the first few blocks freed of a
    // size for its plain allocations, which SDL's zeroed ones do not take: some go before.
    std::vector<SDL_Texture*> before;
    for (int i = 0; i < 16; ++i) before.push_back(Solid(0, 0, 0));
    for (SDL_Texture* texture : before) SDL_DestroyTexture(texture);
    SDL_Texture* const address = red;
    SDL_DestroyTexture(red);
    SDL_Texture* green = nullptr;
    for (int tries = 0; tries < 200 && !green; ++tries) {
        SDL_Texture* made = Solid(0, 255, 0);
        if (made == address) {
            green = made;
        } else {
            textures.push_back(made);
        }
    }
    if (!green) GTEST_SKIP() << "no texture was given the destroyed one's address (an address sanitizer)";
    textures.push_back(green);
    // The marker stays for one frame, then moves: the frame alone differs, then the frame and its
    // surroundings (the stretched copy must not be the red one's either).
    for (int step = 0; step < 2; ++step) {
        Show(green, NewTextureSerial(), step);
        const SDL_Color oneToOne = Pixel(25, 25), stretched = Pixel(150, 150);
        EXPECT_EQ(oneToOne.r, 0) << "step " << step;
        EXPECT_EQ(oneToOne.g, 255) << "step " << step;
        EXPECT_EQ(stretched.r, 0) << "step " << step;
        EXPECT_EQ(stretched.g, 255) << "step " << step;
    }
}

// The loop holds: the frame last shown is drawn again when the window system lost the window's
// pixels, and only then; hundreds of times over, since a player may leave a game paused behind
// other windows for hours (the compositor's copies of its stretched pictures must outlive them).
TEST_F(Presenter, AHeldFrameComesBackEachTimeTheWindowLosesItsPixels) {
    // A presenter of its own, without the refresh of a still picture, which would hide a loss
    // never redrawn; it makes the window's renderer anew.
    SDL_DestroyRenderer(renderer);
    setenv("COOPWARD_TEST_LAST_FRAME", "/nonexistent/frame.bmp", 1);
    setenv("COOPWARD_PRESENT", "compositor", 1);
    TPresenter held;
    renderer = held.MakeRenderer(window);
    unsetenv("COOPWARD_PRESENT");
    unsetenv("COOPWARD_TEST_LAST_FRAME");
    ASSERT_NE(renderer, nullptr) << SDL_GetError();
    ASSERT_EQ(held.Mode(), TPresentMode::Compositor);
    marker = Solid(0, 0, 255);
    textures.push_back(marker);
    SDL_Texture* red = Solid(255, 0, 0);
    textures.push_back(red);
    frame.Begin(TFieldPlacement::Fit(800, 600), 800, 600);
    frame.Copy(red, NewTextureSerial(), {0, 0, 16, 16}, {100, 100, 160, 120}, 0, SDL_FLIP_NONE);
    frame.Copy(marker, markerSerial, {0, 0, 16, 16}, {400, 400, 16, 16}, 0, SDL_FLIP_NONE);
    held.Show(window, renderer, frame, copies);
    ASSERT_EQ(Pixel(150, 150).r, 255);

    LoseWindowPixels();
    held.ShowAgain(window, renderer, frame);
    EXPECT_EQ(Pixel(150, 150).r, 0) << "drawn again with nothing lost";

    for (int loss = 0; loss < 400; ++loss) {
        LoseWindowPixels();
        held.Invalidate();
        held.ShowAgain(window, renderer, frame);
        const SDL_Color stretched = Pixel(150, 150), moved = Pixel(405, 405);
        ASSERT_TRUE(stretched.r == 255 && stretched.g == 0 && moved.b == 255) << "after loss " << loss;
    }
    // Play goes on from the held frame: a changed frame is drawn where it changed.
    frame.Begin(TFieldPlacement::Fit(800, 600), 800, 600);
    frame.Copy(red, NewTextureSerial(), {0, 0, 16, 16}, {100, 100, 160, 120}, 0, SDL_FLIP_NONE);
    frame.Copy(marker, markerSerial, {0, 0, 16, 16}, {420, 400, 16, 16}, 0, SDL_FLIP_NONE);
    held.Show(window, renderer, frame, copies);
    EXPECT_EQ(Pixel(425, 405).b, 255);
    EXPECT_EQ(Pixel(150, 150).r, 255);
}

}  // namespace
