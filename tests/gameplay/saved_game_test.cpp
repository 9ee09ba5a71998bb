// Saving a running game and resuming it in a new instance: capture, the soundness check of
// what was read back, and the restore.
#include "gameplay/saved_game.h"

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>

#include "engine/engine.h"
#include "game_fixture.h"

namespace {

// Colour folder names indexed by egg colour number; the tests only index them with colours 1 to 9.
const char* const ColorFolders[10] = {"",       "red",  "green",  "blue",   "darkblue",
                                      "yellow", "pink", "purple", "orange", "mult"};

// Builds the path of an egg picture from its colour folder and picture number, with backslashes
// throughout: colour 3, picture 6 gives data\eggs\blue\6.png.
std::string EggPicture(uint8_t color, int picture) {
    return std::string("data\\eggs\\") + ColorFolders[color] + "\\" + std::to_string(picture) + ".png";
}

// Builds a second TGame to restore into, so a capture from the fixture's game can be checked
// against a separate instance.
class SavedGame : public GameFixture {
protected:
    // The fresh game is destroyed before the base fixture's own teardown runs, so it goes while
    // everything the base fixture set up is still in place.
    void TearDown() override {
        fresh.reset();
        GameFixture::TearDown();
    }

    // The game of the new instance, as its scene loading makes it, made the program's Game.
    TGame& FreshGame() {
        // Assigning here destroys any earlier fresh game, and Game is then pointed at the new one.
        // A test that calls this more than once must point Game back at the fixture's game first,
        // as the missile test does at the end of each case, so that Game never refers to the
        // destroyed instance.
        fresh = std::make_unique<TGame>();
        fresh->Snake = snake.get();
        Game = fresh.get();
        fresh->Load();
        return *fresh;
    }

    // Replaces whatever hen is in the slot with a loaded hen of the colour. Y follows the same
    // small sine as a walking hen, 0.1 around 9.7: x = 16 gives exactly 9.7.
    TChicken& AddHen(int slot, uint8_t color, int eggIndex, double x, bool laying) {
        auto& place = game->Hens[static_cast<size_t>(slot)];
        place = CreateHen(color);
        place->Load();
        place->Laying = laying;
        place->EggIndex = eggIndex;
        place->X = x;
        place->Y = 0.1 * std::sin(2 * (x - 16)) + 9.7;
        return *place;
    }

    // Owns the resumed game; it is null until FreshGame is called.
    std::unique_ptr<TGame> fresh;
};

// A small saved game that is sound: one egg rolling down the entrance (of track 1 or 2), one
// carried by its hen.
TSavedGame SoundSample() {
    TSavedGame saved;
    // The game record of a sound save: its fields are changed one at a time by the soundness cases
    // below.
    saved.Game = {5, 900, 3, 1, -10.1L, 5.3L, 0};
    // Egg 0 stands in the entrance at grid (2, 5), heading down. Egg 1 is carried: its grid place
    // holds EggCarried and EggWaiting rather than a cell.
    saved.Eggs = {{4, 3, -8.0, 3.0, 2, 5, dirDown, 1, -1, false, false, false, false, 0},
                  {4, 1, 0, 0, EggCarried, EggWaiting, dirDown, 1, -1, false, false, false, false, 0}};
    // The single hen is laying, and its last field, the egg index 1, points at the carried egg.
    // This is what makes the carried egg sound.
    saved.Hens = {{true, 2.5, 9.75, 0, 1}};
    saved.Missile = {4, -12, -8, true, false, 0.1L, 0, 0.8L};
    return saved;
}

}  // namespace

