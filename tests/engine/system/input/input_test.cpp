// Key and button clicks: latched at the frame's start, true in exactly one frame per press.
#include <gtest/gtest.h>

#include "engine/system/input/input.h"

namespace {

constexpr int Space = 57, Enter = 28, Alt = 56;

TEST(Input, APressIsAClickInExactlyOneFrame) {
    TInput input;
    input.KeyPressed(Space, false);
    EXPECT_FALSE(input.KeyClick(Space)) << "not before the frame that takes it";
    EXPECT_TRUE(input.KeyDown(Space));
    input.BeginFrame();
    EXPECT_TRUE(input.KeyClick(Space));
    EXPECT_TRUE(input.KeyClick(Space)) << "asked twice in the same frame";
    for (int frame = 0; frame < 3; ++frame) {
        input.KeyPressed(Space, true);  // the key is held: auto-repeat is no new press
        input.BeginFrame();
        EXPECT_FALSE(input.KeyClick(Space)) << "frame " << frame;
        EXPECT_TRUE(input.KeyDown(Space));
    }
    input.KeyReleased(Space);
    input.BeginFrame();
    EXPECT_FALSE(input.KeyDown(Space));
}

// A tap between two frames is a click, and held in that frame only: Alt held and Enter tapped
// between two slow frames is still Alt+Enter.
TEST(Input, APressAndReleaseBetweenTwoFramesIsAClickHeldForThatFrame) {
    TInput input;
    input.KeyPressed(Alt, false);
    input.BeginFrame();
    input.KeyPressed(Enter, false);
    input.KeyReleased(Enter);
    input.ButtonPressed(0);
    input.BeginFrame();
    EXPECT_TRUE(input.KeyClick(Enter));
    EXPECT_TRUE(input.KeyDown(Enter));
    EXPECT_TRUE(input.KeyDown(Alt));
    EXPECT_TRUE(input.ButtonClick(0));
    EXPECT_FALSE(input.ButtonClick(1));
    input.BeginFrame();
    EXPECT_FALSE(input.KeyClick(Enter));
    EXPECT_FALSE(input.KeyDown(Enter));
    EXPECT_TRUE(input.KeyDown(Alt));
    EXPECT_FALSE(input.ButtonClick(0));

    // Tapped, and pressed again before the next frame: held on.
    input.KeyPressed(Space, false);
    input.KeyReleased(Space);
    input.BeginFrame();
    input.KeyPressed(Space, false);
    input.BeginFrame();
    EXPECT_TRUE(input.KeyDown(Space));
    EXPECT_TRUE(input.KeyClick(Space));
    // A key held since an earlier frame goes up at once.
    input.KeyReleased(Space);
    EXPECT_FALSE(input.KeyDown(Space));
}

TEST(Input, ReleaseAllForgetsHeldKeysAndPendingClicks) {
    TInput input;
    input.KeyPressed(Space, false);
    input.ButtonPressed(1);
    input.ReleaseAll();
    input.BeginFrame();
    EXPECT_FALSE(input.KeyDown(Space));
    EXPECT_FALSE(input.KeyClick(Space));
    EXPECT_FALSE(input.ButtonClick(1));
}

TEST(Input, CodesOutsideTheTablesAreIgnored) {
    TInput input;
    for (int code : {-1, 0, 256, 1000}) input.KeyPressed(code, false);
    for (int button : {-1, 3, 1000}) input.ButtonPressed(button);
    input.BeginFrame();
    for (int code : {-1, 0, 256, 1000}) {
        EXPECT_FALSE(input.KeyDown(code));
        EXPECT_FALSE(input.KeyClick(code));
    }
    for (int button : {-1, 0, 1, 2, 3, 1000}) EXPECT_FALSE(input.ButtonClick(button));
}

}  // namespace
