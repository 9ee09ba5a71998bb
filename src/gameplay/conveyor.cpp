// The belt's two frames and the mouse's four.
#include "gameplay/conveyor.h"

#include <string>

#include "engine/engine.h"
#include "state/picture_sprite.h"
#include "state/program_state.h"

// Both start null; they must be created and loaded before Game->Load, which calls Mouse->Load, and
// before ShowPlayField.
TConv* Conv = nullptr;
TMouse* Mouse = nullptr;

// The belt is created hidden; Show makes it visible.
void TConv::Load() {
    Sprite = iSpriteCreate(SpriteMesh, Camera);
    for (int i = 1; i <= 2; i++)
        Textures[i] = iTextureCreate(("data\\conv" + std::to_string(i) + ".png").c_str());
    iSpriteTextureSwap(Sprite, Textures[1]);
    iSpriteScaleSet(Sprite, V2(18, 3));
    iSpriteLocationSet(Sprite, V2(-2.4, 7.6));
    FrameInterval = 0.3L;
    LastFrameTime = 0;
    Frame = 1;
    iSpritePrioritySet(Sprite, 2);
}

void TConv::Update() {
    const long double now = iSystemTimer();
    // Frames change only after more than 0.3 s. LastFrameTime starts at 0, so the first Update
    // swaps at once.
    if (now - LastFrameTime <= FrameInterval) return;
    LastFrameTime = now;
    Frame = Frame == 1 ? 2 : 1;
    iSpriteTextureSwap(Sprite, Textures[Frame]);
}

void TConv::Show() { iSpriteShow(Sprite); }

void TConv::Hide() { iSpriteHide(Sprite); }

void TMouse::Load() {
    Sprite = iSpriteCreate(SpriteMesh, Camera);
    for (int i = 1; i <= 4; i++)
        Textures[i] = iTextureCreate(("data\\mouse" + std::to_string(i) + ".png").c_str());
    iSpriteTextureSwap(Sprite, Textures[1]);
    iSpriteScaleSet(Sprite, V2(4, 4));
    iSpriteLocationSet(Sprite, V2(10.7, 6.3));
    // The plank is drawn at priority 2, as the belt is, while the mouse keeps the default
    // priority.
    PlaceSprite = CreatePictureSprite(SpriteMesh, "data\\mouseplace.png", 4, 0.5);
    iSpriteLocationSet(PlaceSprite, V2(10.7, 3.2));
    iSpritePrioritySet(PlaceSprite, 2);
    FrameInterval = 0.3L;
    LastFrameTime = 0;
    Frame = 1;
}

void TMouse::Update() {
    const long double now = iSystemTimer();
    if (now - LastFrameTime <= FrameInterval) return;
    LastFrameTime = now;
    // Cycles 1, 2, 3, 4, 1; the test uses >= 4 so any larger value also wraps to 1.
    Frame = Frame >= 4 ? 1 : Frame + 1;
    iSpriteTextureSwap(Sprite, Textures[Frame]);
}

// Shows both sprites, and Hide hides both, so the mouse and its plank always appear together.
void TMouse::Show() {
    iSpriteShow(Sprite);
    iSpriteShow(PlaceSprite);
}

void TMouse::Hide() {
    iSpriteHide(Sprite);
    iSpriteHide(PlaceSprite);
}
