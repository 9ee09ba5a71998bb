// The exit screen's layout file "wdata\config.ini", read line by line into plain data.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// A rectangle in pixels of the 800 x 600 screen, y growing downwards; the file gives its numbers
// as x y width height.
struct TPixelRect {
    int32_t X = 0, Y = 0, Height = 0, Width = 0;
};

struct TRGBColor {
    uint8_t Red = 0, Green = 0, Blue = 0;
};

struct TButtonConfig {
    TPixelRect HoverRect, NormalRect, DisabledRect;
    std::string Action;  // the game file a link opens, or ExitAction
    std::string HoverPicture, NormalPicture, DisabledPicture;
};

struct TExitConfig {
    bool Valid = true;  // every line was there and readable, and every file it names exists
    int32_t ButtonCount = 0;
    std::vector<TButtonConfig> Buttons;  // the links, then the exit button; reading stops at a fault
    std::string BackgroundPath;
    int32_t CountdownStart = 0;
    bool CountdownSizeGiven = false;
    int32_t CountdownSize = 0;
    int32_t CountdownX = 0, CountdownY = 0;  // pixels
    TRGBColor CountdownColor;
};

inline constexpr const char* ExitConfigFile = "wdata\\config.ini";
inline constexpr const char* ExitAction = "exit";

// Whether a file the configuration names (a game name such as "wdata\exit.png") exists.
using TGameFileExists = std::function<bool(const std::string& name)>;

// Reads the configuration's text. Never fails: a missing line, an unreadable number or a
// missing file makes the result not Valid.
TExitConfig ParseExitConfig(std::string_view text, const TGameFileExists& fileExists);

// Reads ExitConfigFile of the game folder; nothing when the file does not exist.
std::optional<TExitConfig> ReadExitConfig();
