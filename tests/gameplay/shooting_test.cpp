// The gun, the missile, the chain hit and the snake.
#include <cmath>

#include "engine/engine.h"
#include "game_fixture.h"
#include "gameplay/chain_hit.h"
#include "gameplay/chick.h"

namespace {

class Shooting : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        UseTrack(2);
        game->LastHenTime = fake->clock;
        game->LastBonusTime = fake->clock;
        Settings.Windowed = false;  // the cursor comes from iMouseX / iMouseY
    }
    void CursorAt(double x, double y) {
        fake->mouseX = static_cast<float>((x + 16) / 32);
        fake->mouseY = static_cast<float>((12 - y) / 24);
    }
    // Eggs of these colours on track 2's first row, 14 apart, front first, standing still.
    void Chain(std::initializer_list<uint8_t> colors) {
        int x = 120;
        for (uint8_t color : colors) {
            TEgg& egg = AddEgg(color, x, 12, dirRight);
            egg.Speed = 0;
            iSpriteLocationSet(egg.Sprite, V2(game->OriginX + x / 10.0L, game->OriginY - 1.2L));
            x -= 14;
        }
    }
    // Fires a missile of colour straight at the egg at index, arriving from the left.
    void ShootAt(int index, uint8_t color) {
        game->Missile->Color = color;
        game->Missile->Loaded = false;
        game->Missile->Spent = false;
        const TVec2 at = iSpriteLocation(Egg(index).Sprite);
        ChainHit(at.x - 0.5, at.y);
    }
};

}  // namespace

TEST_F(Shooting, AimFollowsTheSlopeWithinTheFan) {
    TGun& gun = *game->Gun;
    struct Case {
        double x, y;
        double aim;
    };
    // Slope 1 (the diagonal through the bottom-left corner) and slope 0 (the bottom edge).
    for (const Case& c : {Case{0, 4, 0.2114}, Case{8, -12, -0.6658}}) {
        CursorAt(c.x, c.y);
        gun.Update();
        EXPECT_NEAR(static_cast<double>(gun.Aim), c.aim, 5e-5) << c.x << "," << c.y;
        EXPECT_NEAR(fake->Sprite(gun.Sprite).orientation, gun.Aim * 180 / M_PI, 1e-3);
    }
    const long double last = gun.Aim;
    CursorAt(-6, 5.9);  // slope 1.79: beyond straight up, the last aim stays
    gun.Update();
    EXPECT_EQ(gun.Aim, last);
    CursorAt(-16, 0);  // on the field's left edge
    gun.Update();
    EXPECT_EQ(gun.Aim, last);
}

// The point the keys steer the cursor to gives back the aim it was made for, across the fan and
// at both of its ends, and lies on the field.
TEST_F(Shooting, TheFanPointOfAnAimAimsTheGunThere) {
    const long double aims[] = {TGun::MinAim, -0.3L, 0, 0.2114L, 0.6L, TGun::MaxAim};
    for (const long double aim : aims) {
        double x = 0, y = 0;
        TGun::FanPoint(aim, x, y);
        EXPECT_TRUE(x > -16 && x <= 16 && y >= -12 && y <= 12) << x << "," << y;
        long double back = 99;
        ASSERT_TRUE(TGun::AimTowards(x, y, back)) << static_cast<double>(aim);
        EXPECT_NEAR(static_cast<double>(back), static_cast<double>(aim), 1e-9);
    }
    EXPECT_NEAR(static_cast<double>(TGun::MinAim), -0.6658, 5e-5) << "the cursor on the bottom edge";
}

TEST_F(Shooting, InAWindowTheGunAimsOnlyWhileTheCursorIsOverIt) {
    Settings.Windowed = true;
    fake->fieldRect[0] = 300, fake->fieldRect[1] = 200, fake->fieldRect[2] = 800, fake->fieldRect[3] = 600;
    fake->cursor[0] = 300 + 400, fake->cursor[1] = 200 + 200;  // world (0, 4): slope 1
    game->Gun->Update();
    const long double aim = game->Gun->Aim;
    EXPECT_NEAR(static_cast<double>(aim), 0.2114, 5e-5);
    fake->cursor[0] = 1200;  // right of the window: world (8, -12) if it counted
    fake->cursor[1] = 800;
    game->Gun->Update();
    EXPECT_EQ(game->Gun->Aim, aim);
}

