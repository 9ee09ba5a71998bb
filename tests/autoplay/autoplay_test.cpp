// The autoplayer on some simulated minutes, the checks it makes on a game broken on purpose,
// and, when the program is asked for it, a long run.
#include <iostream>

#include "autoplay_options.h"
#include "autoplayer.h"
#include "engine/engine.h"
#include "gameplay/egg.h"
#include "gameplay/game.h"
#include "state/program_state.h"

namespace {

// Minutes enough to play through a few games, restarts and the screens.
constexpr double ShortPlay = 15 * 60;

}  // namespace

TEST_F(Autoplay, PlaysTheWholeProgramForSomeMinutesWithoutAFault) {
    Play(ShortPlay, 11);
    std::cout << Report();
    EXPECT_EQ(checks.FaultCount(), 0) << Report();
    EXPECT_GE(tally.games, 2);
    EXPECT_GE(tally.levelsWon, 2);
    EXPECT_GE(tally.livesLost, 1);
    EXPECT_GE(tally.names, 1);
    EXPECT_GE(tally.restarts, 2);
    for (TGameState state : {gsPaused, gsConfirmLeaveGame, gsOptions, gsHelp, gsRecords, gsConfirmQuit,
                             gsNameEntryEdit1, gsConfirmSubmit})
        EXPECT_TRUE(tally.entered.count(state)) << "state " << static_cast<int>(state) << " never entered";
}

// Each check finds what it is there for: a chain out of order, an egg off the track, a sprite
// nobody holds, a destroyed sprite shown, a score that falls.
TEST_F(Autoplay, TheChecksSeeABrokenChainALeakABadHandleAndAFallingScore) {
    StartPlaying();
    checks.ProgramStarted();
    RunFrame();
    checks.AfterFrame(*fake, 1);
    ASSERT_EQ(checks.FaultCount(), 0) << Report();

    Game->TrackKind = 2;
    Game->BuildWalls();
    auto place = [](size_t index, int x, int y) {
        Game->Eggs.at(index)->GridX = x;
        Game->Eggs.at(index)->GridY = y;
    };
    place(0, 20, 12);  // behind the next egg of the chain, on the first row
    place(1, 40, 12);
    place(2, 30, 0);  // in the wall above the first row
    iSpriteCreate("data\\sprite.x", Camera);
    const int gone = iSpriteCreate("data\\sprite.x", Camera);
    iSpriteDestroy(gone);
    iSpriteShow(gone);
    Game->Level = 3;
    Game->Score -= 1;
    checks.AfterFrame(*fake, 2);

    for (const char* kind : {"chain order", "off the track", "live sprites", "engine handle", "score fell"})
        EXPECT_TRUE(checks.Faults().count(kind)) << kind;
}

// The long run: as many simulated hours as asked, the tally printed at each hour and the end.
class LongAutoplay : public Autoplay {
public:
    void TestBody() override {
        const TAutoplayOptions& options = AutoplayOptions();
        Play(options.hours * 3600, options.seed, [this] { std::cout << Report() << std::flush; });
        std::cout << "autoplay seed " << options.seed << ": " << Report() << std::flush;
        EXPECT_EQ(checks.FaultCount(), 0);
    }
};

void RegisterLongAutoplay() {
    ::testing::RegisterTest("Autoplay", "LongRun", nullptr, nullptr, __FILE__, __LINE__,
                            []() -> Autoplay* { return new LongAutoplay; });
}
