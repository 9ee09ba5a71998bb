// The pad's D-pad, stick, A and B as arrows, Enter and Escape.
#include "frame/pad_keys.h"

#include <array>

#include "engine/engine.h"
#include "engine/key_codes.h"
#include "engine/pad_codes.h"

namespace {

// A push of the stick is a click of its arrow once it goes past PushAt; the next one needs the
// stick back inside ReleaseAt first, so a stick held over is one click, as a held key is.
constexpr float PushAt = 0.6f;
constexpr float ReleaseAt = 0.3f;

enum TDirection { dirUp, dirDown, dirLeft, dirRight, DirectionCount };

std::array<bool, DirectionCount> Pushed{};
std::array<bool, DirectionCount> PushClicked{};

float StickToward(int direction) {
    switch (direction) {
        case dirUp:
            return -iPadAxis(PadLeftY);
        case dirDown:
            return iPadAxis(PadLeftY);
        case dirLeft:
            return -iPadAxis(PadLeftX);
        default:
            return iPadAxis(PadLeftX);
    }
}

}  // namespace

void ReadPadKeys() {
    for (int direction = 0; direction < DirectionCount; direction++) {
        const float toward = StickToward(direction);
        const bool wasPushed = Pushed[direction];
        if (toward >= PushAt) Pushed[direction] = true;
        if (toward <= ReleaseAt) Pushed[direction] = false;
        PushClicked[direction] = Pushed[direction] && !wasPushed;
    }
}

bool PadKeyClick(int key) {
    const auto arrow = [](int button, int direction) {
        return iPadButtonClick(button) != 0 || PushClicked[direction];
    };
    switch (key) {
        case KeyUp:
            return arrow(PadUp, dirUp);
        case KeyDown:
            return arrow(PadDown, dirDown);
        case KeyLeft:
            return arrow(PadLeft, dirLeft);
        case KeyRight:
            return arrow(PadRight, dirRight);
        case KeyEnter:
            return iPadButtonClick(PadA) != 0;
        case KeyEscape:
            return iPadButtonClick(PadB) != 0;
        default:
            return false;
    }
}

void ResetPadKeys() {
    Pushed.fill(false);
    PushClicked.fill(false);
}
