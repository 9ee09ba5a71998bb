// The animals behind the menus: where each one turns, how many steps a trip takes, which
// picture it shows each way, the strict step interval, and no catching up after a pause.
#include "gameplay/animals.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fake_engine.h"
#include "state/picture_sprite.h"

namespace {

// One recorded update: the animal's own long double position and the texture name the fake engine
// shows on its sprite.
struct Step {
    long double x, y;
    std::string picture;
};

// steps updates, each a second after the last, so that every update is one step.
template <class Animal>
std::vector<Step> Walk(FakeEngine& fake, Animal& animal, int steps) {
    // Each update comes one second after the last. That is longer than any animal's interval
    // (0.15, 0.05 or 0.5 s), and an update makes at most one step however long it waited, so every
    // entry is exactly one step.
    std::vector<Step> walk;
    for (int i = 0; i < steps; i++) {
        fake.Advance(1);
        animal.Update();
        walk.push_back({animal.X, animal.Y, fake.TextureOf(animal.Sprite)});
    }
    return walk;
}

// A stretch of steps in one direction along x, and where it ended.
struct Trip {
    bool right;
    int steps;
    long double endX, endY;
};

// Groups the walk into runs by whether each step's x grew past the one before, starting from the x
// the animal was loaded at. A step that leaves x unchanged counts as a step left.
std::vector<Trip> Trips(long double startX, const std::vector<Step>& walk) {
    std::vector<Trip> trips;
    long double x = startX;
    for (const Step& step : walk) {
        const bool right = step.x > x;
        // A change of direction opens a new trip; its end is overwritten by every step until the
        // next change.
        if (trips.empty() || trips.back().right != right) trips.push_back({right, 0, 0, 0});
        trips.back().steps++;
        trips.back().endX = step.x;
        trips.back().endY = step.y;
        x = step.x;
    }
    return trips;
}

// Builds the engine's texture name with a backslash, e.g. ("cow", 3) gives data\cow3.png.
std::string Picture(const char* animal, int number) {
    return "data\\" + std::string(animal) + std::to_string(number) + ".png";
}

}  // namespace

TEST(Animals, LoadPlacesEachOnItsFirstPictureWithTheEnginesScaleAndPriority) {
    FakeEngine& fake = InstallFakeEngine();
    TCow cow;
    TBird bird;
    TSnail snail;
    cow.Load();
    bird.Load();
    snail.Load();
    struct Case {
        int sprite;
        const char* picture;
        float x, y;
        long double interval;
    };
    const Case cases[] = {{cow.Sprite, "data\\cow1.png", -9, -9, cow.FrameInterval},
                          {bird.Sprite, "data\\bird1.png", 16, 10, bird.FrameInterval},
                          {snail.Sprite, "data\\snail1.png", 12, -9, snail.FrameInterval}};
    for (const Case& c : cases) {
        const FakeSprite& sprite = fake.Sprite(c.sprite);
        EXPECT_EQ(sprite.mesh, SpriteMesh);
        EXPECT_EQ(fake.TextureOf(c.sprite), c.picture);
        EXPECT_TRUE(sprite.shown) << c.picture;
        EXPECT_FLOAT_EQ(sprite.location.x, c.x) << c.picture;
        EXPECT_FLOAT_EQ(sprite.location.y, c.y) << c.picture;
        EXPECT_FLOAT_EQ(sprite.scale.x, 1) << c.picture;
        EXPECT_FLOAT_EQ(sprite.scale.y, 1) << c.picture;
        EXPECT_EQ(sprite.priority, 0) << c.picture;
    }
    // Exact comparisons: the intervals must be these long double literals, not double values
    // widened.
    EXPECT_EQ(cow.FrameInterval, 0.15L);
    EXPECT_EQ(bird.FrameInterval, 0.05L);
    EXPECT_EQ(snail.FrameInterval, 0.5L);
    // Four cow pictures, four bird pictures and two snail pictures make 10. The textures are
    // numbered in load order, so the cow has 1–4, the bird 5–8 and the snail 9–10.
    EXPECT_EQ(fake.textures.size(), 10u);
    EXPECT_EQ(cow.Textures[4], 4);
    EXPECT_EQ(bird.Textures[4], 8);
    EXPECT_EQ(snail.Textures[2], 10);
}

