// A player for the whole program on the fake engine: a weighted random walk over what a person
// does (play, pause, leave, restart, the screens, the name entry), with the clock driven here in
// fixed frames and every frame checked. The same seed plays the same session.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <map>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "play_checks.h"
#include "program_fixture.h"
#include "state/game_state.h"

struct TAutoplayTally {
    long long frames = 0;         // frames of simulated time
    long long waitingFrames = 0;  // frames run while a submission waits for the network
    long long games = 0, levelsWon = 0, livesLost = 0, gameOvers = 0, shots = 0, names = 0, submissions = 0;
    long long restarts = 0, programEnds = 0;
    int highestLevel = 0;
    std::map<int, long long> entered;             // by game state, how often it was entered
    std::map<std::string, long long> restartsBy;  // by what asked for the restart

    double SimulatedSeconds() const { return static_cast<double>(frames) / 60; }
};

// The game as a restart must bring it back.
struct TGameSnapshot {
    TGameState state = gsNone;
    bool menuScene = true;
    int32_t level = 0, score = 0;
    uint8_t lives = 0, track = 0;
    std::vector<std::vector<int32_t>> eggs;  // colour, grid x, grid y
};

class Autoplay : public ProgramFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // Plays a fresh program for seconds of simulated time; seed fixes the game's draws and the
    // player's choices. progress (may be empty) is called once a simulated hour.
    void Play(double seconds, uint64_t seed, const std::function<void()>& progress = {});
    // The tally and the faults, a line each.
    std::string Report() const;

    TPlayChecks checks;
    TAutoplayTally tally;

private:
    // Screens whose areas the player clicks.
    enum : int { scMainMenu, scQuestion, scOptions, scHelp, scRecords, scNameEntry };

    // One frame of simulated time, checked; a closed program is started again.
    void Frame(double seconds = 1.0 / 60);
    void Wait(double seconds);
    void Press(std::initializer_list<int> keys);
    // Holds the modifiers for a frame, then presses key with them held.
    void PressWith(const std::vector<int>& modifiers, int key);
    void ClickAt(double x, double y);
    void ClickInside(int screen, uint8_t item, const std::function<uint8_t(double, double)>& itemAt);
    void Reborn();
    void ReleaseGame();
    TGameSnapshot Snapshot() const;
    void CompareResumed(const TGameSnapshot& before);
    void Count(TGameState before, TGameState after);

    // The player's choices.
    uint64_t Roll(uint64_t range) { return range ? choices() % range : 0; }
    bool Chance(double p) { return static_cast<double>(choices() % 1000000) < p * 1000000; }
    double Between(double low, double high) {
        return low + (high - low) * static_cast<double>(choices() % 1000000) / 1000000;
    }
    // One of the weighted actions, run.
    void Choose(std::initializer_list<std::pair<double, std::function<void()>>> actions);

    void Decide();
    void OnMainMenu();
    void InPlay();
    void InPause();
    void InTimedStep();
    void InOptions();
    void InHelp();
    void InRecords();
    void InNameEntry();
    void AnswerQuestion(double yes);
    void WhileConnecting();
    void PlayFor(double seconds);
    void Shoot();
    bool AimAt(double x, double y, double& cursorX, double& cursorY) const;
    bool ChooseTarget(double& x, double& y);
    void BossKey();
    void AltEnter();
    void PauseKey();
    void TypeLetter();
    void MoveMainMenuTo(uint8_t item);

    std::mt19937_64 choices;
    long long programRuns = 0;
    // The program has asked its engine to end; the game as it was then.
    bool ending = false;
    TGameSnapshot endingSnapshot;
    std::map<std::pair<int, int>, std::vector<std::pair<double, double>>> placesInside;
};
