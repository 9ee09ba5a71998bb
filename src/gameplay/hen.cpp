// Hens: walking the belt with a slight bob, and laying.
#include "gameplay/hen.h"

#include <exception>
#include <string>

#include "engine/engine.h"
#include "gameplay/conveyor.h"
#include "gameplay/egg.h"
#include "gameplay/game.h"
#include "gameplay/game_math.h"
#include "state/picture_sprite.h"
#include "state/program_state.h"

namespace {
// The track's entrance: a hen drops its egg here when no egg touches it.
constexpr TGridRect EntranceZone = {2, 2, 9, 9};
}  // namespace

std::unique_ptr<TChicken> CreateHen(uint8_t color) {
    switch (color) {
        case 1:
            return std::make_unique<TRedChicken>();
        case 2:
            return std::make_unique<TGreenChicken>();
        case 3:
            return std::make_unique<TBlueChicken>();
        case 4:
            return std::make_unique<TdarkBlueChicken>();
        case 5:
            return std::make_unique<TYellowChicken>();
        case 6:
            return std::make_unique<TPinkChicken>();
        case 7:
            return std::make_unique<TPurpleChicken>();
        case 8:
            return std::make_unique<TOrangeChicken>();
        case 9:
            return std::make_unique<TMultChicken>();
        default:
            return nullptr;
    }
}

TChicken::~TChicken() {
    if (Sprite) iSpriteDestroy(Sprite);
    if (Texture) iTextureDestroy(Texture);
}

void TChicken::LoadPicture(const char* file) {
    Sprite = iSpriteCreate(SpriteMesh, Camera);
    Texture = iTextureCreate(file);
    iSpriteTextureSwap(Sprite, Texture);
    X = 16;
    Y = 9.7;
    iSpriteLocationSet(Sprite, V2(X, Y));
    iSpriteScaleSet(Sprite, V2(2, 2));
    iSpritePrioritySet(Sprite, 2);
}

void TChicken::Update() {
    const long double now = iSystemTimer();
    if (now - LastFrameTime <= Conv->FrameInterval / 5) return;
    LastFrameTime = now;
    X = X - 0.1;
    Y = 0.1 * GameMath::Sin(2 * (X - 16)) + 9.7;
    iSpriteLocationSet(Sprite, V2(X, Y));
    if (X < Game->OriginX && Laying) LayEgg();
}

// While the entrance is taken (the chain has backed up to it) the hen keeps its egg and tries
// again at its next step; a hen that leaves the field still carrying it hands the egg back to
// the waiting eggs (see TGame::Update), so every egg enters the track in the end. Eggs enter in
// chain order: while an egg ahead of this one has not entered (its hen left with it), this one
// waits too, or it would roll through the eggs behind it that the chain puts ahead of it.
void TChicken::LayEgg() {
    try {
        auto& eggs = Game->Eggs;
        for (const auto& egg : eggs) {
            if (egg->GridX > 0 && RectsTouch(EntranceZone, egg->Rect())) return;
        }
        for (int k = 0; k < EggIndex && k < static_cast<int>(eggs.size()); k++) {
            if (eggs[static_cast<size_t>(k)]->GridX < 0) return;
        }
        if (EggIndex >= 0 && EggIndex < static_cast<int>(eggs.size())) {
            TEgg& egg = *eggs.at(static_cast<size_t>(EggIndex));
            egg.Speed = EggIndex == 0 ? 1 : 4;
            egg.GridX = 2;
            egg.GridY = 2;
            iSpriteShow(egg.Sprite);
        }
        Laying = false;
    } catch (const std::exception&) {
        ShowMessage(std::to_string(EggIndex));
    }
}
