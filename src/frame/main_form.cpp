// The main window: start-up, the engine start, system commands, timers and restarts.
#include "frame/main_form.h"

#include <cstdlib>
#include <ctime>
#include <memory>

#include "engine/engine.h"
#include "exitscreen/go_to_link.h"
#include "frame/game_flow.h"
#include "frame/game_recording.h"
#include "frame/gun_steering.h"
#include "frame/keyboard_dispatch.h"
#include "frame/mouse_dispatch.h"
#include "frame/music.h"
#include "frame/online_flow.h"
#include "frame/questions.h"
#include "frame/restarts.h"
#include "frame/state_change.h"
#include "frame/watch_flow.h"
#include "gameplay/animals.h"
#include "gameplay/chick.h"
#include "gameplay/conveyor.h"
#include "gameplay/game.h"
#include "gameplay/random.h"
#include "menus/exit_menu.h"
#include "menus/help_menu.h"
#include "menus/main_menu.h"
#include "menus/opt_menu.h"
#include "menus/record_input_menu.h"
#include "menus/records_menu.h"
#include "replay/replay_table.h"
#include "state/program_state.h"
#include "storage/program_files.h"

TMainForm* MainForm = nullptr;

namespace {

constexpr double FramePeriod = 1.0 / 60;

std::unique_ptr<TMainMenu> MainMenuObject;
std::unique_ptr<TOptMenu> OptMenuObject;
std::unique_ptr<THelpMenu> HelpMenuObject;
std::unique_ptr<TExitMenu> ExitMenuObject;
std::unique_ptr<TRecordsMenu> RecordsMenuObject;
std::unique_ptr<TRecordInputMenu> RecordInputMenuObject;
std::unique_ptr<TCow> CowObject;
std::unique_ptr<TBird> BirdObject;
std::unique_ptr<TSnail> SnailObject;
std::unique_ptr<TConv> ConvObject;
std::unique_ptr<TMouse> MouseObject;

void CreateProgramObjects() {
    MainMenuObject = std::make_unique<TMainMenu>();
    MainMenu = MainMenuObject.get();
    OptMenuObject = std::make_unique<TOptMenu>();
    OptMenu = OptMenuObject.get();
    HelpMenuObject = std::make_unique<THelpMenu>();
    HelpMenu = HelpMenuObject.get();
    ExitMenuObject = std::make_unique<TExitMenu>();
    ExitMenu = ExitMenuObject.get();
    RecordsMenuObject = std::make_unique<TRecordsMenu>();
    RecordsMenu = RecordsMenuObject.get();
    RecordInputMenuObject = std::make_unique<TRecordInputMenu>();
    RecordInputMenu = RecordInputMenuObject.get();
    CowObject = std::make_unique<TCow>();
    Cow = CowObject.get();
    BirdObject = std::make_unique<TBird>();
    Bird = BirdObject.get();
    SnailObject = std::make_unique<TSnail>();
    Snail = SnailObject.get();
    ConvObject = std::make_unique<TConv>();
    Conv = ConvObject.get();
    MouseObject = std::make_unique<TMouse>();
    Mouse = MouseObject.get();
}

// COOPWARD_SEED, or the tests' scripted frame clock, fixes what the game draws, so that two runs
// show the same eggs.
uint64_t StartSeed() {
    if (const char* seed = std::getenv("COOPWARD_SEED")) return std::strtoull(seed, nullptr, 10);
    if (std::getenv("COOPWARD_FRAME_CLOCK")) return 1;
    return static_cast<uint64_t>(iSystemTimer() * 1e6) ^ static_cast<uint64_t>(time(nullptr));
}

}  // namespace

void ForgetGameState() {
    Chicks.clear();
    ColorsOnTrack.reset();
    ChangeState(gsNone);
    MenuScene = false;
    GamePaused = false;
    NewRecordRank = 0;
    for (TTimer* timer : {&Timer1, &Timer2, &Timer3, &Timer4, &Timer5, &Timer6, &Timer7}) timer->Disable();
    ResetHoverPosition();
    ResetKeyboardDispatch();
    ResetGunSteering();
    ReleaseSteeredCursor();
}

