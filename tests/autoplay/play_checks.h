// What the autoplayer checks after every frame of the program: the chain's order and spacing,
// every egg on its track's grid, the engine handles, the number of live engine objects, the
// score, message boxes, and a chain that no longer moves.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "fake_engine.h"

class TEgg;

// One kind of fault: how often it was seen and the first time it was.
struct TFaultKind {
    long long count = 0;
    long long firstFrame = 0;
    std::string firstText;
};

class TPlayChecks {
public:
    // The blocking rule seen from outside, for two eggs that are neighbours in the chain and both
    // on the track: a step of the egg behind while it rolls forward, or of the egg ahead while it
    // rolls back, never brings them closer than this Manhattan distance (in grid units), as each
    // steps only from 14 or more. (A step the rule does not look at may: a reversing egg
    // circling at the top of track 1's third channel comes closer to the egg ahead of it; an
    // egg shot into the chain starts on the cell of the egg it hit.)
    static constexpr int ClosestStep = 13;
    // Steps from the entrance that an egg ahead of its neighbour may lie behind it: the channel
    // is wider than an egg in a few places, where a step along the way can lead back by a cell.
    static constexpr int OrderSlack = 2;
    // Seconds of unpaused play in which no egg on the track moves that count as a stuck chain.
    static constexpr double StuckSeconds = 60;
    // Seconds of unpaused play of one level (on one life) that count as a level that never ends.
    static constexpr double LongestLevel = 900;
    // Textures that may be alive beyond those the chain, the hens and the chicks hold and
    // those scene loading made.
    static constexpr int SpareTextures = 64;

    // After the first frame of a run of the program, when the scene is built.
    void ProgramStarted();
    // After every frame; frame counts the frames of the whole autoplay.
    void AfterFrame(const FakeEngine& fake, long long frame);

    void Fault(const std::string& kind, const std::string& text, long long count = 1);
    long long FaultCount() const;
    const std::map<std::string, TFaultKind>& Faults() const { return faults; }

private:
    void CheckEngine(const FakeEngine& fake);
    void CheckCounts(const FakeEngine& fake);
    void CheckChain();
    // The egg was on the track in the last frame, rolling back (or forward), and has stepped.
    bool SteppedWhile(const TEgg& egg, bool reversing) const;
    void CheckScore();
    void CheckMenuCounts(const FakeEngine& fake);
    void CheckProgress();

    std::map<std::string, TFaultKind> faults;
    long long frame = 0;
    bool started = false;
    int handleFaultsSeen = 0;
    size_t messageBoxesSeen = 0;
    // Engine objects alive after scene loading that belong to no egg, hen or chick.
    int baseSprites = 0, baseTextures = 0, baseParticles = 0, baseEmitters = 0;
    size_t baseSounds = 0;
    int textureAllowance = 0;
    // Live sprites, particle systems and emitters, and textures by file, at the last return to
    // the main menu (-1, empty: none yet in this run of the program), and whether a game was
    // played since.
    int menuCounts[3] = {-1, -1, -1};
    std::map<std::string, int> menuTextures;
    bool gamePlayed = false;
    // Neighbour pairs on the track (by their sprites) and their distance in the last frame.
    std::map<std::pair<int, int>, int> lastDistances;
    // Each egg on the track (by its sprite) in the last frame: its cell and whether it rolled back.
    struct TEggPlace {
        int x, y;
        bool reversing;
    };
    std::map<int, TEggPlace> lastPlaces;
    // Eggs (by sprite) and pairs already reported: a fault that lasts is counted once.
    std::set<int> reportedEggs;
    std::set<std::pair<int, int>> reportedPairs;
    int32_t lastScore = 0;
    // Play time without a moving egg, and of the current level.
    double stillSeconds = 0, levelSeconds = 0;
    std::vector<std::pair<int, int>> lastCells;
    int32_t lastLevel = -1;
    int lastLives = -1;
    long double lastClock = 0;
};
