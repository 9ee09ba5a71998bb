// The per-frame heartbeat of a level: hens, eggs, hatching and gap closing, chicks, hen
// dispatch, bonus eggs, the missile and the snake, in that order.
#include <exception>
#include <string>

#include "engine/engine.h"
#include "gameplay/chick.h"
#include "gameplay/egg.h"
#include "gameplay/game.h"
#include "gameplay/gun.h"
#include "gameplay/hen.h"
#include "gameplay/missile.h"
#include "gameplay/random.h"
#include "gameplay/snake.h"
#include "state/program_state.h"

namespace {

constexpr long double HenInterval = 3.0L;
constexpr long double BonusInterval = 15.0L;
constexpr long double BonusLifetime = 5.0L;
constexpr long double EffectDuration = 5.0L;
constexpr long double ChickExitY = 13.0L;
constexpr double HenExitX = -16.0;
constexpr uint8_t BonusFreeze = 3;
constexpr uint8_t BonusFastReload = 4;

}  // namespace

bool TGame::LevelInterrupted() const {
    return Reported(TGameEvent::LifeLost) || Reported(TGameEvent::GameOver);
}

void TGame::TakeColorsOnTrack() const {
    ColorsOnTrack.reset();
    for (const auto& egg : Eggs) {
        if (egg->GridX > 0) ColorsOnTrack.set(egg->Color());
    }
    if (ColorsOnTrack.none()) ColorsOnTrack.set(1);
}

void TGame::Update() {
    // How far the hen interval has run, kept for when play is held and resumed.
    HenTimerElapsed = iSystemTimer() - LastHenTime;

    // 1. The colours on the track, for the next loaded egg.
    TakeColorsOnTrack();

    // 2. Hens walk; one may drop its egg into the entrance.
    for (int slot = 1; slot <= 10; slot++) {
        if (Hens[static_cast<size_t>(slot)]) Hens[static_cast<size_t>(slot)]->Update();
    }

    // 3. An empty chain wins the level; the rest of this frame still runs.
    if (Eggs.empty()) ClearLevel(true);

    // 4. Eggs. The length is read anew at every test: eggs are removed during the loop.
    for (int i = 0; i < static_cast<int>(Eggs.size()); i++) {
        TEgg* egg = Eggs[static_cast<size_t>(i)].get();
        if (!egg || egg->GridX <= 0) continue;
        if (egg->Hatched) {
            RemoveHatchedEgg(i);  // the egg that slides into i waits for the next frame
            continue;
        }
        if (!egg->Reversing) {
            egg->Update(i);
        } else {
            // The backward group: this egg and the reversing eggs behind it, rearmost first.
            int j = i;
            while (j < static_cast<int>(Eggs.size()) - 1) {
                const TEgg& other = *Eggs[static_cast<size_t>(j)];
                if (other.GridX < 0) {
                    j -= 1;
                    break;
                }
                if (other.Reversing) {
                    j += 1;
                } else {
                    j -= 1;
                    break;
                }
            }
            // The walk above does not look at the last egg of the chain: one still carried by
            // a hen (or waiting for one) is not part of the group.
            if (Eggs[static_cast<size_t>(j)]->GridX < 0) j -= 1;
            for (int k = j; k >= i; k--) {
                Eggs[static_cast<size_t>(k)]->Update(k);
                if (LevelInterrupted()) return;
            }
            i = j;
        }
        if (LevelInterrupted()) return;  // an egg reached the snake: nothing else moves
    }

    // 5. Chicks run off; those past the top are removed (the next one waits a frame).
    try {
        for (size_t k = 0; k < Chicks.size(); k++) {
            if (Chicks[k]->Y < ChickExitY) {
                Chicks[k]->Update();
            } else {
                iSpriteHide(Chicks[k]->Sprite);
                Chicks.erase(Chicks.begin() + static_cast<long>(k));
            }
        }
    } catch (const std::exception&) {
        ShowMessage("AAAAA");
    }

    long double now = iSystemTimer();

    // 6. At most one hen every 3 s.
    if (now - LastHenTime > HenInterval) {
        LastHenTime = now;
        DispatchHen();
    }

    // 7. A bonus egg every 15 s.
    now = iSystemTimer();
    if (!BonusEggPresent && now - LastBonusTime > BonusInterval) OfferBonus(now);

    // 8. An untouched bonus egg turns plain after 5 s. When the bonus egg has hatched in an
    // ordinary run no egg carries it and the offer stays taken until the next level.
    now = iSystemTimer();
    if (BonusEggPresent && BonusKind >= 1 && BonusKind <= 5 &&
        now - BonusTimes[BonusKind - 1] > BonusLifetime) {
        for (auto& egg : Eggs) {
            if (egg->HasBonus) {
                egg->RestoreLook();
                BonusEggPresent = false;
                LastBonusTime = now;
            }
        }
    }

    // 9. Freeze and fast reload last 5 s.
    now = iSystemTimer();
    if (BonusEffectActive && now - BonusEffectStart > EffectDuration) {
        if (BonusKind == BonusFreeze) {
            for (auto& egg : Eggs) egg->Speed = 1;
            BonusEffectActive = false;
        } else if (BonusKind == BonusFastReload) {
            Gun->ReloadTime = 2.0L;
            BonusEffectActive = false;
        }
    }

    // 10. The shot egg.
    if (Missile->Loaded) {
        Missile->FollowGun();
    } else {
        Missile->Update();
    }

    // 11. Hens that have left the field. One still carrying its egg (the entrance was taken
    // all the way along the belt) hands it back to the waiting eggs.
    for (int slot = 1; slot <= 10; slot++) {
        auto& hen = Hens[static_cast<size_t>(slot)];
        if (!hen || hen->X >= HenExitX) continue;
        if (hen->Laying && hen->EggIndex >= 0 && hen->EggIndex < static_cast<int>(Eggs.size())) {
            TEgg& egg = *Eggs[static_cast<size_t>(hen->EggIndex)];
            if (egg.GridX == EggCarried) egg.GridX = EggWaiting;
        }
        hen.reset();
    }

    // 12. The snake; a level won in this update already counts as the next level's caption.
    Snake->Update(Reported(TGameEvent::LevelWon) ? gsLevelIntro : gsPlaying);
}