void TMainForm::FormCreate() {
    RandomSeed(StartSeed());
    MenuScene = true;

    TStartupLoad load = LoadStartupFiles(Settings, Records, BossRecord);
    for (const std::string& problem : load.problems) ShowMessage(problem);
    // Only a menu screen or a game the saved game resumes can come back; any other step of the
    // game flow (a caption, the snake, the game-over picture...) only its timers carried on.
    if (BossRecord.Restored && (!IsKnownState(BossRecord.SavedState) ||
                                !IsRestorable(static_cast<TGameState>(BossRecord.SavedState))))
        BossRecord.Restored = false;  // a normal start
    if (BossRecord.Restored) {
        ChangeState(static_cast<TGameState>(BossRecord.SavedState));
        MenuScene = BossRecord.SavedMenuScene;
    }
    ResetKeyboardDispatch();
    // A game the restart keeps goes on with its recording.
    if (BossRecord.Restored && IsResumable(GameState))
        TakeRecordingFromRestart(BossRecord.StartVisible ? ikDisplayMode : ikBossKeyOrMaximize);

    CreateProgramObjects();

    if (BossRecord.Restored) {
        // A restarted program that starts minimised starts its engine when it is first activated.
        iWindowShow(BossRecord.StartVisible ? 0 : 1);
        if (BossRecord.StartVisible) StartEngine();
        if (BossRecord.OpenMoreGames) OpenLink("moregames.url");
        if (BossRecord.OpenOnlineTable) OpenOnlineTable();
    } else {
        ChangeState(gsMainMenu);
        iWindowShow(0);
        StartEngine();
        PlayMusic("1");
    }
}

// A restarted program starts its engine on its first activation (unless it has already started
// it), never again: a second start would build the scene anew and lose a game in progress. Its
// music is the scene's: a resumed game plays the game's song.
void TMainForm::FormActivate() {
    if (!BossRecord.Restored || activated) return;
    activated = true;
    if (!engineStarted) StartEngine();
    PlayMusic(MenuScene ? "1" : "2");
}

void TMainForm::StartEngine() {
    engineStarted = true;
    if (Settings.Windowed) {
        ThreeImpact.Start(true);
        int field[4] = {0, 0, 800, 600};
        iWindowFieldRect(field);
        iCursorPosSet(field[0] + field[2] / 2, field[1] + field[3] / 2);
        iWindowsMouseHide(-1);
    } else {
        ThreeImpact.Start(false);
    }
}

void TMainForm::ThreeImpactExit() { iExit(); }

void TMainForm::Interrupt(uint8_t kind) {
    ThreeImpactExit();
    switch (kind) {
        case ikBossKeyOrMaximize:
            Timer1.Enable();
            break;
        case ikDisplayMode:
            Timer2.Enable();
            break;
        case ikExitButton:
            Timer3.Enable();
            OpenLink("play.url");
            break;
        case ikWebLink:
            Timer4.Enable();
            break;
        default:
            break;
    }
}

void TMainForm::MakeInterrupts(TInterruptRequest request) {
    for (TInterruptKind kind : {ikBossKeyOrMaximize, ikDisplayMode, ikExitButton, ikWebLink}) {
        if (request.Has(kind)) Interrupt(kind);
    }
}

void TMainForm::Close(bool restart) {
    closed = true;
    restartRequested = restartRequested || restart;
}

// The ends of Interrupt's kinds 1 to 4: the window closes, and but for the exit button the
// program starts again.
void TMainForm::Timer1Timer() { Close(true); }
void TMainForm::Timer2Timer() { Close(true); }
void TMainForm::Timer3Timer() { Close(false); }
void TMainForm::Timer4Timer() { Close(true); }

// The level caption or the lost life is over: the next frame sets the level up.
void TMainForm::Timer5Timer() {
    iPrintsHide();
    ChangeState(gsLevelStart);
    Timer5.Disable();
}

// The game-over snake is over: the game-over picture, for Timer7's interval.
void TMainForm::Timer6Timer() {
    Timer7.Enable();
    ChangeState(gsGameOver);
    Timer6.Disable();
}