TEST_F(SavedGame, CaptureThenRestoreGivesTheSameGame) {
    UseTrack(1);
    game->Level = 6;
    game->Score = 345;
    game->Lives = 2;
    // Eggs are added in chain order, so their indices are 0 for rolling, 1 for reversing, 2 for
    // hatching, 3 for hatched, 4 for carried and 5 for waiting.
    TEgg& rolling = AddEgg(3, 30, 19, dirRight);
    rolling.Frame = 6;
    TEgg& reversing = AddEgg(3, 47, 20, dirUp);
    reversing.Reversing = true, reversing.Speed = 4, reversing.State = 5, reversing.Frame = 2;
    TEgg& hatching = AddEgg(7, 23, 40);
    hatching.Hatching = true, hatching.State = 0, hatching.Frame = 11;
    TEgg& hatched = AddEgg(1, 23, 60, dirLeft);
    hatched.Hatched = true, hatched.State = 0, hatched.Frame = 12, hatched.Speed = 0;
    // Egg 4 is marked as carried; the hen in slot 2, whose egg index is 4, is its carrier.
    AddWaitingEgg(9).GridX = EggCarried;
    AddWaitingEgg(5);
    AddHen(2, 9, 4, 4.2, true);
    // This hen's egg index 3 is the hatched egg. It is not laying, so it carries nothing.
    AddHen(10, 1, 3, -13.5, false);  // the last slot; has dropped its egg and walks on
    game->Missile->Color = 7, game->Missile->Loaded = false, game->Missile->Spent = true;

    // The second argument comes back as the record's NewRecordRank.
    const TSavedGame saved = CaptureGame(*game, 4);
    EXPECT_EQ(saved.Game.NewRecordRank, 4);
    std::string why;
    EXPECT_TRUE(SavedGameIsSound(saved, why)) << why;

    // The restore goes into a separate instance, as it would when a new program run resumes the
    // save.
    TGame& back = FreshGame();
    RestoreGame(back, saved);

    EXPECT_EQ(back.Level, 6);
    EXPECT_EQ(back.Score, 345);
    EXPECT_EQ(back.Lives, 2);
    EXPECT_EQ(back.TrackKind, 1);
    EXPECT_EQ(back.OriginX, -10.1L);
    EXPECT_EQ(back.OriginY, 5.3L);

    // The chain as a whole: captured again it gives the same records (its screen places are
    // the grid places now, which the next step would give them anyway).
    TSavedGame again = CaptureGame(back, 4);
    ASSERT_EQ(again.Eggs.size(), saved.Eggs.size());
    for (size_t i = 0; i < saved.Eggs.size(); i++) {
        TEggRecord expected = saved.Eggs[i];
        // Screen places are taken from the second capture, because the restore sets them to the
        // grid places and they need not match the originals.
        expected.ScreenX = again.Eggs[i].ScreenX, expected.ScreenY = again.Eggs[i].ScreenY;
        EXPECT_EQ(again.Eggs[i], expected) << "egg " << i;
        const TEgg& egg = *back.Eggs[i];
        // A hatched egg at frame 12 is still drawn with picture 11, so picture 12 is never loaded.
        const int picture = egg.Frame == 12 ? 11 : egg.Frame;
        EXPECT_EQ(fake->TextureOf(egg.Sprite), EggPicture(egg.Color(), picture)) << "egg " << i;
    }

    // The hens take the first free slots in their order.
    ASSERT_TRUE(back.Hens[1] && back.Hens[2]);
    // The hens from slots 2 and 10 come back packed into slots 1 and 2, so slots 3 to 10 must be
    // empty.
    for (int slot = 3; slot <= 10; slot++) EXPECT_FALSE(back.Hens[static_cast<size_t>(slot)]) << slot;
    const TChicken& carrier = *back.Hens[1];
    EXPECT_NE(dynamic_cast<const TMultChicken*>(&carrier), nullptr);
    EXPECT_TRUE(carrier.Laying);
    EXPECT_EQ(carrier.X, 4.2);
    // The Y is compared with the original hen's, because the restore keeps the saved Y and does
    // not recompute it from X.
    EXPECT_EQ(carrier.Y, game->Hens[2]->Y);
    EXPECT_EQ(carrier.EggIndex, 4);
    const TChicken& walker = *back.Hens[2];
    EXPECT_NE(dynamic_cast<const TRedChicken*>(&walker), nullptr);
    EXPECT_FALSE(walker.Laying);
    EXPECT_EQ(walker.X, -13.5);
    EXPECT_EQ(walker.EggIndex, 3);
}

