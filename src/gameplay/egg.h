// The eggs of the chain: one class per colour, each waiting for a hen, rolling along the track,
// counting down when marked, cracking open and leaving a chick.
#pragma once

#include <cstdint>
#include <memory>

#include "gameplay/grid.h"

// Direction codes of an egg on the grid.
enum : uint8_t { dirUp = 1, dirRight = 2, dirDown = 3, dirLeft = 4 };

inline uint8_t Opposite(uint8_t direction) {
    switch (direction) {
        case dirUp:
            return dirDown;
        case dirDown:
            return dirUp;
        case dirRight:
            return dirLeft;
        case dirLeft:
            return dirRight;
        default:
            return direction;
    }
}

// State of an egg just marked in a run: it counts down one per step and hatches at 0.
inline constexpr int32_t EggMarked = 8;

// GridX of an egg that waits for a hen, and of one that a hen carries.
inline constexpr int32_t EggWaiting = -2;
inline constexpr int32_t EggCarried = -1;

class TEgg {
public:
    virtual ~TEgg();
    virtual void Load() = 0;
    virtual uint8_t Color() const = 0;

    int Sprite = 0;
    uint8_t Frame = 0;  // 1..8 rolling, 10..12 hatching (12: done)
    int32_t GridX = 0;  // -2 waiting, -1 carried, >= 0 on the track
    int32_t GridY = 0;
    uint8_t Direction = 0;  // dirUp .. dirLeft
    uint8_t Speed = 0;      // 0 frozen, 1 normal, 4 fast
    int32_t State = 0;      // -1 nothing pending, EggMarked..1 counting down, 0 counted out
    bool Hatching = false;
    bool Hatched = false;
    bool Reversing = false;  // rolling back to close a gap in the chain
    long double LastFrameTime = 0;
    bool HasBonus = false;
    uint8_t BonusKind = 0;  // 1..5, 0 none
    int Textures[12] = {};  // pictures 1..11 of the current look
    // Direction has just been turned round: the next move steps straight back onto the cell it
    // came from when that is open, instead of taking the first open turn (which on a corner
    // would carry it on the wrong way).
    bool TurnedBack = false;

    void Reset();
    void ShowBonusLook();
    void RestoreLook();
    // Turns the egg round (gap closing, the end of a reversal).
    void TurnRound();

    // One step of the egg at index in the chain.
    void Update(int index);

    TGridRect Rect() const { return {GridX, GridY, GridX + 7, GridY + 7}; }

protected:
    void LoadPictures(const char* folder);

private:
    void SetLook(const char* folder);
    void StepHatching(long double now);
    bool BlockedByChain(int index) const;
    void MeetChainBehind(int index);
    void Eaten();
};

// Picture folder of a colour code 1..9 ("red" .. "mult") and of a bonus kind 1..5.
const char* EggColorFolder(uint8_t color);
const char* BonusFolder(uint8_t kind);

// A new egg of the class for colour code 1..9, not yet loaded.
std::unique_ptr<TEgg> CreateEgg(uint8_t color);

#define COOPWARD_EGG_CLASS(name, code)                               \
    class name : public TEgg {                                       \
    public:                                                          \
        void Load() override { LoadPictures(EggColorFolder(code)); } \
        uint8_t Color() const override { return code; }              \
    };
COOPWARD_EGG_CLASS(TRedEgg, 1)
COOPWARD_EGG_CLASS(TGreenEgg, 2)
COOPWARD_EGG_CLASS(TBlueEgg, 3)
COOPWARD_EGG_CLASS(TDarkBlueEgg, 4)
COOPWARD_EGG_CLASS(TYellowEgg, 5)
COOPWARD_EGG_CLASS(TPinkEgg, 6)
COOPWARD_EGG_CLASS(TPurpleEgg, 7)
COOPWARD_EGG_CLASS(TOrangeEgg, 8)
COOPWARD_EGG_CLASS(TMultEgg, 9)
#undef COOPWARD_EGG_CLASS
