// The per-frame game update: hatching and gap closing, chain reactions, the snake's end of the
// track, hen dispatch, bonus eggs and their effects, the colours on the track.
#include "game_fixture.h"
#include "gameplay/chick.h"

namespace {

class GameUpdate : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        UseTrack(2);
        game->LastHenTime = fake->clock;  // no hen due unless a test wants one
        game->LastBonusTime = fake->clock;
        game->Missile->Reload();
    }
    // Four eggs on the top row of track 2, 14 apart, moving right; the front one is furthest.
    void RowOfEggs(std::initializer_list<uint8_t> colors) {
        int x = 100;
        for (uint8_t color : colors) {
            AddEgg(color, x, 12, dirRight).Speed = 1;
            x -= 14;
        }
    }
};

}  // namespace

TEST_F(GameUpdate, ThreeHatchingEggsCloseTheGapOnlyAtTheThirdRemoval) {
    RowOfEggs({1, 2, 3, 3, 3, 4});
    Egg(0).Reversing = true;  // already rolling back: the closing stops at it
    Egg(5).Speed = 4;         // the rear egg comes on fast, as one just laid does
    for (int i = 2; i <= 4; i++) {
        Egg(i).Hatched = true;
        Egg(i).State = 0;
    }
    // The first frame removes the eggs at 2 and 4 (the one that slides into 2 waits a frame);
    // both removals leave the gap open, since another egg is still hatching.
    Frame(0.001);
    EXPECT_EQ(game->Eggs.size(), 4u);
    EXPECT_FALSE(Egg(1).Reversing);
    Frame(0.001);
    ASSERT_EQ(game->Eggs.size(), 3u);
    EXPECT_TRUE(Egg(1).Reversing);  // the green egg ahead of the gap rolls back
    EXPECT_EQ(Egg(1).Speed, 4);
    EXPECT_EQ(Egg(1).Direction, dirLeft);
    // The front egg was already rolling back: left as it was, not turned round to run forward.
    EXPECT_TRUE(Egg(0).Reversing);
    EXPECT_EQ(Egg(0).Direction, dirRight);
    EXPECT_EQ(Egg(0).Speed, 1);
    EXPECT_EQ(Egg(2).Speed, 1);  // the egg behind the gap slows down
    EXPECT_EQ(Chicks.size(), 3u);
    EXPECT_EQ(fake->CountSoundCalls(ChickSound, FakeSoundCall::PlayNow), 3);
}

TEST_F(GameUpdate, TheLastEggHatchingReversesNothing) {
    RowOfEggs({1, 2});
    Egg(1).Hatched = true;
    Egg(1).State = 0;
    Frame(0.001);
    ASSERT_EQ(game->Eggs.size(), 1u);
    EXPECT_FALSE(Egg(0).Reversing);
}

TEST_F(GameUpdate, AChickAppearsWhereItsEggHatched) {
    RowOfEggs({6});
    Egg(0).Hatched = true;
    Egg(0).State = 0;
    Frame(0.001);
    ASSERT_EQ(Chicks.size(), 1u);
    const TSUKA& chick = *Chicks[0];  // made at the egg, then already one step up the field
    EXPECT_NEAR(static_cast<double>(chick.X - chick.DriftX), 100 / 10.0 - 10.1 + 0.8, 1e-9);
    EXPECT_NEAR(static_cast<double>(chick.Y - 0.2L), 5.3 - 12 / 10.0 + 0.8, 1e-9);
    EXPECT_FLOAT_EQ(chick.DustColor[0], 1);  // pink eggs raise red dust
    EXPECT_FLOAT_EQ(chick.DustColor[1], 0);
    EXPECT_FLOAT_EQ(chick.EmitterPosition[0], static_cast<float>(5 * (chick.X - chick.DriftX) / 16));
}

TEST_F(GameUpdate, AReversingEggMeetingTwoOfItsColourMarksTheRunFor15) {
    // Behind the gap: two red eggs. Ahead of it: a red egg rolling back into them.
    AddEgg(1, 60, 12, dirLeft);
    Egg(0).Reversing = true;
    Egg(0).Speed = 4;
    AddEgg(1, 47, 12, dirRight).Speed = 0;
    AddEgg(1, 33, 12, dirRight).Speed = 0;
    Frame(0.05);
    // Marked with 8; the egg that met the run has already counted one step.
    EXPECT_EQ(Egg(0).State, 7);
    EXPECT_EQ(Egg(1).State, 8);
    EXPECT_EQ(Egg(2).State, 8);
    EXPECT_EQ(game->Score, 15);
}