TEST(Animals, CowWalksSixStepsUpFirstThenTenEachWayBetweenItsTurningPoints) {
    FakeEngine& fake = InstallFakeEngine();
    TCow cow;
    cow.Load();
    // 56 steps give one trip of 6 followed by five trips of 10.
    const std::vector<Step> walk = Walk(fake, cow, 6 + 10 * 5);
    const std::vector<Trip> trips = Trips(-9, walk);
    ASSERT_EQ(trips.size(), 6u);
    for (size_t i = 0; i < trips.size(); i++) {
        // Even trips go up and left, e.g. the first: 6 steps of 0.2 from (-9, -9) end at (-10.2,
        // -7.8); the next 10 go back down to (-8.2, -9.8).
        const bool up = i % 2 == 0;
        EXPECT_EQ(trips[i].right, !up) << i;
        EXPECT_EQ(trips[i].steps, i == 0 ? 6 : 10) << i;
        EXPECT_NEAR(static_cast<double>(trips[i].endX), up ? -10.2 : -8.2, 1e-12) << i;
        EXPECT_NEAR(static_cast<double>(trips[i].endY), up ? -7.8 : -9.8, 1e-12) << i;
    }
    // Up and left on pictures 1 and 2, down and right on 3 and 4, a new one every step.
    long double x = -9;
    // Load shows picture 1, so the first step must already show another one.
    std::string previous = Picture("cow", 1);
    for (const Step& step : walk) {
        const bool right = step.x > x;
        EXPECT_NE(step.picture, previous);
        if (right) {
            EXPECT_TRUE(step.picture == Picture("cow", 3) || step.picture == Picture("cow", 4));
        } else {
            EXPECT_TRUE(step.picture == Picture("cow", 1) || step.picture == Picture("cow", 2));
        }
        // Every step moves x and y by the same amount in opposite directions, so their sum stays
        // at the start's -18.
        EXPECT_NEAR(static_cast<double>(step.x + step.y), -18, 1e-12);
        x = step.x;
        previous = step.picture;
    }
    // Index 6 is the first step after the opening 6, and index 16 the first after the next 10.
    EXPECT_EQ(walk[6].picture, Picture("cow", 3));   // the turn down starts on picture 3
    EXPECT_EQ(walk[16].picture, Picture("cow", 1));  // and the turn up on picture 1
    // The sprite holds the long double position narrowed to float.
    EXPECT_FLOAT_EQ(fake.Sprite(cow.Sprite).location.x, static_cast<float>(walk.back().x));
    EXPECT_FLOAT_EQ(fake.Sprite(cow.Sprite).location.y, static_cast<float>(walk.back().y));
}

TEST(Animals, BirdCrossesIn114StepsAndComesBackInFromTheRight) {
    FakeEngine& fake = InstallFakeEngine();
    TBird bird;
    bird.Load();
    // Two full crossings of 114 steps, plus two steps into the third.
    const std::vector<Step> walk = Walk(fake, bird, 2 * 114 + 2);
    for (size_t i = 0; i < walk.size(); i++) {
        const int step = static_cast<int>(i) + 1;
        // Step 1 shows picture 2, and the count wraps from 4 back to 1.
        EXPECT_EQ(walk[i].picture, Picture("bird", step % 4 + 1)) << step;  // 2, 3, 4, 1, ...
        EXPECT_EQ(walk[i].y, 10) << step;
    }
    for (int crossing : {0, 1}) {
        // The last step of each crossing is at index 113 or 227. At 0.3 a step from 16, 114 steps
        // reach 16 - 34.2 = -18.2.
        const size_t last = static_cast<size_t>(114 * (crossing + 1)) - 1;
        EXPECT_NEAR(static_cast<double>(walk[last].x), -18.2, 1e-9) << crossing;
        EXPECT_NEAR(static_cast<double>(walk[last - 1].x), -17.9, 1e-9) << crossing;
        // The step after that puts the bird one step in from 16, not at 16 itself; the comparison
        // is exact.
        EXPECT_EQ(walk[last + 1].x, 16 - 0.3L) << crossing;
    }
    EXPECT_EQ(walk[0].x, 16 - 0.3L);
    EXPECT_FLOAT_EQ(fake.Sprite(bird.Sprite).location.x, static_cast<float>(walk.back().x));
    EXPECT_FLOAT_EQ(fake.Sprite(bird.Sprite).location.y, 10);
}

TEST(Animals, SnailTurnsNearNineAndTwelveFacingTheWayItCrawls) {
    FakeEngine& fake = InstallFakeEngine();
    TSnail snail;
    snail.Load();
    // 154 steps give one trip of 30 from x = 12 followed by four of 31.
    const std::vector<Step> walk = Walk(fake, snail, 30 + 31 * 4);
    const std::vector<Trip> trips = Trips(12, walk);
    ASSERT_EQ(trips.size(), 5u);
    for (size_t i = 0; i < trips.size(); i++) {
        const bool left = i % 2 == 0;
        EXPECT_EQ(trips[i].right, !left) << i;
        // In extended values the walk left ends a hair under 9, past the bound, but the walk
        // right ends a hair under 12, short of it, and goes on to 12.1: so 30 steps from the
        // start, then 31 each way.
        EXPECT_EQ(trips[i].steps, i == 0 ? 30 : 31) << i;
        EXPECT_NEAR(static_cast<double>(trips[i].endX), left ? 9 : 12.1, 1e-12) << i;
        EXPECT_EQ(trips[i].endY, -9) << i;
    }
    // The snail shows picture 2 while x grows and picture 1 otherwise, starting from its loaded x
    // of 12.
    long double x = 12;
    for (const Step& step : walk) {
        EXPECT_EQ(step.picture, Picture("snail", step.x > x ? 2 : 1));
        x = step.x;
    }
}

