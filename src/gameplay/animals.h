// The animals behind the menus: the cow on a short diagonal in the lower left, the bird across
// the top from right to left, the snail along the bottom right. They only decorate.
#pragma once

#include <cstdint>

class TCow {
public:
    int32_t Frame = 0;  // 1-2 walking up and left, 3-4 walking down and right
    long double FrameInterval = 0;
    long double LastFrameTime = 0;
    long double X = 0;
    long double Y = 0;
    int Textures[5] = {};  // 1..4
    int Sprite = 0;
    bool WalkingBack = false;  // false: up and left

    void Load();
    // One step of the walk when more than FrameInterval has passed since the last one.
    void Update();
    void Show();
    void Hide();
};

class TBird {
public:
    int32_t Frame = 0;
    long double FrameInterval = 0;
    long double LastFrameTime = 0;
    long double X = 0;
    long double Y = 0;
    int Textures[5] = {};  // 1..4
    int Sprite = 0;

    void Load();
    // One wing beat and move to the left when more than FrameInterval has passed; past the left
    // edge it comes back in from the right.
    void Update();
    void Show();
    void Hide();
};

class TSnail {
public:
    int32_t Frame = 0;  // unused: the snail's picture follows its direction
    long double FrameInterval = 0;
    long double LastFrameTime = 0;
    long double X = 0;
    long double Y = 0;
    int Textures[3] = {};  // 1 facing left, 2 facing right
    int Sprite = 0;
    bool CrawlingRight = false;

    void Load();
    // One crawl step when more than FrameInterval has passed since the last one.
    void Update();
    void Show();
    void Hide();
};

// Owned by the main window for the whole run.
extern TCow* Cow;
extern TBird* Bird;
extern TSnail* Snail;