TEST_F(GameUpdate, ARunEndingAtTheReversingEggWaitsForTheNextOne) {
    // Rear end of the reversing group: three greens; they meet a red egg behind the gap.
    AddEgg(2, 90, 12, dirLeft);
    AddEgg(2, 76, 12, dirLeft);
    AddEgg(2, 62, 12, dirLeft);
    AddEgg(1, 49, 12, dirRight).Speed = 0;
    for (int i = 0; i < 3; i++) {
        Egg(i).Reversing = true;
        Egg(i).Speed = 4;
    }
    Frame(0.05);  // the rearmost green is blocked by the red: the run ends at it, nothing happens
    EXPECT_TRUE(Egg(2).Reversing);
    EXPECT_EQ(Egg(2).State, -1);
    // The next green closes up to it and finds the run reaching behind it.
    for (int frame = 0; frame < 20 && Egg(0).State < 0; frame++) Frame(0.05);
    for (int i = 0; i < 3; i++) EXPECT_GT(Egg(i).State, 0) << i;
    EXPECT_EQ(Egg(3).State, -1);
    EXPECT_EQ(game->Score, 15);
}

TEST_F(GameUpdate, AnEggReachingTheSnakeWithTwoLivesLosesOne) {
    game->Lives = 2;
    game->Level = 4;
    AddEgg(1, 165, 112, dirRight);
    AddEgg(2, 150, 112, dirRight);
    game->Hens[3] = CreateHen(1);
    game->Hens[3]->Load();
    Frame(0.2);
    EXPECT_EQ(game->TakeEvents(), std::vector<TGameEvent>{TGameEvent::LifeLost});
    EXPECT_EQ(game->Lives, 1);
    EXPECT_EQ(game->Level, 3);  // the next level start replays level 4
    EXPECT_TRUE(game->Eggs.empty());
    EXPECT_FALSE(game->Hens[3]);
    EXPECT_FALSE(fake->Sprite(game->LifeSprites[1]).shown);
    EXPECT_FALSE(fake->Sprite(game->LifeSprites[2]).shown);
    EXPECT_EQ(snake->Frame, 5);
}

TEST_F(GameUpdate, AnEggReachingTheSnakeWithTheLastLifeEndsTheGame) {
    game->Lives = 1;
    Settings.SoundOn = false;
    AddEgg(1, 165, 112, dirRight);
    game->Missile->Fire();
    Frame(0.2);
    EXPECT_EQ(game->TakeEvents(), std::vector<TGameEvent>{TGameEvent::GameOver});
    EXPECT_EQ(game->Lives, 1);
    EXPECT_TRUE(game->Eggs.empty());
    EXPECT_EQ(snake->Frame, 5);
    // Nothing after the eggs ran in that frame: the flying egg did not move.
    EXPECT_EQ(fake->Sprite(game->Missile->Sprite).location.x, static_cast<float>(game->Missile->X));
}

TEST_F(GameUpdate, HensAreSentEvery3SecondsIntoFreeSlots) {
    for (int i = 0; i < 12; i++) AddWaitingEgg(static_cast<uint8_t>(i % 9 + 1));
    game->LastHenTime = 0;  // the first hen leaves in the first frame
    Frame(0.001);
    ASSERT_TRUE(game->Hens[1]);
    EXPECT_TRUE(game->Hens[1]->Laying);
    EXPECT_EQ(game->Hens[1]->EggIndex, 0);
    EXPECT_EQ(Egg(0).GridX, EggCarried);
    EXPECT_EQ(fake->TextureOf(game->Hens[1]->Sprite), "data\\hens/redhen.png");
    Frame(2.9);
    EXPECT_FALSE(game->Hens[2]);
    Frame(0.2);
    ASSERT_TRUE(game->Hens[2]);
    EXPECT_EQ(game->Hens[2]->EggIndex, 1);
    // With all ten slots taken the next egg keeps waiting.
    for (int slot = 3; slot <= 10; slot++) {
        game->Hens[static_cast<size_t>(slot)] = CreateHen(1);
        game->Hens[static_cast<size_t>(slot)]->Load();
    }
    Frame(3.1);
    EXPECT_EQ(Egg(2).GridX, EggWaiting);
    EXPECT_EQ(fake->TextureOf(game->Hens[9]->Sprite), "data\\hens/redhen.png");
}

TEST_F(GameUpdate, TheHenIntervalsProgressIsKeptEveryFrame) {
    AddWaitingEgg(1);
    game->LastHenTime = fake->clock;
    Frame(1.25);
    EXPECT_NEAR(static_cast<double>(game->HenTimerElapsed), 1.25, 1e-9);
    Frame(1.0);
    EXPECT_NEAR(static_cast<double>(game->HenTimerElapsed), 2.25, 1e-9);
}

TEST_F(GameUpdate, EveryColourGetsAHenOfItsOwnClass) {
    const char* pictures[] = {"red",  "green",  "blue",   "darkblue", "yellow",
                              "pink", "purple", "orange", "mult"};
    for (uint8_t color = 1; color <= 9; color++) {
        auto hen = CreateHen(color);
        hen->Load();
        EXPECT_EQ(fake->TextureOf(hen->Sprite), std::string("data\\hens/") + pictures[color - 1] + "hen.png");
    }
}

