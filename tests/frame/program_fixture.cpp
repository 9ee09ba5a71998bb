// Set-up of the program fixture.
#include "program_fixture.h"

#include <cmath>
#include <fstream>
#include <iterator>

#include "engine/engine.h"
#include "frame/mouse_dispatch.h"
#include "gameplay/chick.h"
#include "gameplay/egg.h"
#include "gameplay/game.h"
#include "platform/game_path.h"

// Named after the running test so tests share no files; removing it first drops whatever an
// earlier run of the same test left behind.
void ProgramFixture::SetUp() {
    folder =
        std::filesystem::temp_directory_path() /
        ("coopward-program-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder / "data");
    NewProgram();
}

void ProgramFixture::NewProgram() {
    ForgetGameState();  // the chicks' sprites belong to the engine being replaced
    Chicks.clear();
    ColorsOnTrack.reset();
    fake = &InstallFakeEngine();
    SetGameDirectory(folder.string());
    GameState = gsNone;
    MenuScene = false;
    GamePaused = false;
    Song = 0;
    SongOrder = 0;
    BossRecord = TBossRecord();
    NewRecordRank = 0;
    // Every timer is disabled so that none left running by the previous program fires into the new
    // one.
    for (TTimer* timer : {&Timer1, &Timer2, &Timer3, &Timer4, &Timer5, &Timer6, &Timer7}) timer->Disable();
    ResetHoverPosition();
    form = std::make_unique<TMainForm>();
    MainForm = form.get();
    // The callbacks read the global MainForm when they are called, so they reach whichever window
    // is current.
    form->ThreeImpact.OnInit = [] { MainForm->ThreeImpactInit(); };
    form->ThreeImpact.OnRun = [] { MainForm->ThreeImpactRun(); };
    form->ThreeImpact.OnExit = [] { MainForm->ThreeImpactExit(); };
}

void ProgramFixture::StartAgain() {
    // The old window is destroyed before the new engine replaces the one it was made on.
    form.reset();
    NewProgram();
    Start();
}

void ProgramFixture::TearDown() {
    form.reset();
    MainForm = nullptr;
    std::filesystem::remove_all(folder);
}

void ProgramFixture::Start() {
    iWindowCreate("Coopward", 800, 600);
    form->FormCreate();
    if (afterFormCreate) afterFormCreate();
    RunFrame(0);
}

void ProgramFixture::StartPlaying() {
    Start();
    PointAt(6, 8);
    fake->ClickMouse();
    RunFrame();
    RunFor(1.05);
    ASSERT_EQ(GameState, gsPlaying);
}

void ProgramFixture::Tap(int code) {
    fake->PressKey(code);
    RunFrame();
    // The key is released after the frame, so it is held for exactly one frame.
    fake->ReleaseKey(code);
}

void ProgramFixture::RunFrame(double seconds) {
    fake->Advance(seconds);
    form->Tick();
}

void ProgramFixture::RunFor(double seconds) {
    // This runs roughly seconds × 60 frames, and rounding in the running sum can add one frame.
    for (double done = 0; done < seconds; done += 1.0 / 60) RunFrame();
}

void ProgramFixture::EggAtTheSnake() {
    // The track kind must be set before BuildWalls, and the chain is emptied before the one egg is
    // placed by hand.
    Game->TrackKind = 2;
    Game->BuildWalls();
    Game->DestroyEggs();
    auto egg = CreateEgg(1);
    egg->Reset();
    egg->Load();
    egg->GridX = 165;
    egg->GridY = 112;
    egg->Direction = dirRight;
    Game->Eggs.push_back(std::move(egg));
}

void ProgramFixture::PointAt(double x, double y) {
    // World x from -16 to 16 becomes 0..1 left to right, and y from 12 to -12 becomes 0..1
    // downward: (6, 8) gives 22/32 = 0.6875 and 4/24 ≈ 0.167.
    const double fx = (x + 16) / 32, fy = (12 - y) / 24;
    fake->mouseX = static_cast<float>(fx);
    fake->mouseY = static_cast<float>(fy);
    // The same fractions scale the field rectangle's size from its corner, rounded to a pixel; a
    // field 800 wide at x 0 puts 0.6875 at pixel 550.
    fake->cursor[0] = fake->fieldRect[0] + static_cast<int>(std::lround(fx * fake->fieldRect[2]));
    fake->cursor[1] = fake->fieldRect[1] + static_cast<int>(std::lround(fy * fake->fieldRect[3]));
}

void ProgramFixture::WriteDataFile(const char* name, const TBytes& bytes) {
    std::ofstream file(folder / "data" / name, std::ios::binary);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

TBytes ProgramFixture::ReadDataFile(const char* name) const {
    std::ifstream file(folder / "data" / name, std::ios::binary);
    return TBytes(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

bool ProgramFixture::DataFileExists(const char* name) const {
    return std::filesystem::exists(folder / "data" / name);
}