// The game-over picture is over: the name entry or the menus.
void TMainForm::Timer7Timer() {
    CheckNewRecord();
    Timer7.Disable();
}

void TMainForm::HandleWindowEvent(int kind) {
    switch (kind) {
        case weActivate:
            inactive = false;
            FormActivate();
            break;
        case weDeactivate:
            inactive = true;
            break;
        case weRestore:
            minimised = false;
            break;
        case weClose:
            // During a game the close button does nothing; on the menus it asks whether to quit.
            if (MenuScene && GameState != gsExitScreen) OpenQuitQuestion();
            break;
        case weMaximize: {
            // Only a windowed game restarts in full screen (a full-screen window can report
            // itself maximised, which must not restart it again).
            if (!Settings.Windowed || closed) break;
            Settings.Windowed = false;
            std::string error;
            if (!WriteSettingsFile(Settings, error)) ShowMessage("The settings could not be saved: " + error);
            Interrupt(ikBossKeyOrMaximize);
            break;
        }
        case weMinimize:
            minimised = true;
            if (GameState == gsPlaying) ChangeState(gsPaused);
            if (Settings.SoundOn) iSoundStop(ConvSound, 0);
            break;
        default:
            break;
    }
}

bool TMainForm::RestartOrEndPending() const {
    return Timer1.Enabled || Timer2.Enabled || Timer3.Enabled || Timer4.Enabled;
}

void TMainForm::TickTimers() {
    const long double now = iSystemTimer();
    if (Timer1.Due(now)) Timer1Timer();
    if (Timer2.Due(now)) Timer2Timer();
    if (Timer3.Due(now)) Timer3Timer();
    if (Timer4.Due(now)) Timer4Timer();
    if (Timer5.Due(now)) Timer5Timer();
    if (Timer6.Due(now)) Timer6Timer();
    if (Timer7.Due(now)) Timer7Timer();
}

bool TMainForm::Tick() {
    TickBegins();
    const bool goesOn = TickInside();
    TickEnds();
    return goesOn;
}

bool TMainForm::TickInside() {
    KeepWatching(!minimised && !inactive);
    NoteTickStart();
    for (int kind = iWindowEvent(); kind != weNone; kind = iWindowEvent()) HandleWindowEvent(kind);
    TickTimers();
    if (closed) return false;
    // The engine steps only while its window is active and not minimised; time lost meanwhile
    // is not caught up.
    if (minimised || inactive) return true;
    const bool wasRunning = ThreeImpact.Running();
    std::string failure;
    ThreeImpact.Step(&failure);
    if (const auto restart = TakePlayedRestart(); restart && failure.empty()) PlayRestart(*restart, failure);
    if (!failure.empty()) {
        // The game cannot go on: say why and end, rather than leave a window that shows nothing.
        ShowMessage(failure);
        Close(false);
    } else if (wasRunning && !ThreeImpact.Running() && !RestartOrEndPending()) {
        Close(false);  // the loop ended by itself (an exit screen with nothing to show)
    }
    return !closed;
}

// What the restarted program did to the game, in this program and this window: the state of a
// fresh program in the state the game was saved in, its random generator as it was, the scene
// built anew on the open engine with the saved game loaded back, and its first frame. The engine
// is not opened again and the window stays as it is; the recording's readings go on from there.
void TMainForm::PlayRestart(const TPlayedRestart& restart, std::string& failure) {
    ForgetGameState();
    ChangeState(restart.state);
    MenuScene = restart.menuScene;
    Settings.Windowed = restart.mark.windowed;
    CreateProgramObjects();
    RandomSeed(restart.mark.seed);
    GoOnAfterRestart();
    ThreeImpact.InitAgain();
    ThreeImpact.Step(&failure);
    PlayedRestartDone();
}

bool TMainForm::RunMessageLoop() {
    double nextFrame = iSystemTimer();
    while (Tick()) {
        nextFrame += FramePeriod;
        const double now = iSystemTimer();
        if (nextFrame < now - FramePeriod) nextFrame = now;  // fell behind: do not race to catch up
        iWaitUntil(nextFrame);
    }
    EndSubmission();
    ThreeImpact.Stop();
    iWindowDestroy();
    return restartRequested;
}