TEST_F(GameUpdate, AHenBobsAlongTheBeltAndDropsItsEggPastTheTrackEdge) {
    AddWaitingEgg(1);
    AddWaitingEgg(2);
    game->LastHenTime = 0;
    Frame(0.001);
    TChicken& hen = *game->Hens[1];
    EXPECT_DOUBLE_EQ(hen.Y, 9.7);
    double lowest = 99, highest = -99;
    int steps = 0;
    while (hen.Laying && steps < 400) {
        fake->Advance(0.07);
        hen.Update();
        lowest = std::min(lowest, hen.Y);
        highest = std::max(highest, hen.Y);
        steps++;
    }
    EXPECT_EQ(steps, 262);
    EXPECT_LT(hen.X, -10.1);
    EXPECT_GE(lowest, 9.6 - 1e-9);
    EXPECT_LE(highest, 9.8 + 1e-9);
    EXPECT_EQ(Egg(0).GridX, 2);
    EXPECT_EQ(Egg(0).GridY, 2);
    EXPECT_EQ(Egg(0).Speed, 1);  // the front egg enters at normal speed
    EXPECT_TRUE(fake->Sprite(Egg(0).Sprite).shown);
}

TEST_F(GameUpdate, AHenWaitsWhileTheEntranceIsTakenAndNeverLosesItsEgg) {
    AddEgg(1, 4, 6, dirDown).Speed = 0;  // an egg sitting in the entrance
    AddWaitingEgg(2);
    game->LastHenTime = 0;
    Frame(0.001);
    TChicken& hen = *game->Hens[1];
    hen.X = -10.0;
    fake->Advance(0.07);
    hen.Update();
    EXPECT_TRUE(hen.Laying);  // still carrying: the entrance is taken
    EXPECT_EQ(Egg(1).GridX, EggCarried);
    // The entrance clears while the hen is still on the belt: the egg goes in.
    Egg(0).GridY = 30;
    fake->Advance(0.07);
    hen.Update();
    EXPECT_FALSE(hen.Laying);
    EXPECT_EQ(Egg(1).GridX, 2);
    EXPECT_EQ(Egg(1).Speed, 4);

    // A hen that leaves the field still carrying hands its egg back to the waiting ones.
    AddWaitingEgg(3);
    game->Hens[2] = CreateHen(3);
    game->Hens[2]->Load();
    game->Hens[2]->Laying = true;
    game->Hens[2]->EggIndex = 2;
    game->Hens[2]->X = -16.05;
    Egg(2).GridX = EggCarried;
    Frame(0.001);
    EXPECT_FALSE(game->Hens[2]);
    EXPECT_EQ(Egg(2).GridX, EggWaiting);
}

// A hen that left the field with its egg handed it back; the hen behind it, at the entrance
// with the next egg of the chain, must not put that one in first, or it would run through the
// eggs that enter after it.
TEST_F(GameUpdate, EggsEnterInChainOrderAfterAHenLeftWithItsEgg) {
    AddEgg(1, 100, 12, dirRight);
    AddWaitingEgg(2);  // handed back
    AddWaitingEgg(3).GridX = EggCarried;
    game->Hens[1] = CreateHen(3);
    game->Hens[1]->Load();
    game->Hens[1]->Laying = true;
    game->Hens[1]->EggIndex = 2;
    game->Hens[1]->X = -10.05;
    Frame(0.1);
    EXPECT_TRUE(game->Hens[1]->Laying);
    EXPECT_EQ(Egg(2).GridX, EggCarried);

    // The next hen takes the egg that waits, and it goes in first.
    game->LastHenTime = 0;
    Frame(0.1);
    ASSERT_TRUE(game->Hens[2]);
    EXPECT_EQ(game->Hens[2]->EggIndex, 1);
    game->Hens[2]->X = -10.05;
    Frame(0.1);
    EXPECT_EQ(Egg(1).GridX, 2);
    Egg(1).GridY = 40;  // out of the entrance
    Frame(0.1);
    EXPECT_EQ(Egg(2).GridX, 2);
}

