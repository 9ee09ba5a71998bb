// The scripted frame clock: it moves one frame per sleep for its count, then stands; presses
// while it stands let it run again; its sleeps stay within a real frame.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>

#include "engine/system/exports/clock.h"

namespace {

using TRealClock = std::chrono::steady_clock;

// As the frame loop does: the next frame is one period after the last one it asked for.
struct TLoop {
    double next = ClockSeconds();
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            next += FrameClockStep;
            SleepUntil(next);
        }
    }
};

long long FramesShown() { return std::llround((ClockSeconds() - FrameClockStart) / FrameClockStep); }

class FrameClock : public testing::Test {
protected:
    void TearDown() override { UseFrameClock({}); }
};

TEST_F(FrameClock, MovesAFrameEachSleepForItsCountThenStands) {
    UseFrameClock({5});
    EXPECT_EQ(ClockSeconds(), FrameClockStart);
    TLoop loop;
    for (int frame = 1; frame <= 5; ++frame) {
        loop.Frames(1);
        EXPECT_EQ(FramesShown(), frame);
    }
    loop.Frames(4);
    EXPECT_EQ(FramesShown(), 5) << "time moved after its count";
    // The loop kept counting while time stood; the first frame after a press is still one frame.
    FrameClockPress();
    loop.Frames(1);
    EXPECT_EQ(FramesShown(), 6);
}

TEST_F(FrameClock, APressWhileTimeStandsRunsTheNextCountAndTheLastRepeats) {
    UseFrameClock({2, 3});
    TLoop loop;
    loop.Frames(4);
    EXPECT_EQ(FramesShown(), 2);
    FrameClockPress();
    loop.Frames(10);
    EXPECT_EQ(FramesShown(), 5);
    FrameClockPress();
    loop.Frames(10);
    EXPECT_EQ(FramesShown(), 8) << "the last count repeats";
}

TEST_F(FrameClock, APressWhileTimeMovesGivesNoMoreFrames) {
    UseFrameClock({3});
    TLoop loop;
    loop.Frames(1);
    FrameClockPress();
    loop.Frames(10);
    EXPECT_EQ(FramesShown(), 3);
}

TEST_F(FrameClock, ATimeThatHasPassedReturnsAtOnceAndMovesNothing) {
    UseFrameClock({3});
    const auto before = TRealClock::now();
    SleepUntil(FrameClockStart - 1);
    SleepUntil(FrameClockStart);
    EXPECT_EQ(ClockSeconds(), FrameClockStart);
    EXPECT_LT(TRealClock::now() - before, std::chrono::milliseconds(5));
}

// A far time moves the clock by one frame and sleeps no more than one real frame, moving or
// standing, so a test's loop never waits on the game's idea of time.
TEST_F(FrameClock, EachSleepTakesOneRealFrameAtMost) {
    UseFrameClock({2});
    const auto start = TRealClock::now();
    for (int i = 0; i < 6; ++i) SleepUntil(ClockSeconds() + 3600);
    const auto took = TRealClock::now() - start;
    EXPECT_EQ(FramesShown(), 2);
    EXPECT_LT(took, std::chrono::seconds(1));
    EXPECT_GE(took, std::chrono::milliseconds(6 * 16)) << "a standing clock must not let the loop spin";
}

TEST(FrameClockCounts, ParsesAListOfCountsAndRefusesAnythingElse) {
    EXPECT_EQ(ParseFrameCounts("150"), std::vector<int>{150});
    EXPECT_EQ(ParseFrameCounts("30,200,0"), (std::vector<int>{30, 200, 0}));
    for (const char* bad : {"", "-5", "1.5", "10,", ",10", "ten", "10 20", "9999999999"})
        EXPECT_TRUE(ParseFrameCounts(bad).empty()) << bad;
}

}  // namespace
