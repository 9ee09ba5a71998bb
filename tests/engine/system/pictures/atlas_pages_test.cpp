// Atlas pages: made when first needed, as large as the rooms reserved for them, rooms apart
// with their padding, later rooms in the room left over, and pages no larger than the largest.
#include <gtest/gtest.h>

#include <SDL.h>

#include "engine/system/pictures/atlas_pages.h"

namespace {

// Owns an 8 x 8 RGBA32 surface with a software renderer on it, so pages can make textures without
// opening a window.
class AtlasPages : public ::testing::Test {
protected:
    void SetUp() override {
        target = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_RGBA32);
        renderer = SDL_CreateSoftwareRenderer(target);
        ASSERT_TRUE(renderer) << SDL_GetError();
    }
    void TearDown() override {
        // Clear runs while the renderer still exists, since the pages' textures came from Place
        // with that renderer.
        pages.Clear();
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(target);
    }

    // Every placed room with its padding, no two overlapping, each inside its page.
    void ExpectApart(const std::vector<TTextureArea>& areas) const {
        // Grows each placed area by Padding on every side. The grown area must lie within its page
        // and must not intersect any earlier area on the same texture. Areas on different pages
        // are not compared.
        for (size_t i = 0; i < areas.size(); ++i) {
            const int pad = TAtlasPages::Padding;
            const SDL_Rect a{areas[i].area.x - pad, areas[i].area.y - pad, areas[i].area.w + 2 * pad,
                             areas[i].area.h + 2 * pad};
            EXPECT_TRUE(a.x >= 0 && a.y >= 0 && a.x + a.w <= areas[i].textureWidth &&
                        a.y + a.h <= areas[i].textureHeight)
                << "room " << i << " inside its page";
            for (size_t j = 0; j < i; ++j) {
                if (areas[j].texture != areas[i].texture) continue;
                const SDL_Rect b{areas[j].area.x - pad, areas[j].area.y - pad, areas[j].area.w + 2 * pad,
                                 areas[j].area.h + 2 * pad};
                EXPECT_FALSE(SDL_HasIntersection(&a, &b)) << "rooms " << j << " and " << i;
            }
        }
    }

    SDL_Surface* target = nullptr;
    SDL_Renderer* renderer = nullptr;
    TAtlasPages pages;
};

TEST_F(AtlasPages, RoomsReservedBeforeTheFirstIsNeededShareOnePageSizedToThem) {
    std::vector<int> rooms;
    long long area = 0;
    for (int i = 0; i < 40; ++i) {
        // Sizes come from the modular formulas: widths 10..99 and heights 8..77. For example, i =
        // 1 gives 47 x 61. The padded areas are summed to judge waste.
        const int width = 10 + (i * 37) % 90, height = 8 + (i * 53) % 70;
        rooms.push_back(pages.Reserve(width, height));
        area +=
            static_cast<long long>(width + 2 * TAtlasPages::Padding) * (height + 2 * TAtlasPages::Padding);
    }
    // Reserve only records the request. The first page is made by the first Place.
    EXPECT_EQ(pages.PageCount(), 0u) << "no page before one is needed";
    std::vector<TTextureArea> areas;
    for (int room : rooms) areas.push_back(pages.Place(renderer, room));
    ASSERT_EQ(pages.PageCount(), 1u);
    const SDL_Point size = pages.PageSize(0);
    // Page sides come in steps of 16, and the page area stays under 1.5 times the total padded
    // area.
    EXPECT_EQ(size.x % 16, 0);
    EXPECT_EQ(size.y % 16, 0);
    EXPECT_LT(static_cast<long long>(size.x) * size.y, area * 3 / 2) << "little room wasted";
    for (int i = 0; i < 40; ++i) {
        EXPECT_EQ(areas[i].texture, areas[0].texture);
        // The returned area has the unpadded width, and the padding lies around it.
        EXPECT_EQ(areas[i].area.w, 10 + (i * 37) % 90);
        EXPECT_EQ(areas[i].textureWidth, size.x);
    }
    ExpectApart(areas);
}

