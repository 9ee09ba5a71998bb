// The program on the headless engine.
#include "frame/headless_program.h"

#include <filesystem>
#include <random>
#include <system_error>

#include "engine/engine.h"
#include "platform/files.h"
#include "platform/game_path.h"
#include "replay/headless_engine.h"
#include "replay/replay_table.h"
#include "state/program_state.h"
#include "storage/program_files.h"

namespace {
// Ticks enough for the program to come up on the main menu with its scene loaded.
constexpr int MostStartTicks = 600;
constexpr double TickSeconds = 1.0 / 60;
}  // namespace

THeadlessProgram::~THeadlessProgram() {
    if (MainForm == &form) MainForm = nullptr;
}

bool THeadlessProgram::Start(const std::string& folder, const TBytes& settings, std::string& fault) {
    LibInit(ReplayTable(HeadlessEngine(1000.0)));
    SetGameDirectory(folder);
    if (settings.size() >= SettingsRecordSize) {
        std::string error;
        if (!WriteSettingsFile(DecodeSettings(settings), error)) {
            fault = "the settings could not be written: " + error;
            return false;
        }
    }
    Open();
    // The first ticks open the engine and load the menu's scene, as the player's program did
    // long before a game began.
    for (int tick = 0; tick < MostStartTicks; ++tick) {
        if (!Tick()) break;
        if (tick >= 1 && GameState == gsMainMenu && form.ThreeImpact.Running()) return true;
    }
    fault = "the program did not come up on the main menu";
    return false;
}

void THeadlessProgram::Open() {
    MainForm = &form;
    form.ThreeImpact.OnInit = [] { MainForm->ThreeImpactInit(); };
    form.ThreeImpact.OnRun = [] { MainForm->ThreeImpactRun(); };
    form.ThreeImpact.OnExit = [] { MainForm->ThreeImpactExit(); };
    iWindowCreate("Coopward", 800, 600);
    form.FormCreate();
}

bool THeadlessProgram::StartAgain(std::string& fault) {
    if (!form.RestartRequested()) {
        fault = "the program did not restart itself";
        return false;
    }
    // The new program's engine and clock: a moment after the old one's window closed.
    const double clock = iSystemTimer() + 0.5;
    form.ThreeImpact.Stop();
    ForgetGameState();
    Song = 0;
    SongOrder = 0;
    BossRecord = TBossRecord();
    LibInit(ReplayTable(HeadlessEngine(clock)));
    form = TMainForm();
    Open();
    // A program restarted hidden starts its engine when the player brings its window back.
    if (!form.ThreeImpact.Running()) HeadlessInput().windowEvents.push_back(weActivate);
    return true;
}

bool THeadlessProgram::Tick() {
    const bool goesOn = form.Tick();
    iWaitUntil(iSystemTimer() + TickSeconds);
    return goesOn;
}
