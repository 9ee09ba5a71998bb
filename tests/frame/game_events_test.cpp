// What the frame loop makes of the game's events: the game state, the timers, the pictures and
// the sounds of an egg in the snake, a won level and a swallowed shot, in the frame they happen.
#include "engine/engine.h"
#include "gameplay/egg.h"
#include "gameplay/game.h"
#include "gameplay/missile.h"
#include "gameplay/snake.h"
#include "program_fixture.h"

namespace {

// A fixture with nothing of its own, so that the tests below share one suite name.
class GameEvents : public ProgramFixture {};

}  // namespace

// One row of the table: lives and sound setting before the egg arrives, then the state, running
// timer, game-over picture and cursor texture expected after one frame.
struct SnakeCase {
    const char* name;
    uint8_t lives;
    bool soundOn;
    TGameState state;
    TTimer* timer;
    bool gameOverPicture;
    const char* cursor;
};

// Makes gtest print a failing case by its name.
void PrintTo(const SnakeCase& c, std::ostream* os) { *os << c.name; }

class AnEggInTheSnake : public GameEvents, public ::testing::WithParamInterface<SnakeCase> {};

TEST_P(AnEggInTheSnake, CostsALifeOrEndsTheGame) {
    const SnakeCase& c = GetParam();
    StartPlaying();
    Settings.SoundOn = c.soundOn;
    Game->Lives = c.lives;
    EggAtTheSnake();
    // Counted after the setup, so the silent case checks that the frame itself adds no sound
    // event.
    const size_t soundsBefore = fake->soundEvents.size();
    RunFrame(0.2);
    EXPECT_EQ(GameState, c.state);
    EXPECT_TRUE(c.timer->Enabled);
    EXPECT_EQ(fake->Sprite(GameOverSprite).shown, c.gameOverPicture);
    EXPECT_EQ(fake->TextureOf(CursorSprite), c.cursor);
    EXPECT_TRUE(Game->Eggs.empty());
    EXPECT_EQ(Game->Snake->Frame, 5);
    // With sound on, the egg plays the eating sound once and stops the belt sound once; with it
    // off, neither call happens.
    const int sounds = c.soundOn ? 1 : 0;
    EXPECT_EQ(fake->CountSoundCalls(EatingSound, FakeSoundCall::PlayNow), sounds);
    EXPECT_EQ(fake->CountSoundCalls(ConvSound, FakeSoundCall::Stop), sounds);
    if (!c.soundOn) {
        EXPECT_EQ(fake->soundEvents.size(), soundsBefore);
    }
}

// Two lives lose one and start Timer5; one life ends the game, starting Timer6 and showing the
// picture and the plain cursor.
INSTANTIATE_TEST_SUITE_P(
    GameEvents, AnEggInTheSnake,
    ::testing::Values(SnakeCase{"LifeLost", 2, true, gsLifeLost, &Timer5, false, "data\\curshoot.png"},
                      SnakeCase{"GameOver", 1, true, gsGameOverSnake, &Timer6, true, "data\\cursor.png"},
                      SnakeCase{"GameOverSilent", 1, false, gsGameOverSnake, &Timer6, true,
                                "data\\cursor.png"}),
    [](const ::testing::TestParamInfo<SnakeCase>& param) { return std::string(param.param.name); });

TEST_F(GameEvents, AnEmptyChainShowsTheNextLevelsCaption) {
    StartPlaying();
    // An empty chain is what the frame takes as a won level.
    Game->DestroyEggs();
    RunFrame();
    EXPECT_EQ(GameState, gsLevelIntro);
    EXPECT_TRUE(Timer5.Enabled);
    EXPECT_TRUE(fake->Printed("LEVEL 2"));
    // Within 1.05 s the caption gives way to play on level 2.
    RunFor(1.05);
    EXPECT_EQ(GameState, gsPlaying);
    EXPECT_EQ(Game->Level, 2);
}

TEST_F(GameEvents, ASwallowedShotPlaysTheEatingSoundOnce) {
    StartPlaying();
    TMissile& missile = *Game->Missile;
    missile.Loaded = false;
    missile.Spent = false;
    missile.ReloadCountdown = 10;
    missile.Direction = 0;
    // Places the unloaded, unspent shot where the next frame counts it swallowed, scoring 5.
    missile.X = 7.3 - 0.3;
    missile.Y = -5.7;
    RunFrame();
    EXPECT_EQ(Game->Score, 5);
    EXPECT_EQ(GameState, gsPlaying);
    EXPECT_EQ(fake->CountSoundCalls(EatingSound, FakeSoundCall::PlayNow), 1);
    // Unlike an egg in the snake, a swallowed shot leaves the belt sound running.
    EXPECT_EQ(fake->CountSoundCalls(ConvSound, FakeSoundCall::Stop), 0);
    // A second frame must not play the eating sound again.
    RunFrame();
    EXPECT_EQ(fake->CountSoundCalls(EatingSound, FakeSoundCall::PlayNow), 1);
}