TEST(Animals, SnailTakesAtLeastFifteenSecondsEachWayAtSixtyFrames) {
    FakeEngine& fake = InstallFakeEngine();
    TSnail snail;
    snail.Load();
    std::vector<double> turns;  // clock at each change of direction
    bool right = snail.CrawlingRight;
    // 4200 frames of 1/60 s, about 70 s of play.
    for (int frame = 0; frame < 60 * 70; frame++) {
        fake.Advance(1.0 / 60);
        snail.Update();
        // The clock is recorded each time the direction flag flips.
        if (snail.CrawlingRight != right) turns.push_back(fake.clock);
        right = snail.CrawlingRight;
    }
    ASSERT_GE(turns.size(), 3u);
    // The fake clock starts at 1000 s, so the first turn is measured from there.
    EXPECT_GE(turns[0] - 1000, 15);
    for (size_t i = 1; i < turns.size(); i++) EXPECT_GE(turns[i] - turns[i - 1], 15) << i;
}

TEST(Animals, AStepNeedsStrictlyMoreThanTheInterval) {
    FakeEngine& fake = InstallFakeEngine();
    TCow cow;
    TBird bird;
    TSnail snail;
    cow.Load();
    bird.Load();
    snail.Load();
    const double start = fake.clock;  // 1000 s: start + 0.5 is exact
    // The positions and pictures after these first updates are the baseline for the checks below.
    cow.Update();
    bird.Update();
    snail.Update();
    const long double cowX = cow.X, birdX = bird.X, snailX = snail.X;
    const int32_t cowFrame = cow.Frame, birdFrame = bird.Frame;

    // 0.049 s is under the bird's 0.05, and so under the cow's 0.15 and the snail's 0.5 as well.
    fake.Advance(0.049);  // within every interval
    cow.Update();
    bird.Update();
    snail.Update();
    EXPECT_EQ(cow.X, cowX);
    EXPECT_EQ(cow.Frame, cowFrame);
    EXPECT_EQ(bird.X, birdX);
    EXPECT_EQ(bird.Frame, birdFrame);
    EXPECT_EQ(snail.X, snailX);

    // The total is now 0.051 s, past 0.05 but still short of 0.15.
    fake.Advance(0.002);  // past the bird's 0.05 only
    cow.Update();
    bird.Update();
    snail.Update();
    EXPECT_EQ(cow.X, cowX);
    EXPECT_NE(bird.X, birdX);
    EXPECT_NE(bird.Frame, birdFrame);
    EXPECT_EQ(snail.X, snailX);

    // Exactly the snail's 0.5 since its step: no step yet.
    fake.clock = start + 0.5;
    snail.Update();
    EXPECT_EQ(snail.X, snailX);
    // A thousandth past the snail's interval is enough for it to step.
    fake.clock = start + 0.501;
    snail.Update();
    EXPECT_NE(snail.X, snailX);
}

TEST(Animals, AfterALongPauseTheFirstUpdateMakesOneStepAndHidingKeepsThePlace) {
    FakeEngine& fake = InstallFakeEngine();
    TCow cow;
    TBird bird;
    TSnail snail;
    cow.Load();
    bird.Load();
    snail.Load();
    // Each animal is left partway through its first trip: 3 cow steps, 5 bird steps and 4 snail
    // steps.
    Walk(fake, cow, 3);
    Walk(fake, bird, 5);
    Walk(fake, snail, 4);
    cow.Hide();
    bird.Hide();
    snail.Hide();
    EXPECT_FALSE(fake.Sprite(cow.Sprite).shown);
    EXPECT_FALSE(fake.Sprite(bird.Sprite).shown);
    EXPECT_FALSE(fake.Sprite(snail.Sprite).shown);
    const long double cowX = cow.X, birdX = bird.X, snailX = snail.X;

    // A hundred seconds would hold hundreds of intervals of each animal, but only one step may
    // follow.
    fake.Advance(100);  // a game played meanwhile
    cow.Show();
    bird.Show();
    snail.Show();
    EXPECT_TRUE(fake.Sprite(cow.Sprite).shown);
    EXPECT_TRUE(fake.Sprite(bird.Sprite).shown);
    EXPECT_TRUE(fake.Sprite(snail.Sprite).shown);
    EXPECT_EQ(cow.X, cowX);
    for (int frame = 0; frame < 3; frame++) {  // the same instant: the first makes the only step
        cow.Update();
        bird.Update();
        snail.Update();
    }
    // Each moved by exactly one of its own steps: 0.2 for the cow, 0.3 for the bird and 0.1 for
    // the snail, all still going left.
    EXPECT_NEAR(static_cast<double>(cow.X), static_cast<double>(cowX) - 0.2, 1e-12);
    EXPECT_EQ(fake.TextureOf(cow.Sprite), Picture("cow", 1));  // 2, 1, 2, then 1
    EXPECT_NEAR(static_cast<double>(bird.X), static_cast<double>(birdX) - 0.3, 1e-12);
    EXPECT_EQ(fake.TextureOf(bird.Sprite), Picture("bird", 3));  // 2, 3, 4, 1, 2, then 3
    EXPECT_NEAR(static_cast<double>(snail.X), static_cast<double>(snailX) - 0.1, 1e-12);
}
