// The program's main block: load the engine, open the main window, run it, and afterwards
// start the program anew when it restarted itself.
#include <string>

#include "engine/engine.h"
#include "engine/engine_loader.h"
#include "frame/main_form.h"
#include "frame/watch_flow.h"
#include "platform/game_path.h"
#include "platform/platform.h"
#include "replay/replay_table.h"
#include "storage/record_file.h"

namespace {
constexpr const char* ApplicationTitle = "Coopward";
}

// The one argument the program takes: a recording to watch (the desktop entry passes the file
// opened with the game). A restarted program is started without it.
int main(int argc, char** argv) {
    static TEngineTable table{};
    std::string missing;
    if (!LoadEngineLibrary(Platform::ProgramDirectory() + "/" + EngineLibraryName, table, missing)) {
        Platform::ShowStartupError(EngineMissingMessage, ApplicationTitle);
        return 1;
    }
    // Every operation passes the replay table, which records the games.
    LibInit(ReplayTable(&table));
    // The loading picture and the menu's background start decoding in the background now, while
    // the window and the renderer are made: the loading picture is then ready when first drawn.
    for (const char* picture : {"data\\loading.png", "data\\background.jpg"})
        iTextureDestroy(iTextureCreate(picture));

    if (!iWindowCreate(ApplicationTitle, 800, 600)) {
        Platform::ShowStartupError("The game window could not be opened.", ApplicationTitle);
        return 1;
    }
    static TMainForm form;
    MainForm = &form;
    form.ThreeImpact.OnInit = [] { MainForm->ThreeImpactInit(); };
    form.ThreeImpact.OnRun = [] { MainForm->ThreeImpactRun(); };
    form.ThreeImpact.OnExit = [] { MainForm->ThreeImpactExit(); };
    form.FormCreate();
    if (argc > 1 && argv[1][0] != '\0') WatchWhenReady(argv[1]);
    const bool restart = form.RunMessageLoop();

    if (restart) Platform::StartDetached(Platform::ProgramFile());
    const std::string afterGame = ResolveGamePath("fscommand/wgame.exe");
    if (FileExists(afterGame)) Platform::OpenWithShell(afterGame);
    return 0;
}
