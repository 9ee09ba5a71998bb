// Two looping decorations of the play field: the conveyor belt the hens walk on (its interval
// also sets the hens' pace) and the mouse in the upper right.
#pragma once

#include <cstdint>

class TConv {
public:
    int32_t Frame = 0;
    long double FrameInterval = 0;
    long double LastFrameTime = 0;
    int Textures[3] = {};  // 1..2
    int Sprite = 0;

    void Load();
    void Update();
    void Show();
    void Hide();
};

class TMouse {
public:
    int32_t Frame = 0;
    long double FrameInterval = 0;
    long double LastFrameTime = 0;
    int Textures[5] = {};  // 1..4
    int Sprite = 0;
    int PlaceSprite = 0;  // the plank it sits on

    void Load();
    void Update();
    void Show();  // the mouse and its plank
    void Hide();
};

extern TConv* Conv;
extern TMouse* Mouse;
