// The options: display mode, sound, music, the additional text and the boss key, edited on the
// working copy EditedSettings, then applied or dropped.
#pragma once

#include <cstdint>
#include <string>

#include "state/game_state.h"
#include "storage/settings.h"

class TOptMenu {
public:
    uint8_t Item = 0;  // rows 1..7
    int Background = 0;
    bool ModeChanged = false;  // Apply must restart the program in the other display mode
    long double LastBlink = 0;
    long double BlinkInterval = 0;
    bool CursorOn = false;

    void Load();
    void Show();
    void Hide();
    // Previous or next row, wrapping round; no sound of its own.
    void MoveHover(bool up);
    // This frame's texts: the rows with their marker, values, cursor or waiting key.
    // browsing, editing the text or waiting for a key; the rows under the additional text make
    // room while a pad's letter grid stands there (OptionsLetterGridTop)
    void Draw(TGameState state, bool letterGridShown = false);

    // Left, Right or Enter on rows 1 to 3: the row's value flips (and the display mode's flips
    // ModeChanged with it).
    void FlipRow();
    // One frame's typing into the additional text (state gsOptionsEditName); asks for
    // gsOptions when Up, Down or Enter ends the editing.
    [[nodiscard]] TStateRequest TypeAddText();
    // One frame of waiting for the new boss key (state gsOptionsWaitKey); asks for gsOptions
    // once a key is taken or Up, Down or Enter ends the wait.
    [[nodiscard]] TStateRequest CaptureBossKey();
    // A click in the display mode row's words: windowed or full screen.
    void ChooseDisplayMode(bool windowed);

    // The row whose area holds world point (x, y) (bounds strict), or 0.
    static uint8_t RowAt(double x, double y);
};

inline constexpr double OptionsLetterGridTop = -2.9;

enum : uint8_t { orDisplay = 1, orSound, orMusic, orAddText, orBossKey, orApply, orCancel };

// What a click at world point (x, y) does on the options (bounds strict).
enum class TOptionsClick : uint8_t {
    None,
    Windowed,
    FullScreen,
    SoundOn,
    SoundOff,
    MusicOn,
    MusicOff,
    EditAddText,
    WaitForKey,
    Apply,
    Cancel
};
TOptionsClick OptionsClickAt(double x, double y);

// The boss key's text: its name, then "+SHIFT", "+ALT", "+CTRL" for the modifiers it needs.
std::string BossKeyText(const TSettings& settings);

extern TOptMenu* OptMenu;