TEST_F(SavedGame, EveryHenComesBackInTheClassOfItsEggsColour) {
    for (uint8_t color = 1; color <= 9; color++) {
        AddWaitingEgg(color).GridX = EggCarried;
        // The hen in slot c carries egg c-1, whose colour is c, so every colour from 1 to 9 gets
        // exactly one hen.
        AddHen(color, color, color - 1, 16 - color, true);
    }
    TGame& back = FreshGame();
    RestoreGame(back, CaptureGame(*game, 0));
    for (uint8_t color = 1; color <= 9; color++) {
        const TChicken* hen = back.Hens[color].get();
        ASSERT_NE(hen, nullptr) << int(color);
        // The hen picture path mixes a backslash after data with forward slashes; only colour 9's
        // hen is a TMultChicken.
        EXPECT_EQ(fake->TextureOf(hen->Sprite), std::string("data\\hens/") + ColorFolders[color] + "hen.png");
        EXPECT_EQ(dynamic_cast<const TMultChicken*>(hen) != nullptr, color == 9) << int(color);
    }
}

TEST_F(SavedGame, TheMissileComesBackLoadedInTheGunWithAColourOfTheTrack) {
    struct Case {
        bool eggOnTrack;
        uint8_t color;
    };
    // With a colour-5 egg on the track the missile must come back in colour 5. With no egg on the
    // track it comes back in colour 1, the colour Reload draws when no colour is on the track.
    for (const Case& c : {Case{true, 5}, Case{false, 1}}) {
        game->Eggs.clear();
        if (c.eggOnTrack) AddEgg(5, 50, 12);
        AddWaitingEgg(2);  // off the track: its colour does not count
        TMissile& flying = *game->Missile;
        flying.Color = 8, flying.X = 30, flying.Y = 2, flying.Loaded = false, flying.Spent = true;
        // The set is stale on purpose. A count of 1 after the restore shows it was rebuilt from
        // the restored chain rather than added to.
        ColorsOnTrack.reset();
        ColorsOnTrack.set(8);  // left over from the old instance's last frame

        TGame& back = FreshGame();
        RestoreGame(back, CaptureGame(*game, 0));
        const TMissile& missile = *back.Missile;
        EXPECT_TRUE(missile.Loaded);
        EXPECT_FALSE(missile.Spent);
        EXPECT_EQ(missile.Color, c.color);
        EXPECT_EQ(ColorsOnTrack.count(), 1u);
        EXPECT_TRUE(ColorsOnTrack.test(c.color));
        // The loaded missile sits 3 units along the gun's aim plus a quarter turn, measured from
        // (-12.8, -10.2). The missile's old X, Y and Spent state are ignored.
        const double phi = 0.7 * static_cast<double>(back.Gun->Aim) + M_PI / 4;
        EXPECT_NEAR(missile.X, 3 * std::cos(phi) - 12.8, 1e-9);
        EXPECT_NEAR(missile.Y, 3 * std::sin(phi) - 10.2, 1e-9);
        EXPECT_TRUE(fake->Sprite(missile.Sprite).shown);
        EXPECT_EQ(fake->TextureOf(missile.Sprite),
                  std::string("data\\eggs/") + ColorFolders[c.color] + "/2.png");
        // Points Game back at the fixture's game before the next FreshGame destroys the current
        // fresh one.
        Game = game.get();
    }
}

TEST_F(SavedGame, RecordsTheGameNeverWritesAreSkippedWithoutHarm) {
    TSavedGame saved = SoundSample();
    saved.Eggs.clear();
    // Colours 0 and 10 are never written by a game. The restore drops those two eggs, leaving
    // three eggs coloured 2, 3 and 4 in order.
    for (uint8_t color : {2, 0, 3, 10, 4}) {
        saved.Eggs.push_back(
            {color, 1, 0, 0, EggCarried, EggWaiting, dirDown, 1, -1, false, false, false, false, 0});
    }
    // An egg index of -1, and an index of 3 beyond the three eggs that remain, make the restore
    // drop these two hens.
    saved.Hens = {{true, 15, 9.7, 0, -1}, {true, 15, 9.7, 0, 3}};  // no egg there once the chain is read
    // The eleven hens point at eggs 0, 1 and 2 in turn. Hen k goes to slot k+1 with X = 10 - k, so
    // X = 11 - slot; the eleventh hen finds no free slot and is dropped.
    for (int k = 0; k < 11; k++) saved.Hens.push_back({true, 10.0 - k, 9.7, 0, k % 3});
    std::string why;
    EXPECT_TRUE(SavedGameIsSound(saved, why)) << why;  // the restore copes with these on its own

    TGame& back = FreshGame();
    RestoreGame(back, saved);
    ASSERT_EQ(back.Eggs.size(), 3u);
    EXPECT_EQ(back.Eggs[0]->Color(), 2);
    EXPECT_EQ(back.Eggs[1]->Color(), 3);
    EXPECT_EQ(back.Eggs[2]->Color(), 4);
    for (int slot = 1; slot <= 10; slot++) {
        const TChicken* hen = back.Hens[static_cast<size_t>(slot)].get();
        ASSERT_NE(hen, nullptr) << slot;
        EXPECT_EQ(hen->X, 11.0 - slot) << slot;  // the eleventh valid hen found no slot
        EXPECT_EQ(hen->EggIndex, (slot - 1) % 3);
    }
    // The resumed game plays on with them.
    back.BuildWalls();
    // Ten seconds at 60 frames per second, with the restored hens playing on; the test checks only
    // that the egg count is still 3 afterwards.
    for (int frame = 0; frame < 600; frame++) {
        fake->Advance(1.0 / 60);
        back.Update();
    }
    EXPECT_EQ(back.Eggs.size(), 3u);
}

