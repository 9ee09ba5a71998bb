// The whole program on the headless engine, for the verifier and the demo's making: brought up
// to the main menu as the player's program is, with given settings and no other file of the
// player's, then run tick by tick as fast as it goes.
#pragma once

#include <string>

#include "bytes/byte_codec.h"
#include "frame/main_form.h"
#include "frame/scratch_folder.h"

class THeadlessProgram {
public:
    ~THeadlessProgram();
    // folder: an empty folder of the caller's for the program's files; settings: a settings
    // record, or empty for the defaults. False, with fault saying why, when the program did not
    // come up on the main menu.
    bool Start(const std::string& folder, const TBytes& settings, std::string& fault);
    // One tick, then the clock moves on to the next; false once the program has ended.
    bool Tick();
    // After the program ended by restarting itself: starts it again in the same folder, as a new
    // process would be, on a fresh headless engine (a program restarted hidden is brought back at
    // its first tick). It comes back with what the restart kept (the saved game, its recording).
    // False, with fault saying why, when the program had not restarted itself.
    bool StartAgain(std::string& fault);

private:
    void Open();
    TMainForm form;
};
