// The checks after each frame, read from the game's own state and the fake engine's books.
#include "play_checks.h"

#include <cstdlib>

#include "gameplay/chick.h"
#include "gameplay/egg.h"
#include "gameplay/game.h"
#include "gameplay/hen.h"
#include "gameplay/missile.h"
#include "state/program_state.h"
#include "track_map.h"

namespace {

// Formats an egg's grid cell as "(x, y)"; it appears only in fault texts.
std::string Cell(const TEgg& egg) {
    return "(" + std::to_string(egg.GridX) + ", " + std::to_string(egg.GridY) + ")";
}

std::string EggText(size_t index, const TEgg& egg) {
    return "egg " + std::to_string(index) + " at " + Cell(egg);
}

// Counts only the non-null slots of Game->Hens, so an empty slot is not taken as a hen holding a
// sprite or a texture.
int Hens() {
    int count = 0;
    for (const auto& hen : Game->Hens) count += hen ? 1 : 0;
    return count;
}

// Unpaused play only; the level timer and the stuck-chain timer count just this time.
bool InPlay() { return GameState == gsPlaying && !GamePaused; }

}  // namespace

// Only the first fault of a kind records its frame and text; later ones add to the count. So the
// report gives one example and a total. A count above one comes from CheckEngine, which passes all
// the new handle faults of a frame at once.
void TPlayChecks::Fault(const std::string& kind, const std::string& text, long long count) {
    TFaultKind& found = faults[kind];
    if (found.count == 0) {
        found.firstFrame = frame;
        found.firstText = text;
    }
    found.count += count;
}

long long TPlayChecks::FaultCount() const {
    long long total = 0;
    for (const auto& [kind, found] : faults) total += found.count;
    return total;
}

// Clears the state of one run of the program, so the next frame with a scene takes fresh
// baselines. The faults, frame, lastScore and the level timer's state are kept across runs.
void TPlayChecks::ProgramStarted() {
    started = false;
    gamePlayed = false;
    for (int& count : menuCounts) count = -1;
    menuTextures.clear();
    handleFaultsSeen = 0;
    messageBoxesSeen = 0;
    lastDistances.clear();
    lastPlaces.clear();
    reportedEggs.clear();
    reportedPairs.clear();
    lastCells.clear();
    stillSeconds = 0;
}

// Engine handles and message boxes are checked on every frame, even before the scene exists; every
// other check needs the game and a camera.
void TPlayChecks::AfterFrame(const FakeEngine& fake, long long frameNumber) {
    frame = frameNumber;
    CheckEngine(fake);
    // The scene is built in the first frame of the engine loop (for a program restarted
    // minimised, when its window is first activated).
    if (!Game || fake.cameras == 0) return;
    // Baselines are what is alive minus what the eggs, hens and chicks hold. For example, 40 live
    // sprites with 10 eggs, 2 hens and 3 chicks give a base of 25; with 12 eggs later, 42 are
    // expected. Textures take all that are alive, and the allowance covers the rest.
    if (!started) {
        started = true;
        const int owned = static_cast<int>(Game->Eggs.size()) + Hens() + static_cast<int>(Chicks.size());
        baseSprites = fake.spriteCount.Live() - owned;
        baseTextures = fake.textureCount.Live();
        textureAllowance = SpareTextures;
        baseParticles = fake.particleCount.Live() - static_cast<int>(Chicks.size());
        baseEmitters = fake.emitterCount.Live() - static_cast<int>(Chicks.size());
        baseSounds = fake.sounds.size();
        lastClock = fake.clock;
    }
    CheckCounts(fake);
    CheckMenuCounts(fake);
    CheckChain();
    CheckScore();
    // Simulated seconds since the last checked frame; a Frame(0) adds none.
    const double seconds = static_cast<double>(fake.clock - lastClock);
    lastClock = fake.clock;
    if (InPlay()) {
        // A level is timed from its start, or from the life it is played again with.
        if (Game->Level != lastLevel || Game->Lives != lastLives) levelSeconds = 0;
        lastLevel = Game->Level;
        lastLives = Game->Lives;
        levelSeconds += seconds;
        if (levelSeconds > LongestLevel) {
            Fault("level never ends", "level " + std::to_string(Game->Level) + " has been played for " +
                                          std::to_string(static_cast<int>(levelSeconds)) + " s");
            // Keeps the timer far below the limit for the rest of this level; the next level or
            // life sets it back to 0.
            levelSeconds = -1e9;  // once a level
        }
        CheckProgress();
        // A negative value, left by a stuck report, stays negative until CheckProgress sees the
        // chain move and sets it to 0.
        if (stillSeconds >= 0) stillSeconds += seconds;
    }
}