TEST_F(GameUpdate, ABonusIsOfferedEvery15SecondsAndTurnsPlainAfter5) {
    RowOfEggs({1, 2, 3});
    for (int i = 0; i < 3; i++) Egg(i).Speed = 0;
    game->LastBonusTime = fake->clock;
    RandomQueue({1, 2});  // the egg at index 1 gets kind 3 (freeze)
    Frame(14.9);
    EXPECT_FALSE(game->BonusEggPresent);
    Frame(0.2);
    ASSERT_TRUE(game->BonusEggPresent);
    EXPECT_TRUE(Egg(1).HasBonus);
    EXPECT_EQ(Egg(1).BonusKind, 3);
    EXPECT_EQ(game->BonusKind, 3);
    EXPECT_EQ(fake->TextureOf(Egg(1).Sprite), "data\\eggs\\stop\\1.png");
    const long double offered = fake->clock;
    Frame(4.9);
    EXPECT_TRUE(Egg(1).HasBonus);
    Frame(0.2);
    EXPECT_FALSE(Egg(1).HasBonus);
    EXPECT_FALSE(game->BonusEggPresent);
    EXPECT_EQ(fake->TextureOf(Egg(1).Sprite), "data\\eggs\\green\\1.png");
    EXPECT_NEAR(static_cast<double>(game->LastBonusTime - offered), 5.1, 1e-6);
}

TEST_F(GameUpdate, NoBonusWhileNoEggIsOnTheTrack) {
    AddWaitingEgg(1);
    game->LastBonusTime = 0;
    Frame(0.001);
    EXPECT_FALSE(game->BonusEggPresent);
    EXPECT_EQ(game->LastBonusTime, fake->clock);  // the next offer is 15 s away
}

TEST_F(GameUpdate, TimedEffectsEndAfter5Seconds) {
    RowOfEggs({1, 2});
    for (int i = 0; i < 2; i++) Egg(i).Speed = 0;
    game->BonusKind = 3;
    game->BonusEggPresent = true;
    for (long double& time : game->BonusTimes) time = fake->clock + 100;
    game->BonusEffectActive = true;
    game->BonusEffectStart = fake->clock;
    Frame(4.9);
    EXPECT_EQ(Egg(0).Speed, 0);
    Frame(0.2);
    EXPECT_EQ(Egg(0).Speed, 1);
    EXPECT_EQ(Egg(1).Speed, 1);
    EXPECT_FALSE(game->BonusEffectActive);

    game->BonusKind = 4;
    game->Gun->ReloadTime = 1;
    game->BonusEffectActive = true;
    game->BonusEffectStart = fake->clock;
    Frame(5.1);
    EXPECT_EQ(game->Gun->ReloadTime, 2);
    EXPECT_FALSE(game->BonusEffectActive);
}

TEST_F(GameUpdate, ColorsOnTrackAreThoseOfTheEggsOnIt) {
    AddWaitingEgg(5);
    Frame(0.001);
    EXPECT_EQ(ColorsOnTrack.to_ulong(), 1ul << 1);  // none on the track: red
    AddEgg(7, 30, 12, dirRight);
    AddEgg(9, 16, 12, dirRight);
    Frame(0.001);
    EXPECT_EQ(ColorsOnTrack.to_ulong(), (1ul << 7) | (1ul << 9));
}

TEST_F(GameUpdate, AnEmptyChainWinsTheLevel) {
    game->Hens[1] = CreateHen(1);
    game->Hens[1]->Load();
    Frame(0.001);
    EXPECT_EQ(game->TakeEvents(), std::vector<TGameEvent>{TGameEvent::LevelWon});
    EXPECT_FALSE(game->Hens[1]);
}

TEST_F(GameUpdate, ChicksAtTheTopAreRemoved) {
    RowOfEggs({1});  // a chain, so that the level goes on
    for (long double y : {12.9L, 13.0L}) {
        auto chick = std::make_unique<TSUKA>();
        chick->Y = y;
        chick->Load();
        Chicks.push_back(std::move(chick));
    }
    const int leaving = Chicks[1]->Sprite;
    Frame(0.1);
    ASSERT_EQ(Chicks.size(), 1u);
    EXPECT_NEAR(static_cast<double>(Chicks[0]->Y), 13.1, 1e-9);
    EXPECT_FALSE(fake->Sprite(leaving).exists);
}

// With every egg on the track rolling back, the walk over the backward group reaches the end of
// the chain: an egg still carried by a hen there is not part of it, never stepped or shown.
TEST_F(GameUpdate, AnEggStillCarriedIsNeverPartOfTheBackwardGroup) {
    RowOfEggs({1, 2});
    for (int i = 0; i < 2; i++) {
        Egg(i).Reversing = true;
        Egg(i).Speed = 4;
        Egg(i).TurnRound();
    }
    TEgg& carried = AddWaitingEgg(3);
    carried.GridX = EggCarried;
    for (int frame = 0; frame < 10; frame++) Frame(0.05);
    EXPECT_EQ(carried.GridX, EggCarried);
    EXPECT_EQ(carried.GridY, EggWaiting);
    EXPECT_FALSE(fake->Sprite(carried.Sprite).shown);
    EXPECT_FLOAT_EQ(fake->Sprite(carried.Sprite).location.x, 0);
    EXPECT_LT(Egg(0).GridX, 100);  // the group itself rolls back
}
