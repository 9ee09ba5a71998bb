// The frame's side of the saved game: the game object and the record rank to the four files
// and back, and what the player is told when that fails.
#include "frame/saved_game_flow.h"

#include <string>

#include "gameplay/game.h"
#include "gameplay/saved_game.h"
#include "state/program_state.h"
#include "storage/saved_game.h"

bool SaveGame() {
    std::string error;
    if (WriteSavedGame(CaptureGame(*Game, NewRecordRank), error)) return true;
    ShowMessage("The game could not be saved, so the game stays open: " + error);
    return false;
}

bool LoadSavedGame() {
    TSavedGame saved;
    std::string problem;
    const bool read = ReadSavedGame(saved, problem) == TSavedGameRead::Good;
    if (!read || !SavedGameIsSound(saved, problem)) {
        SetSavedGameAside();
        ShowMessage(
            "The saved game could not be resumed (" + problem +
            "). Its files have been kept with the ending .bad, and the game starts on the main menu.");
        return false;
    }
    RestoreGame(*Game, saved);
    NewRecordRank = saved.Game.NewRecordRank;
    return true;
}
