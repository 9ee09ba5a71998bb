// The autoplayer's frames, restarts and choices.
#include "autoplayer.h"

#include <cstdlib>
#include <sstream>

#include "engine/engine.h"
#include "exitscreen/go_to_link.h"
#include "frame/restarts.h"
#include "gameplay/egg.h"
#include "gameplay/game.h"
#include "gameplay/hen.h"
#include "gameplay/random.h"
#include "state/program_state.h"

namespace {

bool IsNameEntry(TGameState state) {
    return state == gsNameEntry || state == gsNameEntryEdit1 || state == gsNameEntryEdit2;
}

std::function<bool(const std::string&)> SavedOpener;

}  // namespace

void Autoplay::SetUp() {
    ProgramFixture::SetUp();
    SavedOpener = LinkOpener;
    LinkOpener = [](const std::string&) { return true; };  // nothing is opened for real
    // Nothing listens there: a submission fails at once.
    setenv("COOPWARD_SCORE_SERVER", "http://127.0.0.1:9", 1);
}

void Autoplay::TearDown() {
    ReleaseGame();
    unsetenv("COOPWARD_SCORE_SERVER");
    LinkOpener = SavedOpener;
    ProgramFixture::TearDown();
}

void Autoplay::Play(double seconds, uint64_t seed, const std::function<void()>& progress) {
    choices.seed(seed);
    afterFormCreate = [this] { RandomSeed(choices()); };
    Start();
    checks.ProgramStarted();
    double nextHour = 3600;
    while (tally.SimulatedSeconds() < seconds) {
        Decide();
        if (progress && tally.SimulatedSeconds() >= nextHour) {
            progress();
            nextHour += 3600;
        }
    }
}

std::string Autoplay::Report() const {
    std::ostringstream out;
    out << "simulated hours " << tally.SimulatedSeconds() / 3600 << ", frames " << tally.frames << " (+"
        << tally.waitingFrames << " while a submission waited), games " << tally.games << ", levels won "
        << tally.levelsWon << " (highest level " << tally.highestLevel << "), lives lost " << tally.livesLost
        << ", game overs " << tally.gameOvers << ", shots " << tally.shots << ", names entered "
        << tally.names << ", submissions " << tally.submissions << ", restarts " << tally.restarts
        << ", program ends " << tally.programEnds << ", faults " << checks.FaultCount() << "\n  restarts by:";
    for (const auto& [by, count] : tally.restartsBy) out << " " << by << " " << count << ",";
    out << (tally.restartsBy.empty() ? " none;" : "") << " states never entered:";
    for (int state = gsPlaying; state <= gsExitScreen; state++) {
        // The level start is set up and played in the frame that enters it.
        if (IsKnownState(static_cast<uint8_t>(state)) && state != gsLevelStart && !tally.entered.count(state))
            out << " " << state;
    }
    out << "\n";
    for (const auto& [kind, found] : checks.Faults())
        out << "  fault " << kind << ": " << found.count << " times, first at frame " << found.firstFrame
            << ": " << found.firstText << "\n";
    return out.str();
}

void Autoplay::Frame(double seconds) {
    const TGameState before = GameState;
    RunFrame(seconds);
    if (seconds > 0) {
        tally.frames++;
    } else {
        tally.waitingFrames++;
    }
    Count(before, GameState);
    checks.AfterFrame(*fake, tally.frames);
    // The program is ending: the game as it was saved, before the window closes.
    if (fake->exitRequested && !ending) {
        ending = true;
        endingSnapshot = Snapshot();
    }
    if (form->Closed()) Reborn();
}

void Autoplay::Count(TGameState before, TGameState after) {
    if (before == after) return;
    tally.entered[after]++;
    if (before == gsMainMenu && after == gsLevelIntro) tally.games++;
    if (before == gsPlaying && after == gsLevelIntro) tally.levelsWon++;
    if (after == gsLifeLost) tally.livesLost++;
    if (after == gsGameOverSnake) tally.gameOvers++;
    if (IsNameEntry(before) && after == gsConfirmSubmit) tally.names++;
    if (after == gsConnecting) tally.submissions++;
    if (after == gsPlaying && Game->Level > tally.highestLevel) tally.highestLevel = Game->Level;
}

void Autoplay::Wait(double seconds) {
    for (double done = 0; done < seconds; done += 1.0 / 60) Frame();
}

void Autoplay::Press(std::initializer_list<int> keys) {
    for (int key : keys) fake->PressKey(key);
    Frame();
    for (int key : keys) fake->ReleaseKey(key);
}

void Autoplay::PressWith(const std::vector<int>& modifiers, int key) {
    for (int modifier : modifiers) fake->PressKey(modifier);
    Frame();
    fake->PressKey(key);
    Frame();
    fake->ReleaseKey(key);
    for (int modifier : modifiers) fake->ReleaseKey(modifier);
}

