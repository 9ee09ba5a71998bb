// The verifier: the program on the headless engine, a recording played back through it.
#include "frame/verify.h"

#include <cstring>
#include <type_traits>

#include "engine/engine.h"
#include "frame/game_recording.h"
#include "frame/headless_program.h"
#include "gameplay/egg.h"
#include "gameplay/game.h"
#include "gameplay/gun.h"
#include "gameplay/hen.h"
#include "gameplay/missile.h"
#include "gameplay/snake.h"
#include "replay/replay_table.h"
#include "state/program_state.h"

namespace {

// Folds each value into the hash as eight bytes, lowest byte first, each one xor-ed in and then
// multiplied by the prime, as FNV-1a does. Two digests agree only if the same values were added in
// the same order.
class TDigest {
public:
    void Add(int64_t value) {
        for (int byte = 0; byte < 8; ++byte) {
            hash ^= static_cast<uint8_t>(static_cast<uint64_t>(value) >> (8 * byte));
            hash *= 0x100000001b3ull;
        }
    }
    // A number's bits as they are (a long double's 80 of them), so that a change in the last one
    // shows.
    template <typename T>
    void AddBits(T value) {
        // Bytes of sizeof(T) beyond those copied stay zero, so a long double's padding never
        // enters the digest. Each byte is then added as a whole int64 of its own.
        unsigned char bytes[sizeof(T)] = {};
        std::memcpy(bytes, &value, std::is_same_v<T, long double> ? 10 : sizeof(T));
        for (const unsigned char byte : bytes) Add(byte);
    }
    uint64_t Value() const { return hash; }

private:
    uint64_t hash = 0xcbf29ce484222325ull;  // FNV-1a, 64 bits
};

}  // namespace

// With no game it returns the untouched starting hash. The egg count comes before the eggs so that
// two chains cannot run together into one digest, and the count of Chicks is added last.
uint64_t GameDigest() {
    TDigest digest;
    if (!Game) return digest.Value();
    digest.Add(Game->Level);
    digest.Add(Game->Score);
    digest.Add(Game->Lives);
    digest.Add(static_cast<int64_t>(Game->Eggs.size()));
    for (const auto& egg : Game->Eggs) {
        digest.Add(egg->Color());
        digest.Add(egg->GridX);
        digest.Add(egg->GridY);
        digest.Add(egg->State);
    }
    digest.Add(static_cast<int64_t>(Chicks.size()));
    return digest.Value();
}

uint64_t GamePlacesDigest() {
    TDigest digest;
    if (!Game) return digest.Value();
    // A gun, missile or snake that does not exist adds nothing, and empty hen slots are skipped.
    if (Game->Gun) digest.AddBits(Game->Gun->Aim);
    if (Game->Missile) {
        digest.AddBits(Game->Missile->X);
        digest.AddBits(Game->Missile->Y);
        digest.AddBits(Game->Missile->Direction);
    }
    for (const auto& hen : Game->Hens) {
        if (!hen) continue;
        digest.AddBits(hen->X);
        digest.AddBits(hen->Y);
    }
    if (Game->Snake) {
        digest.AddBits(Game->Snake->X);
        digest.AddBits(Game->Snake->Y);
    }
    return digest.Value();
}

TVerdict VerifyRecording(const TRecording& recording, const std::string& folder,
                         const std::function<void(uint32_t frames)>& eachFrame) {
    TVerdict verdict;
    THeadlessProgram program;
    // Start writes its own reason into verdict.fault when it fails.
    if (!program.Start(folder, recording.settings, verdict.fault)) return verdict;
    if (!PlayGameRecording(recording)) {
        verdict.fault = "the recording starts from a state this program does not know";
        return verdict;
    }
    TPlayback state;
    bool started = false;
    while (program.Tick()) {
        state = PlaybackState();
        // Once the menu scene has been left, started stays true for the rest of the loop.
        started = started || !MenuScene;
        // The first tick starts the game, as it did when it was recorded.
        if (eachFrame && started && !state.outOfStep && state.frames <= recording.frames)
            eachFrame(state.frames);
        // A tick that leaves the menu still up ends the loop at once, as do a finished or
        // out-of-step playback and a frame count past the recording's.
        if (!started || state.ended || state.outOfStep || state.frames > recording.frames) break;
    }
    state = PlaybackState();
    StopPlayback();
    verdict.frames = state.frames;
    // Played needs the exact frame count. A game that ends early, or that runs past the recording,
    // is not played.
    verdict.played = started && state.ended && !state.outOfStep && state.frames == recording.frames;
    // Not starting is reported before out of step, and out of step with the playback's own reason
    // before a short game.
    if (!started) {
        verdict.fault = "the recording does not start a game";
    } else if (state.outOfStep) {
        verdict.fault = state.fault;
    } else if (!verdict.played) {
        verdict.fault = "the game ended before its recording did";
    }
    // Without a game, level, score and lives stay zero.
    if (Game) {
        verdict.level = Game->Level;
        verdict.score = Game->Score;
        verdict.lives = Game->Lives;
    }
    verdict.digest = GameDigest();
    return verdict;
}
