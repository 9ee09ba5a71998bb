// What the program is doing: one byte that selects the screen, the state of play, or the step
// of the end of a game. The values are stored in the restart record.
#pragma once

#include <cstdint>
#include <optional>

enum TGameState : uint8_t {
    gsNone = 0,  // before start-up sets a state
    gsPlaying = 2,
    gsMainMenu = 3,
    gsOptions = 4,
    gsHelp = 6,
    gsOptionsEditName = 7,
    gsOptionsWaitKey = 8,
    gsConfirmQuit = 9,
    gsRecords = 10,
    gsConfirmClearRecords = 11,
    gsPaused = 12,
    gsLevelIntro = 13,
    gsConfirmLeaveGame = 14,
    gsLevelStart = 15,
    gsNameEntry = 16,
    gsNameEntryEdit1 = 17,
    gsNameEntryEdit2 = 18,
    gsLifeLost = 19,
    gsGameOverSnake = 20,
    gsConfirmSubmit = 21,
    gsGameOver = 22,
    gsConnecting = 23,
    gsConnectFailed = 24,
    gsExitScreen = 25,
};

// One of the states above (a restart record may hold any byte).
inline bool IsKnownState(uint8_t value) {
    return value == gsPlaying || (value >= gsMainMenu && value <= gsExitScreen && value != 5);
}

// A screen's answer to a key, a click or a frame: the state it asks to go to, or nothing. The
// screens never set GameState themselves; the frame applies the request at once, where the
// screen returned it (ApplyStateRequest, frame/state_change.h).
using TStateRequest = std::optional<TGameState>;
