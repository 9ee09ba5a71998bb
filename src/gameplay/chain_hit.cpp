// Hit test, insertion, and the run or bonus that follows.
#include "gameplay/chain_hit.h"

#include <cmath>

#include "engine/engine.h"
#include "gameplay/chain_run.h"
#include "gameplay/egg.h"
#include "gameplay/game.h"
#include "gameplay/gun.h"
#include "gameplay/hen.h"
#include "gameplay/missile.h"
#include "state/program_state.h"

namespace {

// The values of TEgg::BonusKind. Any other value gives no bonus effect.
enum : uint8_t { bonusBomb = 1, bonusPoints = 2, bonusFreeze = 3, bonusFastReload = 4 };

// hit is the hit egg's index after the insertion and inserted is the new egg's index. A bomb marks
// up to two eggs on either side, the new one among them, clamped to the chain. For example, hit 1
// in five eggs marks 0 to 3. A freeze stops every egg and hides the new egg's sprite.
void ApplyBonus(TGame& game, int hit, int inserted) {
    auto& eggs = game.Eggs;
    TEgg& hitEgg = *eggs[static_cast<size_t>(hit)];
    const long double now = iSystemTimer();
    switch (hitEgg.BonusKind) {
        case bonusBomb: {
            const int last = static_cast<int>(eggs.size()) - 1;
            for (int k = std::max(0, hit - 2); k <= std::min(last, hit + 2); k++)
                eggs[static_cast<size_t>(k)]->State = EggMarked;
            game.Score += 10;
            break;
        }
        case bonusPoints:
            game.Score += 50;
            hitEgg.State = EggMarked;
            break;
        case bonusFreeze:
            game.Score += 10;
            for (auto& egg : eggs) egg->Speed = 0;
            hitEgg.State = EggMarked;
            iSpriteHide(eggs[static_cast<size_t>(inserted)]->Sprite);
            hitEgg.HasBonus = false;
            game.BonusEffectActive = true;
            game.BonusEffectStart = now;
            break;
        case bonusFastReload:
            game.Score += 10;
            game.Gun->ReloadTime = 1.0L;
            game.BonusEffectActive = true;
            game.BonusEffectStart = now;
            hitEgg.State = EggMarked;
            break;
        default:
            break;
    }
    // Any known kind clears the bonus egg and records when it was used. The bonus sound plays
    // whatever the kind.
    if (hitEgg.BonusKind >= bonusBomb && hitEgg.BonusKind <= bonusFastReload) {
        game.BonusEggPresent = false;
        game.LastBonusTime = now;
    }
    if (Settings.SoundOn) iSoundPlayNow(BonusSound, 0);
}

}  // namespace

// True when the new egg goes at the hit egg's own index, that is, in front of it. For a forward
// egg the test uses the side the missile struck along the egg's direction. For example, with
// dirRight, an egg at x 5 and a missile at 4.5, ex - mx is 0.5, so the result is true. For a
// reversing egg only the vertical side is used.
bool InsertBeforeHitEgg(unsigned direction, bool reversing, double ex, double ey, double mx, double my) {
    const bool missileBelow = ey - my > 0;
    if (!reversing) {
        switch (direction) {
            case dirUp:
                return !missileBelow;
            case dirRight:
                return ex - mx > 0;
            case dirDown:
                return missileBelow;
            default:
                return !(ex - mx > 0);
        }
    }
    switch (direction) {
        case dirUp:
            return missileBelow;
        case dirRight:
            return !missileBelow;
        case dirDown:
            return !missileBelow;
        default:
            return missileBelow;
    }
}

// Only the first egg within a distance of 1 is hit. Eggs with a negative GridX are never hit. at
// keeps the hit egg's place.
void ChainHit(double mx, double my) {
    TGame& game = *Game;
    auto& eggs = game.Eggs;

    int hit = -1;
    TVec2 at{0, 0};
    for (size_t i = 0; i < eggs.size(); i++) {
        if (eggs[i]->GridX < 0) continue;
        at = iSpriteLocation(eggs[i]->Sprite);
        if (std::sqrt((mx - at.x) * (mx - at.x) + (my - at.y) * (my - at.y)) < 1) {
            hit = static_cast<int>(i);
            break;
        }
    }
    if (hit < 0) return;

    const TEgg& hitEgg = *eggs[static_cast<size_t>(hit)];
    const bool atHit = InsertBeforeHitEgg(hitEgg.Direction, hitEgg.Reversing, at.x, at.y, mx, my);
    // With hit 4 and atHit true, the new egg takes index 4 and the hit egg moves to 5. Otherwise
    // the new egg goes to 5 and the hit egg stays at 4.
    const int inserted = atHit ? hit : hit + 1;
    const int hitAfter = atHit ? hit + 1 : hit;

    // Laying hens in slots 1 to 10 that point at or past the insertion move up by one, so they
    // keep their egg.
    for (int slot = 1; slot <= 10; slot++) {
        TChicken* hen = game.Hens[static_cast<size_t>(slot)].get();
        if (hen && hen->Laying && hen->EggIndex >= inserted) hen->EggIndex += 1;
    }
    auto egg = CreateEgg(game.Missile->Color);
    egg->Load();
    const TEgg& hitNow = *eggs[static_cast<size_t>(hit)];
    egg->GridX = hitNow.GridX;
    egg->GridY = hitNow.GridY;
    egg->Direction = hitNow.Direction;
    // An egg that has just turned forward again steps straight back the way it came; so does the
    // new egg beside it, or at a corner it would take the first open way (up the entrance).
    egg->TurnedBack = hitNow.TurnedBack;
    // The new egg is a forward egg: next to an egg that is rolling back it must face along the
    // track, or it would run backwards through the chain (and circle for ever on track 1).
    if (hitNow.Reversing) egg->TurnRound();
    // The new egg takes the hit egg's grid place and direction.
    egg->State = -1;
    iSpriteShow(egg->Sprite);
    eggs.insert(eggs.begin() + inserted, std::move(egg));

    // A bonus on the hit egg takes the place of the run test. A run counts only when it holds
    // three or more eggs.
    if (eggs[static_cast<size_t>(hitAfter)]->HasBonus) {
        ApplyBonus(game, hitAfter, inserted);
    } else {
        const TChainRun run = FindRun(eggs, inserted);
        if (run.hi - run.lo >= 2) {
            for (int k = run.lo; k <= run.hi; k++) eggs[static_cast<size_t>(k)]->State = EggMarked;
            game.Score += RunScore(run.Length());
        }
    }
    // The missile is spent once it hits, whether or not anything was marked.
    iSpriteHide(game.Missile->Sprite);
    game.Missile->Spent = true;
}