void TPlayChecks::CheckEngine(const FakeEngine& fake) {
    // The text is the log entry of the first new fault, or the last entry when the log is shorter,
    // or "?" when it is empty. The count is the whole difference.
    if (fake.handleFaults > handleFaultsSeen) {
        const size_t logged = static_cast<size_t>(handleFaultsSeen);
        const std::string text = logged < fake.handleFaultLog.size() ? fake.handleFaultLog[logged]
                                 : fake.handleFaultLog.empty()       ? std::string("?")
                                                                     : fake.handleFaultLog.back();
        Fault("engine handle", text + " (state " + std::to_string(GameState) + ")",
              fake.handleFaults - handleFaultsSeen);
        handleFaultsSeen = fake.handleFaults;
    }
    // Every new message box is its own fault.
    for (; messageBoxesSeen < fake.messageBoxes.size(); messageBoxesSeen++)
        Fault("message box", fake.messageBoxes[messageBoxesSeen]);
}

void TPlayChecks::CheckCounts(const FakeEngine& fake) {
    if (GameState == gsExitScreen) return;  // the exit screen makes its own pictures, once
    const int eggs = static_cast<int>(Game->Eggs.size());
    const int hens = Hens();
    const int chicks = static_cast<int>(Chicks.size());
    // On a mismatch the base moves so that the new number becomes normal. For example, with base
    // 25, 15 owned and 41 alive, one fault is counted and the base becomes 26; 41 again in the
    // next frame passes.
    const auto compare = [&](const char* what, int alive, int& base, int owned) {
        if (alive == base + owned) return;
        Fault(std::string("live ") + what,
              std::string(what) + ": " + std::to_string(alive) + " alive where the scene and the game hold " +
                  std::to_string(base + owned) + " (state " + std::to_string(GameState) + ")");
        base = alive - owned;  // count each new leak once
    };
    compare("sprites", fake.spriteCount.Live(), baseSprites, eggs + hens + chicks);
    compare("particle systems", fake.particleCount.Live(), baseParticles, chicks);
    compare("emitters", fake.emitterCount.Live(), baseEmitters, chicks);
    // Any sound made after scene loading is a fault, and the baseline then follows the new number.
    if (fake.sounds.size() != baseSounds) {
        Fault("live sounds", std::to_string(fake.sounds.size()) + " sounds made, " +
                                 std::to_string(baseSounds) + " by scene loading");
        baseSounds = fake.sounds.size();
    }
    if (fake.songCount.Live() > 1)
        Fault("live songs", std::to_string(fake.songCount.Live()) + " songs loaded at once");
    // For example, base 50, allowance 64, 10 eggs, 3 chicks and 2 hens give 50+64+110+6+2 = 232.
    // Going over this raises the allowance by SpareTextures, so only further growth is reported
    // again.
    const int textureLimit = baseTextures + textureAllowance + 11 * eggs + 2 * chicks + hens;
    if (fake.textureCount.Live() > textureLimit) {
        Fault("live textures", std::to_string(fake.textureCount.Live()) + " textures alive, more than " +
                                   std::to_string(textureLimit) + " (state " + std::to_string(GameState) +
                                   ")");
        textureAllowance += SpareTextures;
    }
}

