// The field on the screen: letterboxed at any output size, world units to pixels, the pointer
// as fractions of the field.
#include <gtest/gtest.h>

#include "engine/system/basics/field.h"

namespace {

TEST(Field, FitsTheLargestFieldOfItsAspectCentredInTheOutput) {
    const struct {
        int width, height;
        float left, top, scale;
    } cases[] = {
        {800, 600, 0, 0, 1},          // the window
        {1920, 1080, 240, 0, 1.8f},   // wide display: bars left and right
        {1600, 1200, 0, 0, 2},        // pictures at twice their size drawn 1:1
        {1024, 1024, 0, 128, 1.28f},  // tall output: bars above and below
        {1366, 768, 171, 0, 1.28f},   // bars on whole pixels
    };
    for (const auto& entry : cases) {
        const TFieldPlacement field = TFieldPlacement::Fit(entry.width, entry.height);
        EXPECT_FLOAT_EQ(field.left, entry.left) << entry.width << "x" << entry.height;
        EXPECT_FLOAT_EQ(field.top, entry.top);
        EXPECT_FLOAT_EQ(field.scale, entry.scale);
    }
}

TEST(Field, WorldUnitsAre25PixelsWithYUp) {
    const TFieldPlacement window = TFieldPlacement::Fit(800, 600);
    const struct {
        float x, y, px, py;
    } corners[] = {{-16, 12, 0, 0}, {16, -12, 800, 600}, {0, 0, 400, 300}, {-12.2f, -9.6f, 95, 540}};
    for (const auto& corner : corners) {
        const TPoint point = window.FromWorld(corner.x, corner.y);
        EXPECT_NEAR(point.x, corner.px, 1e-3);
        EXPECT_NEAR(point.y, corner.py, 1e-3);
    }
    const TFieldPlacement wide = TFieldPlacement::Fit(1920, 1080);
    EXPECT_NEAR(wide.FromWorld(-16, 12).x, 240, 1e-3);
    EXPECT_NEAR(wide.PixelsOf(1.6f), 72, 1e-3);
}

TEST(Field, PointerFractionsAreOfTheFieldAndStayInside) {
    const TFieldPlacement wide = TFieldPlacement::Fit(1920, 1080);
    EXPECT_FLOAT_EQ(wide.FractionOf(240, 0).x, 0);
    EXPECT_FLOAT_EQ(wide.FractionOf(960, 540).x, 0.5f);
    EXPECT_FLOAT_EQ(wide.FractionOf(960, 540).y, 0.5f);
    EXPECT_FLOAT_EQ(wide.FractionOf(100, 2000).x, 0) << "over the bar";
    EXPECT_FLOAT_EQ(wide.FractionOf(100, 2000).y, 1);
}

TEST(Field, SceneUnitsOfTheEmittersBecomeWorldUnits) {
    const TPoint world = WorldFromScene(-2.5f, -2.5f);
    EXPECT_FLOAT_EQ(world.x, -8);
    EXPECT_FLOAT_EQ(world.y, -6);
    EXPECT_FLOAT_EQ(WorldFromScene(5, 5).x, 16);
    EXPECT_FLOAT_EQ(WorldFromScene(5, 5).y, 12);
}

}  // namespace