TEST_F(Shooting, ARecoilRollsBackFiveStepsAndForwardFive) {
    TGun& gun = *game->Gun;
    const TVec2 wheel0 = fake->Sprite(gun.WheelSprites[0]).location;
    gun.Recoiling = true;
    std::vector<double> xs;
    int steps = 0;
    while (gun.Recoiling && steps < 40) {
        fake->Advance(0.051);
        gun.Update();
        xs.push_back(gun.X);
        steps++;
    }
    EXPECT_EQ(steps, 12);  // 5 back, the turn, 5 forward, the stop
    EXPECT_NEAR(*std::min_element(xs.begin(), xs.end()), -12.7, 1e-9);
    EXPECT_NEAR(gun.X, -12.2, 1e-9);
    EXPECT_NEAR(fake->Sprite(gun.WheelSprites[0]).location.x, wheel0.x, 1e-5);
    EXPECT_NEAR(fake->Sprite(gun.WheelSprites[1]).orientation, 0, 1e-3);
    EXPECT_GT(fake->emitters[static_cast<size_t>(gun.ClotEmitter - 1)].emitCalls, 0);
}

TEST_F(Shooting, ReloadDrawsOnlyColoursOnTheTrack) {
    ColorsOnTrack.reset();
    game->Missile->Reload();
    EXPECT_EQ(game->Missile->Color, 1);
    EXPECT_TRUE(ColorsOnTrack.test(1));
    EXPECT_EQ(fake->TextureOf(game->Missile->Sprite), "data\\eggs/red/2.png");

    ColorsOnTrack.reset();
    ColorsOnTrack.set(4);
    ColorsOnTrack.set(9);
    for (int i = 0; i < 50; i++) {
        game->Missile->Reload();
        EXPECT_TRUE(game->Missile->Color == 4 || game->Missile->Color == 9);
    }
    EXPECT_TRUE(game->Missile->Loaded);
    EXPECT_FALSE(game->Missile->Spent);
    EXPECT_EQ(game->Missile->ReloadCountdown, game->Gun->ReloadTime);
}

TEST_F(Shooting, AFiredEggFliesAlongTheAimAndReloadsAfterTheReloadTime) {
    Chain({1});
    TMissile& missile = *game->Missile;
    missile.Reload();
    missile.FollowGun();
    EXPECT_NEAR(static_cast<double>(missile.Direction), M_PI / 4, 1e-12);
    missile.Fire();
    EXPECT_FALSE(missile.Loaded);
    EXPECT_TRUE(game->Gun->Recoiling);
    EXPECT_EQ(fake->CountSoundCalls(ShootSound, FakeSoundCall::PlayNow), 1);
    missile.Fire();  // firing while flying does nothing
    EXPECT_EQ(fake->CountSoundCalls(ShootSound, FakeSoundCall::PlayNow), 1);

    // A fixed 0.2 per frame along the aim.
    const double x0 = missile.X, y0 = missile.Y;
    Frame(1.0 / 60);
    EXPECT_NEAR(missile.X - x0, 0.2 * std::cos(M_PI / 4), 1e-12);
    EXPECT_NEAR(missile.Y - y0, 0.2 * std::sin(M_PI / 4), 1e-12);
    // Ticks of more than 0.1 s (one per 7 frames at 60 Hz), the first in the first frame: twenty
    // with the gun's 2 s.
    auto framesToReload = [&] {
        int frames = 0;
        while (!missile.Loaded && frames < 200) {
            Frame(1.0 / 60);
            frames++;
        }
        return frames;
    };
    EXPECT_EQ(1 + framesToReload(), 1 + 19 * 7);
    // Ten with the fast reload's 1 s.
    game->Eggs.clear();
    Chain({1});
    game->Gun->ReloadTime = 1;
    missile.Reload();
    missile.Fire();
    EXPECT_EQ(framesToReload(), 1 + 9 * 7);
}