TEST_F(AtlasPages, RoomsAskedForLaterGoWhereAPageHasRoomElseOnANewPage) {
    std::vector<TTextureArea> areas{pages.Place(renderer, pages.Reserve(100, 100))};
    // 104 = 100 + 2 * Padding, so Padding is 2 here, and 104 rounded up to a multiple of 16 is
    // 112.
    ASSERT_EQ(pages.PageSize(0).x, 112);  // 104 with its padding, in steps of 16
    areas.push_back(pages.Place(renderer, pages.Reserve(2, 2)));
    EXPECT_EQ(areas.back().texture, areas[0].texture) << "in the band left below";
    areas.push_back(pages.Place(renderer, pages.Reserve(300, 200)));
    EXPECT_NE(areas.back().texture, areas[0].texture);
    EXPECT_EQ(pages.PageCount(), 2u);
    // 300 x 200 padded is 304 x 208, already multiples of 16, so the new page is exactly that
    // large and no larger.
    EXPECT_EQ(pages.PageSize(1).x * pages.PageSize(1).y, 304 * 208);
    ExpectApart(areas);
}

// Twenty rooms of the largest side cannot share one page. The test needs at least three pages,
// none with a side above LargestPage.
TEST_F(AtlasPages, MoreThanAPageHoldsGoesOnSeveralPagesOfTheLargestSizeAtMost) {
    std::vector<int> rooms;
    for (int i = 0; i < 20; ++i)
        rooms.push_back(pages.Reserve(TAtlasPages::LargestSide, TAtlasPages::LargestSide));
    std::vector<TTextureArea> areas;
    for (int room : rooms) areas.push_back(pages.Place(renderer, room));
    EXPECT_GE(pages.PageCount(), 3u);
    for (size_t page = 0; page < pages.PageCount(); ++page) {
        EXPECT_LE(pages.PageSize(page).x, TAtlasPages::LargestPage);
        EXPECT_LE(pages.PageSize(page).y, TAtlasPages::LargestPage);
    }
    // Every area must have a page texture, even when it spills onto later pages.
    for (const TTextureArea& area : areas) ASSERT_NE(area.texture, nullptr);
    ExpectApart(areas);
}

TEST_F(AtlasPages, AFilledRoomHoldsThePictureAndItsEdgesCopiedAroundIt) {
    TSurfacePtr picture(SDL_CreateRGBSurfaceWithFormat(0, 3, 2, 32, SDL_PIXELFORMAT_RGBA32));
    // Pixels are 40, 80, ..., 240 in every byte. The last, 0x01010101 * 240, still fits each
    // channel in 8 bits.
    for (int i = 0; i < 6; ++i) static_cast<uint32_t*>(picture->pixels)[i] = 0x01010101u * (i + 1) * 40;
    TSurfacePtr padded = PadForPage(picture.get());
    ASSERT_EQ(padded->w, 3 + 2 * TAtlasPages::Padding);
    ASSERT_EQ(padded->h, 2 + 2 * TAtlasPages::Padding);
    auto at = [&](int x, int y) {
        return static_cast<const uint32_t*>(padded->pixels)[y * padded->pitch / 4 + x];
    };
    const int pad = TAtlasPages::Padding;
    // The corner of the padding repeats the picture's first pixel. The opposite corner repeats the
    // last pixel at (pad + 2, pad + 1), and the top padding row repeats the picture's top row.
    EXPECT_EQ(at(0, 0), at(pad, pad)) << "corner";
    EXPECT_EQ(at(padded->w - 1, padded->h - 1), at(pad + 2, pad + 1));
    EXPECT_EQ(at(pad + 1, 0), at(pad + 1, pad)) << "top edge";
    const int room = pages.Reserve(3, 2);
    pages.Place(renderer, room);
    // Fill takes only a surface of the room's size plus padding, 7 x 6 with Padding 2. The bare 3
    // x 2 picture is refused.
    EXPECT_TRUE(pages.Fill(room, padded.get()));
    EXPECT_FALSE(pages.Fill(room, picture.get())) << "only a picture padded to the room's size";
}

}  // namespace
