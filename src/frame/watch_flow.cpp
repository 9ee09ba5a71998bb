// Watching recorded games.
#include "frame/watch_flow.h"

#include <string>
#include <utility>

#include "engine/engine.h"
#include "frame/game_flow.h"
#include "frame/game_recording.h"
#include "frame/music.h"
#include "frame/state_change.h"
#include "menus/exit_menu.h"
#include "menus/main_menu.h"
#include "menus/records_menu.h"
#include "platform/files.h"
#include "platform/game_path.h"
#include "replay/replay_table.h"
#include "state/program_state.h"
#include "storage/entry_recordings.h"
#include "storage/settings.h"

namespace {

// True from an accepted WatchRecording until EndWatching.
bool watching = false;
std::string openedRecording;  // to watch when the main menu is up
double demoTriedAt = 0;       // seconds without input at the last try
// Hours of play take some megabytes; a larger file is none of ours.
constexpr size_t MostRecordingBytes = 64u << 20;
// Where EndWatching sends the player: set only when a watching has begun.
TWatchEnd watchEnd = TWatchEnd::MainMenu;
// The player's settings, saved before the recording's replace them and put back by EndWatching.
TSettings playerSettings;

void EndWatching() {
    // Playback stops first and the player's settings return, before the menus are touched.
    StopPlayback();
    watching = false;
    Settings = playerSettings;
    // The game's own timers stop with it: a caption or a game-over picture left half-way must not
    // come back on the menus.
    for (TTimer* timer : {&LevelCaptionAndLostLifeTimer, &GameOverSnakeTimer, &GameOverPictureTimer})
        timer->Disable();
    GamePaused = false;
    iSpriteHide(GameOverSprite);
    iSoundStop(ConvSound, 0);
    ExitMenu->Hide();
    // The game scene, when up, is left for the menu scene, and the menu music starts again.
    if (!MenuScene) {
        ReturnToMenuScene();
        PlayMusic("1");
    }
    iPrintsHide();
    if (watchEnd == TWatchEnd::Records) {
        MainMenu->Hide();
        RecordsMenu->Show();
        ChangeState(gsRecords);
    } else {
        MainMenu->Show();
        ChangeState(gsMainMenu);
    }
}

}  // namespace

bool WatchRecording(const TBytes& bytes, TWatchEnd back, bool quiet) {
    std::string error;
    auto recording = DecodeRecording(bytes, error);
    // A recording too short to hold the settings record counts as one that failed to decode.
    if (recording && recording->settings.size() < SettingsRecordSize)
        error = "it holds no settings", recording.reset();
    if (!recording) {
        if (!quiet) ShowMessage("This recording cannot be played: " + error + ".");
        return false;
    }
    playerSettings = Settings;
    TSettings played = DecodeSettings(recording->settings);
    // The recording's settings are kept, but the player's own sound and music choices stay.
    played.SoundOn = Settings.SoundOn;
    played.MusicOn = Settings.MusicOn;
    RecordsMenu->Hide();
    iPrintsHide();
    // The recording is played from the main menu, so the main menu is put up before playback
    // begins.
    MainMenu->Show();
    ChangeState(gsMainMenu);
    // On failure EndWatching undoes the menu change and the playback. Settings has not yet been
    // replaced, so putting back playerSettings changes nothing.
    if (!PlayGameRecording(*recording)) {
        if (!quiet)
            ShowMessage(
                "This recording cannot be played: it starts from a state this program does not know.");
        EndWatching();
        return false;
    }
    // Settings switch to the recording's only once playback has been accepted.
    Settings = played;
    watching = true;
    watchEnd = back;
    return true;
}

void WatchEntry(int rank) {
    const auto bytes = ReadEntryRecording(Records.Entry(rank));
    if (!bytes) {
        ShowMessage("The recording of this score cannot be read.");
        return;
    }
    // When the watching ends, the player returns to the records menu.
    WatchRecording(*bytes, TWatchEnd::Records);
}

bool Watching() { return watching; }

void WatchWhenReady(const std::string& path) { openedRecording = path; }

void KeepWatching(bool windowActive) {
    // While watching, each tick only checks whether the watching should end: the recording is over
    // or out of step, or the player interrupts.
    if (watching) {
        const TPlayback state = PlaybackState();
        if (state.ended || state.outOfStep || PlayerInterrupts()) EndWatching();
        return;
    }
    if (!openedRecording.empty() && GameState == gsMainMenu && MenuScene) {
        // The path is cleared before the read, so an opened file is tried once whatever comes of
        // it.
        const std::string path = std::exchange(openedRecording, "");
        TBytes bytes;
        std::string error;
        // The read is capped one byte over the limit, so a file that is too large shows up as more
        // than MostRecordingBytes and is refused.
        switch (Platform::ReadRegularFile(path, MostRecordingBytes + 1, bytes, error)) {
            case Platform::TFileRead::Ok:
                if (bytes.size() > MostRecordingBytes) {
                    ShowMessage("The recording " + path + " cannot be played: it is too large to be one.");
                } else {
                    WatchRecording(bytes, TWatchEnd::MainMenu);
                }
                return;
            case Platform::TFileRead::Missing:
                ShowMessage("The recording " + path + " cannot be found.");
                return;
            default:
                ShowMessage("The recording " + path + " cannot be read" +
                            (error.empty() ? "." : ": " + error + "."));
                return;
        }
    }
    const double idle = SecondsWithoutInput();
    if (idle < demoTriedAt) demoTriedAt = 0;  // the player came back, or a demo ended
    // With DemoAfterSeconds at 30, the first try comes at 30 s idle and sets demoTriedAt to about
    // 30. A failed try is not retried until about 60 s idle.
    if (!windowActive || GameState != gsMainMenu || !MenuScene || idle < demoTriedAt + DemoAfterSeconds)
        return;
    // A game folder without a demo, or with one that cannot be played, waits as long again.
    demoTriedAt = idle;
    TBytes demo;
    std::string error;
    // The demo is read up to 1 MiB. A missing or unreadable demo is passed over in silence.
    if (Platform::ReadRegularFile(ResolveGamePath(DemoRecordingName), 1u << 20, demo, error) ==
        Platform::TFileRead::Ok)
        WatchRecording(demo, TWatchEnd::MainMenu, true);
}
