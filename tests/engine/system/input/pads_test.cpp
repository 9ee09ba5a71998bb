// Game controllers: every open pad counts, clicks are latched per frame as keys are, and a pad
// pulled out takes what it held with it.
#include <gtest/gtest.h>

#include "engine/system/input/pads.h"

namespace {

TEST(Pads, APressIsAClickInOneFrameAndHeldUntilLetGo) {
    TPads pads;
    pads.Added(7);
    pads.ButtonPressed(7, PadA);
    EXPECT_FALSE(pads.ButtonClick(PadA)) << "not before the frame that takes it";
    pads.BeginFrame();
    EXPECT_TRUE(pads.ButtonClick(PadA));
    EXPECT_TRUE(pads.ButtonDown(PadA));
    pads.BeginFrame();
    EXPECT_FALSE(pads.ButtonClick(PadA));
    EXPECT_TRUE(pads.ButtonDown(PadA));
    pads.ButtonReleased(7, PadA);
    EXPECT_FALSE(pads.ButtonDown(PadA));

    // Tapped between two frames: clicked and held in the frame that sees it.
    pads.ButtonPressed(7, PadB);
    pads.ButtonReleased(7, PadB);
    pads.BeginFrame();
    EXPECT_TRUE(pads.ButtonClick(PadB));
    EXPECT_TRUE(pads.ButtonDown(PadB));
    pads.BeginFrame();
    EXPECT_FALSE(pads.ButtonDown(PadB));

    for (int bad : {-1, PadButtonCount}) {
        pads.ButtonPressed(7, bad);
        EXPECT_FALSE(pads.ButtonDown(bad));
        EXPECT_FALSE(pads.ButtonClick(bad));
    }
}

TEST(Pads, TwoPadsReadAsOneAndARemovedPadLetsGo) {
    TPads pads;
    pads.Added(1);
    pads.Added(2);
    EXPECT_EQ(pads.Count(), 2);
    pads.ButtonPressed(1, PadLeft);
    pads.AxisMoved(1, PadLeftX, -32768);
    pads.AxisMoved(2, PadLeftX, 16384);
    pads.BeginFrame();
    EXPECT_FLOAT_EQ(pads.Axis(PadLeftX), -1.0f) << "the pad that moves it furthest";
    pads.BeginFrame();

    pads.Removed(1);
    EXPECT_EQ(pads.Count(), 1);
    EXPECT_FALSE(pads.ButtonDown(PadLeft));
    EXPECT_NEAR(pads.Axis(PadLeftX), 0.5f, 1e-4);
    pads.ButtonReleased(1, PadLeft);  // events of a closed pad still in the queue
    pads.Removed(2);
    EXPECT_EQ(pads.Axis(PadLeftX), 0.0f);
    EXPECT_EQ(pads.Axis(PadAxisCount), 0.0f);
}

TEST(Pads, ReleaseAllLetsGoAndCentres) {
    TPads pads;
    pads.Added(3);
    pads.ButtonPressed(3, PadStart);
    pads.AxisMoved(3, PadLeftY, 30000);
    pads.ReleaseAll();
    pads.BeginFrame();
    EXPECT_FALSE(pads.ButtonClick(PadStart));
    EXPECT_FALSE(pads.ButtonDown(PadStart));
    EXPECT_EQ(pads.Axis(PadLeftY), 0.0f);
    EXPECT_EQ(pads.Count(), 1) << "the pad itself stays open";
}

}  // namespace