// Back on the main menu after a game, everything the game made is gone again: the engine holds
// what it held the last time. Textures are told apart by their file.
void TPlayChecks::CheckMenuCounts(const FakeEngine& fake) {
    // Any frame away from the main menu with Level above 0 marks a game as played; the comparison
    // then runs once, on the next main-menu frame.
    if (GameState != gsMainMenu) {
        if (Game->Level > 0) gamePlayed = true;
        return;
    }
    if (!gamePlayed) return;
    gamePlayed = false;
    // Each count is compared with the last main-menu visit of this run; the same number or fewer
    // passes. The new count becomes the baseline either way.
    const int counts[3] = {fake.spriteCount.Live(), fake.particleCount.Live(), fake.emitterCount.Live()};
    const char* names[3] = {"sprites", "particle systems", "emitters"};
    for (int i = 0; i < 3; i++) {
        if (menuCounts[i] >= 0 && counts[i] > menuCounts[i])
            Fault("leak across games", std::string(names[i]) + ": " + std::to_string(counts[i]) +
                                           " alive on the main menu after a game, " +
                                           std::to_string(menuCounts[i]) + " after the one before");
        menuCounts[i] = counts[i];
    }
    // The loaded egg's and the track's pictures change with the colour and the track.
    std::map<std::string, int> textures;
    for (size_t i = 0; i < fake.textures.size(); i++) {
        // Handles are the texture's index plus one.
        const int handle = static_cast<int>(i + 1);
        if (!fake.texturesDestroyed[i] && handle != Game->Missile->Texture && handle != Game->PipeTexture)
            textures[fake.textures[i]]++;
    }
    // Against the most of each seen after any earlier game of this run: a picture kept for the
    // next game and first loaded by this one (the aiming cursor, when the run came back to the
    // game's leave question and never showed the aim) is not a leak; one more every game is.
    for (const auto& [file, count] : textures) {
        const auto before = menuTextures.find(file);
        const int was = before == menuTextures.end() ? 0 : before->second;
        // A file not seen after an earlier game is never a fault; only more than its earlier
        // maximum is.
        if (was == 0 || count <= was) continue;
        Fault("leak across games", "textures of " + file + ": " + std::to_string(count) +
                                       " alive on the main menu after a game, at most " +
                                       std::to_string(was) + " after the earlier ones");
    }
    // Keeps the largest count per file, so a count that matches an earlier maximum passes.
    for (const auto& [file, count] : textures) menuTextures[file] = std::max(menuTextures[file], count);
}

