// The game controllers' buttons and axes as the engine numbers them: the layout of a common
// pad (A at the bottom of the four face buttons, B on its right), whatever the pad's maker calls
// them. The engine reads every pad it knows a mapping for; the game sees them as one.
#pragma once

inline constexpr int PadA = 0;
inline constexpr int PadB = 1;
inline constexpr int PadX = 2;
inline constexpr int PadY = 3;
inline constexpr int PadBack = 4;
inline constexpr int PadGuide = 5;
inline constexpr int PadStart = 6;
inline constexpr int PadLeftStick = 7;
inline constexpr int PadRightStick = 8;
inline constexpr int PadLeftShoulder = 9;
inline constexpr int PadRightShoulder = 10;
inline constexpr int PadUp = 11;
inline constexpr int PadDown = 12;
inline constexpr int PadLeft = 13;
inline constexpr int PadRight = 14;
inline constexpr int PadButtonCount = 21;  // the last six: extra buttons, paddles, touchpad

// Sticks: -1 (left, up) .. 1 (right, down); triggers: 0 (released) .. 1.
inline constexpr int PadLeftX = 0;
inline constexpr int PadLeftY = 1;
inline constexpr int PadRightX = 2;
inline constexpr int PadRightY = 3;
inline constexpr int PadLeftTrigger = 4;
inline constexpr int PadRightTrigger = 5;
inline constexpr int PadAxisCount = 6;
