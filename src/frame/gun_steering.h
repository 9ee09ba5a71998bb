// Turning the gun without the mouse, in play: Left/Right or A/D on the keyboard, the D-pad and
// the left stick of a pad. Left (and Up on the pad) turns the barrel up, Right (Down) turns it
// down. A tap turns it by one fine step; held, it speeds up to cross the whole fan in about a
// second; the stick turns it in proportion to its tilt past a dead zone.
//
// The keys do not turn the gun themselves: they move the cursor along the fan (SteerCursor), and
// the gun aims at the cursor as it does at the mouse's, so the barrel, the loaded egg, the shot
// and the drawn cursor all follow the one aim. Moving the mouse gives the aim back to it.
#pragma once

// Once a frame in play, before the gun reads the cursor.
void SteerGun();
// Forgets a turn in progress and gives the cursor back to the pointer (a new run of the program).
void ResetGunSteering();

// The numbers of the turn, for the tests.
inline constexpr long double SteerFineStep = 0.01L;     // radians: a tap, the first frame of a hold
inline constexpr long double SteerRampSeconds = 0.25L;  // from standstill to full speed
inline constexpr float SteerDeadZone = 0.25f;           // of the stick's tilt