TEST_F(Shooting, TheSnakeSwallowsAnEggInItsMouthOnceFor5Points) {
    Chain({1});
    TMissile& missile = *game->Missile;
    // The mouth is the square of half-size 1 around (7.3, -5.7): just inside and just outside
    // each of its edges, where the egg arrives after its 0.2 step to the right.
    struct Case {
        double dx, dy;
        bool swallowed;
    };
    for (const Case& c :
         {Case{-0.95, 0, true}, Case{0.95, 0, true}, Case{0, -0.95, true}, Case{0, 0.95, true},
          Case{-1.05, 0, false}, Case{1.05, 0, false}, Case{0, -1.05, false}, Case{0, 1.05, false}}) {
        missile.Loaded = false;
        missile.Spent = false;
        missile.ReloadCountdown = 10;
        missile.Direction = 0;
        missile.X = 7.3 + c.dx - 0.2;
        missile.Y = -5.7 + c.dy;
        game->Score = 0;
        Frame(0.001);
        EXPECT_EQ(missile.Spent, c.swallowed) << c.dx << "," << c.dy;
        EXPECT_EQ(game->Score, c.swallowed ? 5 : 0) << c.dx << "," << c.dy;
        game->TakeEvents();
    }

    missile.Loaded = false;
    missile.Spent = false;
    missile.ReloadCountdown = 10;
    missile.Direction = 0;
    missile.X = 7.3 - 0.3;
    missile.Y = -5.7;
    Frame(0.001);
    EXPECT_TRUE(missile.Spent);
    EXPECT_FALSE(fake->Sprite(missile.Sprite).shown);
    EXPECT_EQ(game->Score, 5);
    EXPECT_TRUE(snake->Eating);
    EXPECT_EQ(snake->Frame, 5);
    EXPECT_EQ(game->TakeEvents(), std::vector<TGameEvent>{TGameEvent::ShotSwallowed});
    Frame(0.001);
    EXPECT_EQ(game->Score, 5);
    EXPECT_TRUE(game->TakeEvents().empty());
    // Picture 5 for one step of 0.2 s, then the idle loop from picture 1.
    Frame(0.21);
    EXPECT_EQ(snake->Frame, 1);
    EXPECT_FALSE(snake->Eating);
}

TEST_F(Shooting, TheLowerIndexIsHitWhenTwoEggsAreInReach) {
    Chain({1, 2});
    iSpriteLocationSet(Egg(1).Sprite, iSpriteLocation(Egg(0).Sprite));
    game->Missile->Color = 5;
    const TVec2 at = iSpriteLocation(Egg(0).Sprite);
    ChainHit(at.x - 0.5, at.y);
    ASSERT_EQ(game->Eggs.size(), 3u);
    // Moving right and hit from its left: the new egg takes the hit egg's index 0.
    EXPECT_EQ(Egg(0).Color(), 5);
    EXPECT_EQ(Egg(1).Color(), 1);
    EXPECT_TRUE(game->Missile->Spent);
}

TEST_F(Shooting, TheInsertionSideFollowsTheHitEggsDirection) {
    struct Case {
        uint8_t direction;
        bool reversing;
        double dx, dy;  // missile minus egg
        bool atHitEgg;
    };
    const Case cases[] = {
        {dirUp, false, 0, 0.5, true},     {dirUp, false, 0, -0.5, false},   {dirRight, false, -0.5, 0, true},
        {dirRight, false, 0.5, 0, false}, {dirDown, false, 0, -0.5, true},  {dirDown, false, 0, 0.5, false},
        {dirLeft, false, -0.5, 0, false}, {dirLeft, false, 0.5, 0, true},   {dirUp, true, 0, -0.5, true},
        {dirUp, true, 0, 0.5, false},     {dirRight, true, 0, -0.5, false}, {dirRight, true, 0, 0.5, true},
        {dirDown, true, 0, -0.5, false},  {dirDown, true, 0, 0.5, true},    {dirLeft, true, 0, -0.5, true},
        {dirLeft, true, 0, 0.5, false},   {dirRight, false, 0, 0.5, false},  // a tie takes the second column
    };
    for (const Case& c : cases) {
        EXPECT_EQ(InsertBeforeHitEgg(c.direction, c.reversing, 0, 0, c.dx, c.dy), c.atHitEgg)
            << int(c.direction) << (c.reversing ? " reversing " : " ") << c.dx << "," << c.dy;
    }
}

TEST_F(Shooting, ALayingHenKeepsItsEggAcrossAnInsertion) {
    Chain({1, 2});
    AddWaitingEgg(3);
    game->Hens[2] = CreateHen(3);
    game->Hens[2]->Load();
    game->Hens[2]->Laying = true;
    game->Hens[2]->EggIndex = 2;
    ShootAt(1, 4);
    EXPECT_EQ(game->Hens[2]->EggIndex, 3);
    EXPECT_EQ(Egg(3).Color(), 3);
}

