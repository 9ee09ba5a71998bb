// The animals' walks. Positions are extended values so that the turning points fall where the
// steps of 0.2, 0.3 and 0.1 take them in that precision.
#include "gameplay/animals.h"

#include <cstdio>

#include "engine/engine.h"
#include "state/picture_sprite.h"
#include "state/program_state.h"

TCow* Cow = nullptr;
TBird* Bird = nullptr;
TSnail* Snail = nullptr;

namespace {

// The sprite on the quad mesh with pictures 1..count of the file pattern loaded, showing
// picture 1 at (x, y); the engine's default scale and priority stay.
int LoadAnimal(const char* pattern, int count, int* textures, long double x, long double y) {
    const int sprite = iSpriteCreate(SpriteMesh, Camera);
    for (int i = 1; i <= count; i++) {
        char file[64];
        std::snprintf(file, sizeof file, pattern, i);
        textures[i] = iTextureCreate(file);
    }
    iSpriteTextureSwap(sprite, textures[1]);
    iSpriteLocationSet(sprite, V2(x, y));
    iSpriteShow(sprite);
    return sprite;
}

// True, and the step's time taken, when strictly more than interval has passed since last.
bool StepDue(long double& last, long double interval) {
    const long double now = iSystemTimer();
    if (now - last <= interval) return false;
    last = now;
    return true;
}

}  // namespace

void TCow::Load() {
    X = -9;
    Y = -9;
    Sprite = LoadAnimal("data\\cow%d.png", 4, Textures, X, Y);
    WalkingBack = false;
    FrameInterval = 0.15L;
    LastFrameTime = 0;
    Frame = 1;
}

void TCow::Update() {
    if (!StepDue(LastFrameTime, FrameInterval)) return;
    switch (Frame) {
        case 1:
            Frame = 2;
            break;
        case 2:
            Frame = 1;
            break;
        case 3:
            Frame = 4;
            break;
        case 4:
            Frame = 3;
            break;
    }
    // The ends are tested before the move, so the cow passes each by one step.
    if (X < -10 && Y > -8) {
        WalkingBack = true;
        Frame = 3;
    }
    if (X > -8.4L && Y < -9.4L) {
        WalkingBack = false;
        Frame = 1;
    }
    if (WalkingBack) {
        X += 0.2L;
        Y -= 0.2L;
    } else {
        X -= 0.2L;
        Y += 0.2L;
    }
    iSpriteTextureSwap(Sprite, Textures[Frame]);
    iSpriteLocationSet(Sprite, V2(X, Y));
}

void TCow::Show() { iSpriteShow(Sprite); }

void TCow::Hide() { iSpriteHide(Sprite); }

void TBird::Load() {
    X = 16;
    Y = 10;
    Sprite = LoadAnimal("data\\bird%d.png", 4, Textures, X, Y);
    FrameInterval = 0.05L;
    LastFrameTime = 0;
    Frame = 1;
}

void TBird::Update() {
    if (!StepDue(LastFrameTime, FrameInterval)) return;
    Frame = Frame >= 4 ? 1 : Frame + 1;
    if (X < -18) X = 16;
    X -= 0.3L;
    iSpriteTextureSwap(Sprite, Textures[Frame]);
    iSpriteLocationSet(Sprite, V2(X, Y));
}

void TBird::Show() { iSpriteShow(Sprite); }

void TBird::Hide() { iSpriteHide(Sprite); }

void TSnail::Load() {
    X = 12;
    Y = -9;
    Sprite = LoadAnimal("data\\snail%d.png", 2, Textures, X, Y);
    CrawlingRight = false;
    FrameInterval = 0.5L;
    LastFrameTime = 0;
    Frame = 1;
}

void TSnail::Update() {
    if (!StepDue(LastFrameTime, FrameInterval)) return;
    if (X < 9) {
        iSpriteTextureSwap(Sprite, Textures[2]);
        CrawlingRight = true;
    }
    if (X > 12) {
        iSpriteTextureSwap(Sprite, Textures[1]);
        CrawlingRight = false;
    }
    X += CrawlingRight ? 0.1L : -0.1L;
    iSpriteLocationSet(Sprite, V2(X, Y));
}

void TSnail::Show() { iSpriteShow(Sprite); }

void TSnail::Hide() { iSpriteHide(Sprite); }