void TGame::RemoveHatchedEgg(int index) {
    try {
        TEgg& egg = *Eggs.at(static_cast<size_t>(index));
        if (Settings.SoundOn) iSoundPlayNow(ChickSound, 0);
        iSpriteHide(egg.Sprite);

        auto chick = std::make_unique<TSUKA>();
        PlaceChickAtEgg(*chick, egg.GridX, egg.GridY, egg.Color(), OriginX, OriginY);
        chick->Load();
        Chicks.push_back(std::move(chick));

        if (index < static_cast<int>(Eggs.size()) - 1) Eggs[static_cast<size_t>(index) + 1]->Speed = 1;
        Eggs.erase(Eggs.begin() + index);

        for (int slot = 1; slot <= 10; slot++) {
            TChicken* hen = Hens[static_cast<size_t>(slot)].get();
            if (hen && hen->Laying && hen->EggIndex >= index) hen->EggIndex -= 1;
        }

        // The gap closes once nothing is marked or hatching any more: the eggs ahead of it roll
        // back fast, up to the first one already rolling back.
        bool pending = false;
        for (const auto& other : Eggs) pending = pending || other->State >= 0;
        if (!pending && index < static_cast<int>(Eggs.size())) {
            for (int j = index - 1; j >= 0; j--) {
                TEgg& ahead = *Eggs[static_cast<size_t>(j)];
                if (ahead.Reversing) break;
                ahead.Reversing = true;
                ahead.Speed = 4;
                ahead.TurnRound();
            }
        }
    } catch (const std::exception&) {
        ShowMessage(std::to_string(index));
    }
}

void TGame::DispatchHen() {
    int waiting = -1;
    for (size_t i = 0; i < Eggs.size(); i++) {
        if (Eggs[i]->GridX == EggWaiting) {
            waiting = static_cast<int>(i);
            break;
        }
    }
    if (waiting < 0) return;
    int slot = 1;
    while (slot <= 10 && Hens[static_cast<size_t>(slot)]) slot++;
    if (slot > 10) return;

    TEgg& egg = *Eggs[static_cast<size_t>(waiting)];
    auto hen = CreateHen(egg.Color());
    hen->Load();
    hen->Laying = true;
    hen->EggIndex = waiting;
    iSpriteShow(hen->Sprite);
    Hens[static_cast<size_t>(slot)] = std::move(hen);
    egg.GridX = EggCarried;
}

void TGame::OfferBonus(long double now) {
    LastBonusTime = now;
    if (Eggs.empty() || Eggs[0]->GridX <= 0) return;
    int index;
    do {
        index = Random(static_cast<int>(Eggs.size()));
    } while (Eggs[static_cast<size_t>(index)]->GridX < 0);
    TEgg& egg = *Eggs[static_cast<size_t>(index)];
    const uint8_t kind = static_cast<uint8_t>(Random(4) + 1);
    egg.HasBonus = true;
    BonusKind = kind;
    egg.BonusKind = kind;
    egg.ShowBonusLook();
    for (long double& time : BonusTimes) time = now;
    BonusEggPresent = true;
}