TEST_F(SavedGame, SoundnessRefusesWhatNoGameWrites) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    using TChange = std::function<void(TSavedGame&)>;
    struct Case {
        const char* name;
        TChange change;
        bool sound;
    };
    // These helpers give the first egg and the first hen of the copy each case changes.
    auto egg = [](TSavedGame& s) -> TEggRecord& { return s.Eggs[0]; };
    auto hen = [](TSavedGame& s) -> THenRecord& { return s.Hens[0]; };
    // Track 1's walls reach down to 119, track 2's to 120.
    const Case cases[] = {
        {"as it is", [](TSavedGame&) {}, true},
        {"lives 0", [](TSavedGame& s) { s.Game.Lives = 0; }, false},
        {"lives 1", [](TSavedGame& s) { s.Game.Lives = 1; }, true},
        {"lives 4", [](TSavedGame& s) { s.Game.Lives = 4; }, false},
        {"track 0", [](TSavedGame& s) { s.Game.TrackKind = 0; }, false},
        {"track 2", [](TSavedGame& s) { s.Game.TrackKind = 2; }, true},
        {"track 3", [](TSavedGame& s) { s.Game.TrackKind = 3; }, false},
        {"level -1", [](TSavedGame& s) { s.Game.Level = -1; }, false},
        {"level 0", [](TSavedGame& s) { s.Game.Level = 0; }, true},
        // The last level whose next level's chain still fits the eggs file.
        {"level 818", [](TSavedGame& s) { s.Game.Level = static_cast<int32_t>(MaxSavedEggs / 5) - 1; }, true},
        {"level 819", [](TSavedGame& s) { s.Game.Level = static_cast<int32_t>(MaxSavedEggs / 5); }, false},
        {"level 2^31 - 1", [](TSavedGame& s) { s.Game.Level = INT32_MAX; }, false},
        {"score -1", [](TSavedGame& s) { s.Game.Score = -1; }, false},
        {"score a billion", [](TSavedGame& s) { s.Game.Score = 1'000'000'000; }, true},
        {"score beyond a billion", [](TSavedGame& s) { s.Game.Score = 1'000'000'001; }, false},
        {"score 2^31 - 1", [](TSavedGame& s) { s.Game.Score = INT32_MAX; }, false},
        {"rank -1", [](TSavedGame& s) { s.Game.NewRecordRank = -1; }, false},
        {"rank 10", [](TSavedGame& s) { s.Game.NewRecordRank = 10; }, true},
        {"rank 11", [](TSavedGame& s) { s.Game.NewRecordRank = 11; }, false},
        {"origin x NaN", [=](TSavedGame& s) { s.Game.OriginX = nan; }, false},
        {"origin y inf", [=](TSavedGame& s) { s.Game.OriginY = -inf; }, false},
        {"origin at the field's corner", [](TSavedGame& s) { s.Game.OriginX = -16, s.Game.OriginY = 12; },
         true},
        {"origin x beyond the field", [](TSavedGame& s) { s.Game.OriginX = -16.5L; }, false},
        {"origin y beyond the field", [](TSavedGame& s) { s.Game.OriginY = 1e300L; }, false},
        {"missile x NaN", [=](TSavedGame& s) { s.Missile.X = nan; }, false},
        {"missile y inf", [=](TSavedGame& s) { s.Missile.Y = inf; }, false},
        {"missile direction NaN", [=](TSavedGame& s) { s.Missile.Direction = nan; }, false},
        {"direction 0", [=](TSavedGame& s) { egg(s).Direction = 0; }, false},
        {"direction 4, rolling back", [=](TSavedGame& s) { egg(s).Direction = 4, egg(s).Reversing = true; },
         true},
        {"direction 5", [=](TSavedGame& s) { egg(s).Direction = 5; }, false},
        {"speed 0", [=](TSavedGame& s) { egg(s).Speed = 0; }, true},
        {"speed 2", [=](TSavedGame& s) { egg(s).Speed = 2; }, false},
        {"speed 3", [=](TSavedGame& s) { egg(s).Speed = 3; }, false},
        {"speed 4", [=](TSavedGame& s) { egg(s).Speed = 4; }, true},
        {"speed 5", [=](TSavedGame& s) { egg(s).Speed = 5; }, false},
        {"state -2", [=](TSavedGame& s) { egg(s).State = -2; }, false},
        {"state 8", [=](TSavedGame& s) { egg(s).State = 8; }, true},
        {"state 9", [=](TSavedGame& s) { egg(s).State = 9; }, false},
        {"frame 0", [=](TSavedGame& s) { egg(s).Frame = 0; }, false},
        {"frame 12", [=](TSavedGame& s) { egg(s).Frame = 12; }, true},
        {"frame 13", [=](TSavedGame& s) { egg(s).Frame = 13; }, false},
        {"grid x -3", [=](TSavedGame& s) { egg(s).GridX = -3; }, false},
        {"grid x 0", [=](TSavedGame& s) { egg(s).GridX = 0; }, false},
        {"grid x 165, at the track's end",
         [=](TSavedGame& s) { egg(s).GridX = 165, egg(s).GridY = 111, egg(s).Direction = dirRight; }, true},
        {"grid x 166", [=](TSavedGame& s) { egg(s).GridX = 166; }, false},
        {"waiting", [=](TSavedGame& s) { egg(s).GridX = EggWaiting, egg(s).GridY = EggWaiting; }, true},
        {"grid y -1", [=](TSavedGame& s) { egg(s).GridY = -1; }, false},
        {"grid y 120 on track 1", [=](TSavedGame& s) { egg(s).GridY = 120; }, false},
        {"grid y 121 on track 2", [=](TSavedGame& s) { s.Game.TrackKind = 2, egg(s).GridY = 121; }, false},
        // Only the cells of the track's channel hold eggs, and an egg rolling forward rolls on
        // to the snake: one beside the channel, or heading out through the entrance, would
        // leave the field and the level would never end, or end with nothing done.
        {"beside the channel", [=](TSavedGame& s) { egg(s).GridX = 10, egg(s).GridY = 2; }, false},
        {"down the left side on track 2", [=](TSavedGame& s) { s.Game.TrackKind = 2, egg(s).GridY = 40; },
         true},
        {"track 2's channel on track 1", [=](TSavedGame& s) { egg(s).GridX = 60, egg(s).GridY = 12; }, false},
        {"in the channel's wide top", [=](TSavedGame& s) { egg(s).GridX = 47, egg(s).GridY = 22; }, true},
        {"at the entrance, heading down", [=](TSavedGame& s) { egg(s).GridY = 2; }, true},
        {"at the entrance, heading up", [=](TSavedGame& s) { egg(s).GridY = 2, egg(s).Direction = dirUp; },
         false},
        {"at the entrance, rolling back up",
         [=](TSavedGame& s) { egg(s).GridY = 2, egg(s).Direction = dirUp, egg(s).Reversing = true; }, true},
        {"at the entrance, hatching, heading up",
         [=](TSavedGame& s) { egg(s).GridY = 2, egg(s).Direction = dirUp, egg(s).Hatching = true; }, true},
        {"at the end, heading back",
         [=](TSavedGame& s) { egg(s).GridX = 165, egg(s).GridY = 111, egg(s).Direction = dirLeft; }, false},
        {"forward, heading back up the entrance", [=](TSavedGame& s) { egg(s).Direction = dirUp; }, false},
        // A skipped egg moves the eggs after it forward in the chain: the hen's egg is then
        // outside it, and the carried egg has no hen.
        {"colour 0", [=](TSavedGame& s) { egg(s).Color = 0; }, false},
        {"colour 10, the carried egg's", [=](TSavedGame& s) { s.Eggs[1].Color = 10; }, true},
        {"hen x -17", [=](TSavedGame& s) { hen(s).X = -17; }, true},
        {"hen x below -17", [=](TSavedGame& s) { hen(s).X = -17.001; }, false},
        {"hen x above 17", [=](TSavedGame& s) { hen(s).X = 17.001; }, false},
        {"hen x NaN", [=](TSavedGame& s) { hen(s).X = nan; }, false},
        {"hen y 13", [=](TSavedGame& s) { hen(s).Y = 13; }, true},
        {"hen y below -13", [=](TSavedGame& s) { hen(s).Y = -13.001; }, false},
        {"hen y above 13", [=](TSavedGame& s) { hen(s).Y = 13.001; }, false},
        {"hen y inf", [=](TSavedGame& s) { hen(s).Y = inf; }, false},
        {"a hen's egg outside the chain",
         [=](TSavedGame& s) {
             // The added hen points at index 2, past the two-egg chain. The save stays sound
             // because the restore drops such a hen on its own.
             s.Hens.push_back({true, 15, 9.7, 0, 2});
         },
         true},
        {"eleven hens", [](TSavedGame& s) { s.Hens.resize(11, s.Hens[0]); }, true},
        // A carried egg whose hen is not there (or has laid it) would never enter the track.
        {"a carried egg without its hen", [](TSavedGame& s) { s.Hens.clear(); }, false},
        {"a carried egg whose hen has laid it", [=](TSavedGame& s) { hen(s).Laying = false; }, false},
        {"a carried egg whose hen is the eleventh",
         [](TSavedGame& s) {
             // Ten hens pointing at egg 0 fill every slot, so the carrier, pushed eleventh, gets
             // no slot and the carried egg has no hen.
             const THenRecord carrier = s.Hens[0];
             s.Hens.assign(10, {true, 15, 9.7, 0, 0});
             s.Hens.push_back(carrier);
         },
         false},
        {"five carried eggs, no hen",
         [](TSavedGame& s) {
             // All five eggs are copies of the carried egg, with no hen to carry any of them.
             s.Eggs.assign(5, s.Eggs[1]);
             s.Hens.clear();
         },
         false},
    };
    for (const Case& c : cases) {
        // Each case starts from an unchanged sample, so the cases do not affect one another.
        TSavedGame saved = SoundSample();
        c.change(saved);
        std::string why;
        EXPECT_EQ(SavedGameIsSound(saved, why), c.sound) << c.name << ": " << why;
        if (!c.sound) {
            // A refusal must also explain itself in why.
            EXPECT_FALSE(why.empty()) << c.name;
        }
    }
}

TEST_F(SavedGame, ARunningGameIsSoundWheneverItIsSavedAndPlaysOnWhenResumed) {
    // StartLevel moves on from the stored level, so this plays the fifteen-egg level 3.
    game->Level = 2;
    game->StartLevel();
    TSavedGame saved;
    for (int second = 1; second <= 30; second++) {
        for (int frame = 0; frame < 60; frame++) {  // a restart may come at any frame
            Frame();
            std::string why;
            // Every frame is captured and checked, not just the last one of each second, because a
            // restart can come at any frame.
            ASSERT_TRUE(SavedGameIsSound(CaptureGame(*game, 0), why)) << "at " << second << " s: " << why;
        }
        ASSERT_TRUE(game->TakeEvents().empty());
        if (second % 4 == 0) {  // something hatches now and then
            // Every fourth second the rearmost egg that is on the track and not yet marked is set
            // to EggMarked, so hatching eggs appear in the saves.
            for (int i = static_cast<int>(game->Eggs.size()) - 1; i >= 0; i--) {
                TEgg& egg = Egg(i);
                if (egg.GridX > 0 && egg.State < 0) {
                    egg.State = EggMarked;
                    break;
                }
            }
        }
        saved = CaptureGame(*game, 0);
        std::string why;
        ASSERT_TRUE(SavedGameIsSound(saved, why)) << "after " << second << " s: " << why;
    }
    // Hens are still present at the last save, so the resume also has to restore hens.
    ASSERT_FALSE(saved.Hens.empty());

    TGame& back = FreshGame();
    RestoreGame(back, saved);
    // The frame normally builds the walls after a resume; the test does it itself before updating.
    back.BuildWalls();  // the frame's part of the resume
    const int32_t front = back.Eggs[0]->GridX;
    for (int frame = 0; frame < 60; frame++) {
        fake->Advance(1.0 / 60);
        back.Update();
    }
    // After one second of play the front egg has moved, so the resumed chain is not stuck.
    EXPECT_NE(back.Eggs[0]->GridX, front);
}

TEST_F(SavedGame, EggsOnTheTrackAndHensAreShownWhereTheyWere) {
    TSavedGame saved = SoundSample();
    saved.Game.OriginX = -9.5L, saved.Game.OriginY = 4.5L;
    // The grid places map to the screen at one tenth, relative to the origin, with Y going down.
    // Grid (40, 30) lands at (-9.5 + 4, 4.5 - 3), and grid (2, 2) at (-9.3, 4.3).
    saved.Eggs = {{2, 4, 0, 0, 40, 30, dirRight, 1, -1, false, false, false, false, 0},
                  {3, 1, 0, 0, 2, 2, dirDown, 4, -1, false, false, false, false, 0},
                  {5, 1, 0, 0, EggCarried, EggWaiting, dirDown, 1, -1, false, false, false, false, 0},
                  {6, 1, 0, 0, EggWaiting, EggWaiting, dirDown, 1, -1, false, false, false, false, 0}};
    // The hen carries egg 2; the carried egg and the waiting egg 3 stay hidden.
    saved.Hens = {{true, -3.25, 9.65, 0, 2}};

    TGame& back = FreshGame();
    RestoreGame(back, saved);
    const FakeSprite& first = fake->Sprite(back.Eggs[0]->Sprite);
    EXPECT_TRUE(first.shown);
    EXPECT_FLOAT_EQ(first.location.x, -9.5f + 4.0f);
    EXPECT_FLOAT_EQ(first.location.y, 4.5f - 3.0f);
    const FakeSprite& entering = fake->Sprite(back.Eggs[1]->Sprite);
    EXPECT_TRUE(entering.shown);
    EXPECT_FLOAT_EQ(entering.location.x, -9.3f);
    EXPECT_FLOAT_EQ(entering.location.y, 4.3f);
    EXPECT_FALSE(fake->Sprite(back.Eggs[2]->Sprite).shown);  // in the hen's care
    EXPECT_FALSE(fake->Sprite(back.Eggs[3]->Sprite).shown);  // waiting

    const FakeSprite& hen = fake->Sprite(back.Hens[1]->Sprite);
    EXPECT_TRUE(hen.shown);
    EXPECT_FLOAT_EQ(hen.location.x, -3.25f);
    EXPECT_FLOAT_EQ(hen.location.y, 9.65f);
}

// An egg that rolled back to the corner below track 2's entrance and turned forward there is
// saved with its heading, right; resumed, it rolls on right, not up the entrance.
TEST_F(SavedGame, AnEggTurnedForwardAtACornerRollsOnTheSameWayWhenResumed) {
    UseTrack(2);
    // The egg sits on track 2's corner cell (2, 12), heading left back toward the entrance.
    // TurnRound turns it forward again before the capture.
    TEgg& turned = AddEgg(1, 2, 12, dirLeft);
    turned.Speed = 1;
    turned.TurnRound();
    const TSavedGame saved = CaptureGame(*game, 0);
    TGame& back = FreshGame();
    back.TrackKind = 2;
    RestoreGame(back, saved);
    back.BuildWalls();
    // Five updates of 0.11 s each take the egg from column 2 to column 7 along row 12, so it never
    // goes up the entrance.
    for (int step = 0; step < 5; step++) {
        fake->Advance(0.11);
        back.Eggs[0]->Update(0);
    }
    EXPECT_EQ(back.Eggs[0]->GridY, 12);
    EXPECT_EQ(back.Eggs[0]->GridX, 7);
}