void Autoplay::ClickAt(double x, double y) {
    PointAt(x, y);
    Frame();
    fake->ClickMouse();
    Frame();
}

// Points well inside an item's area (a pixel either way still inside), found once by a scan.
void Autoplay::ClickInside(int screen, uint8_t item, const std::function<uint8_t(double, double)>& itemAt) {
    auto& places = placesInside[{screen, item}];
    if (places.empty()) {
        for (double x = -15.5; x < 15.5; x += 0.1) {
            for (double y = -11.5; y < 11.5; y += 0.1) {
                if (itemAt(x, y) == item && itemAt(x - 0.06, y - 0.06) == item &&
                    itemAt(x + 0.06, y + 0.06) == item)
                    places.emplace_back(x, y);
            }
        }
    }
    if (places.empty()) return;
    const auto& [x, y] = places[Roll(places.size())];
    ClickAt(x, y);
}

void Autoplay::Choose(std::initializer_list<std::pair<double, std::function<void()>>> actions) {
    double total = 0;
    for (const auto& action : actions) total += action.first;
    double draw = Between(0, total);
    for (const auto& action : actions) {
        if (draw < action.first) {
            action.second();
            return;
        }
        draw -= action.first;
    }
    actions.begin()[actions.size() - 1].second();
}

// The game's eggs and hens hold engine handles of this run of the program; the next run's scene
// loading would release them on its own engine.
void Autoplay::ReleaseGame() {
    if (!Game) return;
    Game->Eggs.clear();
    for (auto& hen : Game->Hens) hen.reset();
}

TGameSnapshot Autoplay::Snapshot() const {
    TGameSnapshot snapshot;
    snapshot.state = GameState;
    snapshot.menuScene = MenuScene;
    if (!Game) return snapshot;
    snapshot.level = Game->Level;
    snapshot.score = Game->Score;
    snapshot.lives = Game->Lives;
    snapshot.track = Game->TrackKind;
    for (const auto& egg : Game->Eggs) snapshot.eggs.push_back({egg->Color(), egg->GridX, egg->GridY});
    return snapshot;
}

// The old program's game goes with its engine, as it would with its process; then the next
// program starts in the same folder and resumes from what the old one wrote.
void Autoplay::Reborn() {
    const bool restart = form->RestartRequested();
    const bool resumes = DataFileExists("boss.dat");
    const TGameSnapshot before = ending ? endingSnapshot : Snapshot();
    ending = false;
    ReleaseGame();
    StartAgain();
    programRuns++;
    checks.ProgramStarted();
    if (fake->windowShown == 1) {  // started minimised: the player brings the window back
        fake->windowEvents.push_back(weActivate);
        Frame();
    }
    if (restart) {
        tally.restarts++;
        tally.restartsBy[!resumes                     ? "the display mode"
                         : BossRecord.OpenOnlineTable ? "the online table"
                         : BossRecord.OpenMoreGames   ? "the web item"
                         : BossRecord.StartVisible    ? "Alt+Enter"
                                                      : "the boss key"]++;
        if (resumes) {
            // The record holds the state of the moment the key was taken: the one-frame level
            // start becomes play later in that same frame, and is not a state a game resumes.
            TGameSnapshot asked = before;
            asked.state = static_cast<TGameState>(BossRecord.SavedState);
            CompareResumed(asked);
        } else if (GameState != gsMainMenu || Game->Score != 0) {
            // A display mode applied or the window maximised writes no record: a fresh start.
            checks.Fault("restart",
                         "a restart without a record came back in state " + std::to_string(GameState));
        }
    } else {
        tally.programEnds++;
    }
}

void Autoplay::CompareResumed(const TGameSnapshot& before) {
    const TGameSnapshot after = Snapshot();
    std::string lost;
    if (IsResumable(before.state)) {
        const bool play = before.state == gsPlaying || before.state == gsPaused;
        if (after.state != (play ? gsPaused : before.state)) lost = "state";
        if (play && !GamePaused) lost = "pause";
        if (after.level != before.level || after.score != before.score || after.lives != before.lives ||
            after.track != before.track)
            lost = "level, score, lives or track";
        if (after.eggs != before.eggs) lost = "chain";
    } else if (IsRestorable(before.state)) {
        if (after.state != before.state || after.menuScene != before.menuScene) lost = "screen";
    } else if (after.state != gsMainMenu) {
        lost = "the way back to the main menu";
    }
    if (!lost.empty())
        checks.Fault("restart", "a restart in state " + std::to_string(before.state) +
                                    " came back in state " + std::to_string(after.state) + " and lost the " +
                                    lost);
}
