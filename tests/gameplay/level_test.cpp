// Level set-up, reset and the chain entering from the hens.
#include <cstdlib>
#include <set>

#include "game_fixture.h"
#include "gameplay/chick.h"
#include "gameplay/tracks.h"

namespace {
class Level : public GameFixture {};
}  // namespace

TEST_F(Level, EggCountsAndColoursFollowTheLevel) {
    struct Case {
        int level, colors;
    };
    for (const Case& c : {Case{1, 3}, Case{3, 3}, Case{4, 4}, Case{6, 4}, Case{7, 5}, Case{8, 5}, Case{9, 6},
                          Case{10, 7}, Case{11, 8}, Case{12, 8}, Case{13, 9}, Case{20, 9}}) {
        game->Level = c.level - 1;
        game->StartLevel();
        ASSERT_EQ(game->Eggs.size(), static_cast<size_t>(5 * c.level)) << c.level;
        EXPECT_EQ(game->EggCount, 5 * c.level);
        std::set<int> colors;
        for (const auto& egg : game->Eggs) {
            colors.insert(egg->Color());
            EXPECT_EQ(egg->GridX, EggWaiting);
            EXPECT_EQ(egg->State, -1);
            EXPECT_FALSE(fake->Sprite(egg->Sprite).shown);
        }
        EXPECT_LE(*colors.rbegin(), c.colors) << c.level;
        if (c.level >= 10) {  // enough eggs to see every colour
            EXPECT_EQ(static_cast<int>(colors.size()), c.colors) << c.level;
        }
    }
}

TEST_F(Level, BothTracksComeUpAndGetTheirWallsAndPicture) {
    std::set<int> seen;
    for (int start = 0; start < 40; start++) {
        game->Level = 0;
        game->StartLevel();
        seen.insert(game->TrackKind);
        EXPECT_EQ(game->Walls.size(), game->TrackKind == 1 ? 28u : 20u);
        EXPECT_EQ(fake->TextureOf(game->PipeSprite),
                  game->TrackKind == 1 ? "data\\pipe_vert.png" : "data\\pipe_hor.png");
    }
    EXPECT_EQ(seen, (std::set<int>{1, 2}));
    const FakeSprite& pipe = fake->Sprite(game->PipeSprite);
    EXPECT_TRUE(pipe.shown);
    EXPECT_EQ(pipe.priority, 2);
    EXPECT_FLOAT_EQ(pipe.scale.x, 12);
    EXPECT_FLOAT_EQ(pipe.location.x, -2);
    const TGridRect point = TrackWalls(1)[12];  // track 1's thirteenth wall is a single point
    EXPECT_TRUE(point.Left == 136 && point.Right == 136 && point.Top == 116 && point.Bottom == 116);
}

TEST_F(Level, LifeIconsShowTheLivesLeft) {
    for (int lives = 1; lives <= 3; lives++) {
        for (int icon : game->LifeSprites) fake->Sprite(icon).shown = false;
        game->Lives = static_cast<uint8_t>(lives);
        game->StartLevel();
        for (int i = 0; i < 3; i++) EXPECT_EQ(fake->Sprite(game->LifeSprites[i]).shown, i < lives) << lives;
    }
}

TEST_F(Level, ResetClearsTheGameAndHidesThePlayField) {
    game->StartLevel();
    game->Score = 120;
    game->Lives = 1;
    fake->Sprite(game->RoosterSprite).shown = true;
    game->Hens[4] = CreateHen(2);
    game->Hens[4]->Load();
    game->Reset();
    EXPECT_TRUE(game->Eggs.empty());
    EXPECT_FALSE(game->Hens[4]);
    EXPECT_TRUE(game->Walls.empty());
    EXPECT_EQ(game->Level, 0);
    EXPECT_EQ(game->Score, 0);
    EXPECT_EQ(game->Lives, 3);
    EXPECT_FALSE(fake->Sprite(game->PipeSprite).shown);
    EXPECT_FALSE(fake->Sprite(game->RoosterSprite).shown);
}

// A level of five eggs played by itself: hens bring them every 3 s, the first rolls at speed 1
// and the others catch up at speed 4, then the chain keeps about 14 units apart.
TEST_F(Level, AChainOfFiveEntersAndKeepsItsSpacing) {
    game->StartLevel();
    std::vector<int> entrySpeeds;
    std::vector<bool> entered(5, false);
    int minGap = 1000, maxGap = 0;
    for (int frame = 0; frame < 60 * 60; frame++) {
        Frame(1.0 / 60);
        ASSERT_TRUE(game->TakeEvents().empty());
        for (int i = 0; i < 5; i++) {
            if (!entered[static_cast<size_t>(i)] && Egg(i).GridX > 0) {
                entered[static_cast<size_t>(i)] = true;
                entrySpeeds.push_back(Egg(i).Speed);
            }
        }
        if (frame > 60 * 45) {  // all in, and the last has caught up
            for (int i = 1; i < 5; i++) {
                int gap =
                    std::abs(Egg(i - 1).GridX - Egg(i).GridX) + std::abs(Egg(i - 1).GridY - Egg(i).GridY);
                minGap = std::min(minGap, gap);
                maxGap = std::max(maxGap, gap);
            }
        }
    }
    EXPECT_EQ(entrySpeeds, (std::vector<int>{1, 4, 4, 4, 4}));
    EXPECT_GE(minGap, 13);
    EXPECT_LE(maxGap, 15);
}

// Level after level, the hens, the chicks, the loaded egg and the track give back the pictures
// they took: the engine's live textures do not grow.
TEST_F(Level, LevelsHensChicksAndReloadsLeaveNoPicturesBehind) {
    const auto playALevel = [&] {
        game->Level = 0;
        game->StartLevel();
        game->LastHenTime = 0;
        Frame(0.001);  // a hen takes the first egg
        auto chick = std::make_unique<TSUKA>();
        chick->Load();
        Chicks.push_back(std::move(chick));
        game->Missile->Reload();
        game->ClearLevel(true);  // hens and chicks go
        game->Eggs.clear();
    };
    playALevel();
    const int alive = fake->textureCount.Live();
    for (int level = 0; level < 5; level++) playALevel();
    EXPECT_EQ(fake->textureCount.Live(), alive);
}
