// The name entry after a score that enters the table: the player's name, an additional text
// kept in the settings and sent with the score, OK and Cancel.
#pragma once

#include <cstdint>
#include <string>

#include "state/game_state.h"

class TRecordInputMenu {
public:
    uint8_t Item = 0;  // 1 name, 2 additional text, 3 OK, 4 Cancel
    int Background = 0;
    long double LastBlink = 0;
    long double BlinkInterval = 0;
    bool CursorOn = false;
    std::string AddText;  // at most 10 characters, in the game's encoding
    std::string Name;     // the same; kept from one name entry to the next

    void Load();
    // Shows the board and asks to start editing the name (gsNameEntryEdit1).
    [[nodiscard]] TStateRequest Show();
    // Shows the board alone, the state kept (a name entry come back after a restart).
    void ShowBoard();
    void Hide();
    // Previous or next item, wrapping round; asks for the state of the new item (editing the
    // name, the additional text, or neither).
    [[nodiscard]] TStateRequest MoveHover(bool up);
    // This frame's texts, with the blinking cursor in the field being edited; OK and Cancel
    // make room while a pad's letter grid stands under the fields (LetterGridTop).
    void Draw(int32_t score, TGameState state, bool letterGridShown = false);
    // One frame's typing into the field being edited: the lowest key clicked, a letter (capital
    // with Shift), Backspace, or Enter, which ends the editing (asks for gsNameEntry).
    [[nodiscard]] TStateRequest Type(TGameState state);
    // What lies at world point (x, y) (bounds strict): an item, or 0.
    static uint8_t ItemAt(double x, double y);
};

enum : uint8_t { niName = 1, niAddText = 2, niOk = 3, niCancel = 4 };

inline constexpr size_t NameEntryCapacity = 10;
inline constexpr double NameEntryLetterGridTop = -3.5;

extern TRecordInputMenu* RecordInputMenu;
