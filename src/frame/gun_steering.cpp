// The keys and the pad move the cursor along the gun's fan.
#include "frame/gun_steering.h"

#include <algorithm>
#include <cmath>

#include "engine/engine.h"
#include "engine/key_codes.h"
#include "engine/pad_codes.h"
#include "gameplay/game.h"
#include "gameplay/gun.h"
#include "state/program_state.h"

namespace {

constexpr long double LongestStep = 0.1L;  // seconds; a stalled frame does not fling the gun

int HeldSign = 0;  // the way the turn in progress goes: 1 up, -1 down, 0 none
long double HeldSeconds = 0;
long double LastTime = 0;

// Full tilt crosses the fan in one second, counting the ramp up to full speed.
long double FullSpeed() { return (TGun::MaxAim - TGun::MinAim) / (1 - SteerRampSeconds / 2); }

bool KeyHeld(int code) { return iKeyDown(code) != 0; }
bool PadHeld(int button) { return iPadButtonDown(button) != 0; }

float PastDeadZone(float tilt) {
    const float size = std::fabs(tilt);
    if (size <= SteerDeadZone) return 0;
    return std::copysign(std::min(1.0f, (size - SteerDeadZone) / (1 - SteerDeadZone)), tilt);
}

// -1 .. 1, positive up: the keys and the D-pad at full tilt, else the stick along the way it
// leans most (left or up turns the barrel up).
float TurnAsked() {
    const int digital = (KeyHeld(KeyLeft) || KeyHeld(KeyA) || PadHeld(PadLeft) || PadHeld(PadUp) ? 1 : 0) -
                        (KeyHeld(KeyRight) || KeyHeld(KeyD) || PadHeld(PadRight) || PadHeld(PadDown) ? 1 : 0);
    if (digital != 0) return static_cast<float>(digital);
    const float x = iPadAxis(PadLeftX), y = iPadAxis(PadLeftY);
    return PastDeadZone(std::fabs(x) >= std::fabs(y) ? -x : -y);
}

}  // namespace

void SteerGun() {
    const long double now = iSystemTimer();
    // Play was held (a pause, a board) or the frames stalled: a key still held turns afresh.
    if (now - LastTime > LongestStep) HeldSign = 0;
    const long double elapsed = std::clamp(now - LastTime, 0.0L, LongestStep);
    LastTime = now;
    const float turn = TurnAsked();
    if (turn == 0) {
        HeldSign = 0;
        return;
    }
    const int sign = turn > 0 ? 1 : -1;
    long double change = 0;
    if (sign != HeldSign) {
        HeldSign = sign;
        HeldSeconds = 0;
        change = sign * SteerFineStep;
    } else {
        HeldSeconds += elapsed;
        const long double ramp = std::min(1.0L, HeldSeconds / SteerRampSeconds);
        change = turn * FullSpeed() * ramp * elapsed;
    }
    const long double aim = std::clamp(Game->Gun->Aim + change, TGun::MinAim, TGun::MaxAim);
    double x = 0, y = 0;
    TGun::FanPoint(aim, x, y);
    SteerCursor(x, y);
}

void ResetGunSteering() {
    HeldSign = 0;
    HeldSeconds = 0;
    LastTime = 0;
    ReleaseSteeredCursor();
}