void TPlayChecks::CheckChain() {
    const auto& eggs = Game->Eggs;
    std::map<std::pair<int, int>, int> distances;
    // Only track kinds 1 and 2 are checked. On any other kind the memory of the last frame is
    // dropped, so a later track is not compared with stale pairs.
    if (Game->TrackKind != 1 && Game->TrackKind != 2) {
        lastDistances.clear();
        lastPlaces.clear();
        return;
    }
    const TTrackMap& map = TrackMap(Game->TrackKind);
    int waitingIndex = -1;
    for (size_t i = 0; i < eggs.size(); i++) {
        const TEgg& egg = *eggs[i];
        const bool fieldsSound = egg.Direction >= dirUp && egg.Direction <= dirLeft &&
                                 (egg.Speed == 0 || egg.Speed == 1 || egg.Speed == 4) && egg.State >= -1 &&
                                 egg.State <= EggMarked && egg.Frame >= 1 && egg.Frame <= 12 &&
                                 egg.GridX >= EggWaiting;
        // insert(...).second is true only the first time a sprite is reported. The set is shared
        // with the order and off-track faults, so an egg is reported once in a run, for whichever
        // fault came first.
        if (!fieldsSound && reportedEggs.insert(egg.Sprite).second)
            Fault("egg fields", EggText(i, egg) + ": direction " + std::to_string(egg.Direction) +
                                    ", speed " + std::to_string(egg.Speed) + ", state " +
                                    std::to_string(egg.State) + ", frame " + std::to_string(egg.Frame));
        // An egg with a negative GridX has not entered yet. The first such egg is remembered, and
        // any later egg already on the track breaks the order.
        if (egg.GridX < 0) {
            if (waitingIndex < 0) waitingIndex = static_cast<int>(i);
            continue;
        }
        if (waitingIndex >= 0 && reportedEggs.insert(egg.Sprite).second)
            Fault("chain order", EggText(i, egg) + " is on the track while egg " +
                                     std::to_string(waitingIndex) +
                                     ", ahead of it in the chain, has not entered it");
        // Progress is negative for a cell that is not on the track.
        if (map.Progress(egg.GridX, egg.GridY) < 0 && reportedEggs.insert(egg.Sprite).second)
            Fault("off the track", EggText(i, egg) + " on track " + std::to_string(Game->TrackKind));
        // Pairs are formed only when both neighbours are on the track.
        if (i == 0 || eggs[i - 1]->GridX < 0) continue;

        const TEgg& ahead = *eggs[i - 1];
        const std::pair<int, int> pair{ahead.Sprite, egg.Sprite};
        // Manhattan distance in grid units: (10, 20) and (24, 20) are 14 apart.
        const int distance = std::abs(ahead.GridX - egg.GridX) + std::abs(ahead.GridY - egg.GridY);
        distances[pair] = distance;
        const int aheadProgress = map.Progress(ahead.GridX, ahead.GridY);
        const int progress = map.Progress(egg.GridX, egg.GridY);
        // A fault only when the egg ahead lies more than OrderSlack steps behind. With the egg
        // ahead at 40 and the one behind it at 43, 40+2 < 43 gives a fault; at 42 there is none.
        if (aheadProgress >= 0 && progress >= 0 && aheadProgress + OrderSlack < progress &&
            reportedPairs.insert(pair).second)
            Fault("chain order", EggText(i - 1, ahead) + " lies behind " + EggText(i, egg) + " on track " +
                                     std::to_string(Game->TrackKind));
        const auto last = lastDistances.find(pair);
        // Needs the pair in the last frame, a smaller distance than then and below ClosestStep,
        // and a step the blocking rule covers: the egg ahead stepping while reversing, or the egg
        // behind stepping while rolling forward.
        if (last != lastDistances.end() && distance < last->second && distance < ClosestStep &&
            (SteppedWhile(ahead, true) || SteppedWhile(egg, false)) && reportedPairs.insert(pair).second)
            Fault("chain spacing", EggText(i - 1, ahead) + (ahead.Reversing ? " (reversing)" : "") + " and " +
                                       EggText(i, egg) + (egg.Reversing ? " (reversing)" : "") +
                                       " closed in from " + std::to_string(last->second) + " to " +
                                       std::to_string(distance) + " on track " +
                                       std::to_string(Game->TrackKind));
    }
    // This frame's distances replace the last ones; pairs no longer neighbours drop out.
    lastDistances.swap(distances);
    lastPlaces.clear();
    // Rebuilt only after the checks above, so SteppedWhile compares with the previous frame.
    for (const auto& egg : eggs) {
        if (egg->GridX >= 0) lastPlaces[egg->Sprite] = {egg->GridX, egg->GridY, egg->Reversing};
    }
}

bool TPlayChecks::SteppedWhile(const TEgg& egg, bool reversing) const {
    // False for an egg that was not on the track in the last frame.
    const auto last = lastPlaces.find(egg.Sprite);
    return last != lastPlaces.end() && last->second.reversing == reversing &&
           (last->second.x != egg.GridX || last->second.y != egg.GridY);
}

void TPlayChecks::CheckScore() {
    const int32_t score = Game->Score;
    // Only the end of a game (the game reset) takes the score back to nothing.
    if (score < lastScore && !(score == 0 && Game->Level == 0))
        Fault("score fell", "from " + std::to_string(lastScore) + " to " + std::to_string(score) +
                                " on level " + std::to_string(Game->Level));
    // Stored every frame, so a fall is reported once, at the frame it happens.
    lastScore = score;
}

void TPlayChecks::CheckProgress() {
    std::vector<std::pair<int, int>> cells;
    for (const auto& egg : Game->Eggs) {
        if (egg->GridX >= 0) cells.emplace_back(egg->GridX, egg->GridY);
    }
    // The ordered list of cells is compared, so any egg changing cell counts as movement. An empty
    // track also resets the timer.
    if (cells.empty() || cells != lastCells) {
        stillSeconds = 0;
    } else if (stillSeconds > StuckSeconds) {
        Fault("chain stuck", std::to_string(cells.size()) + " eggs on track " +
                                 std::to_string(Game->TrackKind) + " have not moved for " +
                                 std::to_string(static_cast<int>(StuckSeconds)) + " s of play on level " +
                                 std::to_string(Game->Level));
        stillSeconds = -1e9;  // once, until the chain moves again
    }
    lastCells.swap(cells);
}
