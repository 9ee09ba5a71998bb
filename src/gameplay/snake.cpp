// The snake's pictures by game state.
#include "gameplay/snake.h"

#include <string>

#include "engine/engine.h"
#include "state/picture_sprite.h"
#include "state/program_state.h"

void TSnake::Load() {
    // Restart at the end sets the first picture, the place and the timing, so the sprite and
    // textures must exist before it runs.
    Sprite = iSpriteCreate(SpriteMesh, Camera);
    for (int i = 1; i <= 5; i++)
        Textures[i] = iTextureCreate(("data\\snake" + std::to_string(i) + ".png").c_str());
    iSpriteScaleSet(Sprite, V2(5, 5));
    Restart();
}

void TSnake::Restart() {
    iSpriteTextureSwap(Sprite, Textures[1]);
    X = 9.3L;
    Y = -7.7L;
    iSpriteLocationSet(Sprite, V2(X, Y));
    FrameInterval = 0.5L;
    LastFrameTime = 0;
    Frame = 1;
    Eating = false;
}

void TSnake::ShowFrame() const {
    if (Frame >= 1 && Frame <= 5) iSpriteTextureSwap(Sprite, Textures[Frame]);
}

void TSnake::Update(TGameState state) {
    const long double now = iSystemTimer();
    // The pace is set before the time test, so a change of state takes effect on this very frame:
    // 0.5 s while idling, 0.3 s while a life is lost.
    if (state == gsPlaying && !Eating) FrameInterval = 0.5L;
    if (state == gsLifeLost) FrameInterval = 0.3L;
    if (now - LastFrameTime <= FrameInterval) return;
    LastFrameTime = now;
    if (state == gsPlaying && Eating) {
        // A swallow shows 4 and then 5, 0.2 s apart, and then returns to 1 at the idle pace;
        // StartEating enters at 5, so its next step ends the swallow.
        if (Frame <= 3) {
            Frame = 4;
            FrameInterval = 0.2L;
        } else if (Frame == 4) {
            Frame = 5;
        } else {
            Frame = 1;
            FrameInterval = 0.5L;
            Eating = false;
        }
    } else if (state == gsPlaying) {
        // The idle loop goes 1, 2, 3, 1. A leftover 4 or 5 is first dropped to 1, so the next
        // picture shown is 2.
        if (Frame > 3) Frame = 1;
        Frame = Frame == 3 ? 1 : Frame + 1;
    } else if (state == gsLifeLost) {
        // The mouth alternates between 4 and 5, and an idle frame opens to 4 first.
        Frame = Frame <= 3 ? 4 : (Frame == 4 ? 5 : 4);
    }
    ShowFrame();
}

void TSnake::StartEating(long double now) {
    Eating = true;
    FrameInterval = 0.2L;
    LastFrameTime = now;
    Frame = 5;
    ShowFrame();
}

void TSnake::ShowMouth(long double now) {
    // Unlike StartEating, this leaves Eating and FrameInterval unchanged.
    LastFrameTime = now;
    Frame = 5;
    ShowFrame();
}