TEST_F(Shooting, RunsOfThreeToSixScoreNTimesNPlusTwo) {
    struct Case {
        int length, score;
    };
    for (const Case& c : {Case{3, 15}, Case{4, 24}, Case{5, 35}, Case{6, 48}}) {
        game->Eggs.clear();
        game->Score = 0;
        // A blue egg in front, then length-1 reds, then a green.
        std::vector<uint8_t> colors = {3};
        for (int i = 1; i < c.length; i++) colors.push_back(1);
        colors.push_back(2);
        int x = 150;
        for (uint8_t color : colors) {
            TEgg& egg = AddEgg(color, x, 12, dirRight);
            iSpriteLocationSet(egg.Sprite, V2(game->OriginX + x / 10.0L, game->OriginY - 1.2L));
            x -= 14;
        }
        ShootAt(1, 1);
        EXPECT_EQ(game->Score, c.score) << c.length;
        int marked = 0;
        for (const auto& egg : game->Eggs) marked += egg->State == 8;
        EXPECT_EQ(marked, c.length);
        EXPECT_EQ(Egg(0).State, -1);
    }
}

TEST_F(Shooting, ARunNeverReachesEggsOffTheTrack) {
    Chain({2, 1});
    AddWaitingEgg(1);
    AddWaitingEgg(1);
    ShootAt(1, 1);  // two reds on the track; the waiting reds do not count
    EXPECT_EQ(game->Score, 0);
    for (const auto& egg : game->Eggs) EXPECT_EQ(egg->State, -1);
}

TEST_F(Shooting, TwoOfAColourWithTheNewEggMakeARunAtTheFront) {
    Chain({1, 1, 2});
    ShootAt(0, 1);
    EXPECT_EQ(game->Score, 15);
    for (int i = 0; i < 3; i++) EXPECT_EQ(Egg(i).State, 8);
}

TEST_F(Shooting, EachBonusKindTakesEffectInsteadOfTheRun) {
    struct Case {
        uint8_t kind;
        int score;
    };
    for (const Case& c : {Case{1, 10}, Case{2, 50}, Case{3, 10}, Case{4, 10}}) {
        game->Eggs.clear();
        game->Score = 0;
        game->Gun->ReloadTime = 2;
        game->BonusEffectActive = false;
        Chain({2, 1, 1, 3, 4, 5, 6});
        Egg(2).HasBonus = true;
        Egg(2).BonusKind = c.kind;
        game->BonusEggPresent = true;
        game->BonusKind = c.kind;
        ShootAt(2, 1);      // a red next to two reds: only the bonus counts
        const int hit = 3;  // the hit egg after the new egg took its index
        EXPECT_EQ(game->Score, c.score) << int(c.kind);
        EXPECT_FALSE(game->BonusEggPresent);
        EXPECT_EQ(game->LastBonusTime, fake->clock);
        EXPECT_EQ(Egg(hit).State, 8);
        switch (c.kind) {
            case 1:
                for (int i = 0; i < static_cast<int>(game->Eggs.size()); i++) {
                    EXPECT_EQ(Egg(i).State, i >= hit - 2 && i <= hit + 2 ? 8 : -1) << i;
                }
                break;
            case 2:
                EXPECT_EQ(Egg(1).State, -1);
                break;
            case 3:
                for (const auto& egg : game->Eggs) EXPECT_EQ(egg->Speed, 0);
                EXPECT_FALSE(fake->Sprite(Egg(2).Sprite).shown);  // the new egg
                EXPECT_FALSE(Egg(hit).HasBonus);
                EXPECT_TRUE(game->BonusEffectActive);
                break;
            case 4:
                EXPECT_EQ(game->Gun->ReloadTime, 1);
                EXPECT_TRUE(game->BonusEffectActive);
                break;
        }
    }
    EXPECT_EQ(fake->CountSoundCalls(BonusSound, FakeSoundCall::PlayNow), 4);
}

TEST_F(Shooting, ABombAtTheFrontMarksOnlyTheFirstThree) {
    Chain({1, 2, 3, 4, 5});
    Egg(0).HasBonus = true;
    Egg(0).BonusKind = 1;
    game->Missile->Color = 6;
    const TVec2 at = iSpriteLocation(Egg(0).Sprite);
    ChainHit(at.x + 0.5, at.y);  // from its right: the new egg goes after it, the bomb stays at 0
    ASSERT_EQ(game->Eggs.size(), 6u);
    for (int i = 0; i < 6; i++) EXPECT_EQ(Egg(i).State, i <= 2 ? 8 : -1) << i;
}

TEST_F(Shooting, ChickDustTakesItsEggsColour) {
    const float expected[10][3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0.6f, 0.8f}, {0, 0, 1},
                                   {1, 1, 0}, {1, 0, 0}, {1, 0, 1}, {1, 1, 0.5f},    {1, 1, 1}};
    for (uint8_t color = 1; color <= 9; color++) {
        TSUKA chick;
        PlaceChickAtEgg(chick, 50, 40, color, -10.1L, 5.3L);
        chick.Load();
        const FakeParticles& dust = fake->particles.back();
        EXPECT_EQ(dust.texture, "data\\particle_dust.dds");
        EXPECT_FLOAT_EQ(dust.colorFrom.x, expected[color][0]) << int(color);
        EXPECT_FLOAT_EQ(dust.colorFrom.y, expected[color][1]) << int(color);
        EXPECT_FLOAT_EQ(dust.colorFrom.z, expected[color][2]) << int(color);
        EXPECT_FLOAT_EQ(dust.colorTo.x, 1);
    }
}

TEST_F(Shooting, TheSnakeLeavesTheLifeLostLoopAtPicture2) {
    snake->ShowMouth(fake->clock);
    std::vector<int> frames;
    for (int i = 0; i < 4; i++) {
        fake->Advance(0.31);
        snake->Update(gsLifeLost);
        frames.push_back(snake->Frame);
    }
    EXPECT_EQ(frames, (std::vector<int>{4, 5, 4, 5}));
    fake->Advance(0.51);
    snake->Update(gsPlaying);
    EXPECT_EQ(snake->Frame, 2);
    EXPECT_EQ(fake->TextureOf(snake->Sprite), "data\\snake2.png");
    fake->Advance(1);
    snake->Update(gsGameOverSnake);
    EXPECT_EQ(snake->Frame, 2);
}

// The new egg never copies a reversing egg's backward heading: it faces along the track and
// rolls forward with the chain (copying it would send it backwards through the chain, out at
// the entrance, or round and round at the top of track 1's third channel).
TEST_F(Shooting, AnEggShotNextToAReversingEggRollsForward) {
    TEgg& reversing = AddEgg(1, 60, 12, dirLeft);
    reversing.Reversing = true;
    reversing.Speed = 4;
    iSpriteLocationSet(reversing.Sprite, V2(game->OriginX + 6.0L, game->OriginY - 1.2L));
    ShootAt(0, 3);
    ASSERT_EQ(game->Eggs.size(), 2u);
    TEgg& shot = Egg(0).Color() == 3 ? Egg(0) : Egg(1);
    EXPECT_FALSE(shot.Reversing);
    EXPECT_EQ(shot.Speed, 1);
    EXPECT_EQ(shot.Direction, dirRight);
    for (int frame = 0; frame < 30; frame++) Frame(0.11);
    EXPECT_GT(shot.GridX, 60);
    EXPECT_EQ(shot.Direction, dirRight);
}

// An egg that rolled back to the corner below the entrance and turned forward there heads right,
// as does the egg shot next to it: neither takes the open way up the entrance channel.
TEST_F(Shooting, AnEggShotNextToOneJustTurnedForwardAtACornerFollowsIt) {
    TEgg& turned = AddEgg(1, 2, 12, dirLeft);
    turned.Speed = 1;
    turned.TurnRound();
    iSpriteLocationSet(turned.Sprite, V2(game->OriginX + 0.2L, game->OriginY - 1.2L));
    ShootAt(0, 3);
    ASSERT_EQ(game->Eggs.size(), 2u);
    for (int frame = 0; frame < 30; frame++) Frame(0.11);
    ASSERT_EQ(game->Eggs.size(), 2u);  // none went up and out through the entrance
    for (int i = 0; i < 2; i++) {
        EXPECT_EQ(Egg(i).GridY, 12) << "egg " << i;
        EXPECT_GT(Egg(i).GridX, 2) << "egg " << i;
    }
}
