// The game fixture's set-up.
#include "game_fixture.h"

#include "gameplay/chick.h"

// Wires the fixture-owned conveyor, mouse, snake and game into the globals the gameplay code
// reads; TearDown resets the game before nulling those globals.
void GameFixture::SetUp() {
    fake = &InstallFakeEngine();
    RandomSeed(12345);
    Settings = TSettings();
    MenuScene = false;
    Camera = 1;
    ShootSound = 1, MenuChangeSound = 2, ChickSound = 3, ConvSound = 4, BonusSound = 5, EatingSound = 6;
    conv = std::make_unique<TConv>();
    mouse = std::make_unique<TMouse>();
    snake = std::make_unique<TSnake>();
    Conv = conv.get();
    Mouse = mouse.get();
    conv->Load();
    snake->Load();
    game = std::make_unique<TGame>();
    Game = game.get();
    game->Snake = snake.get();
    game->Load();
    // Fixed origin that the chick test relies on: an egg at grid x 100 maps to 100 / 10 - 10.1 =
    // -0.1 before the chick's own offsets.
    game->OriginX = -10.1L;
    game->OriginY = 5.3L;
    EggStepPeriod = 0.2;
    Chicks.clear();
    ColorsOnTrack.reset();
}

void GameFixture::TearDown() {
    Chicks.clear();
    game.reset();
    Game = nullptr;
    Conv = nullptr;
    Mouse = nullptr;
}

// The returned reference is to the egg owned by the chain's pointer, so later push_back calls
// leave it valid, but clearing Eggs does not.
TEgg& GameFixture::AddEgg(uint8_t color, int x, int y, uint8_t direction) {
    auto egg = CreateEgg(color);
    egg->Reset();
    egg->Load();
    egg->GridX = x;
    egg->GridY = y;
    egg->Direction = direction;
    game->Eggs.push_back(std::move(egg));
    return *game->Eggs.back();
}

TEgg& GameFixture::AddWaitingEgg(uint8_t color) {
    auto egg = CreateEgg(color);
    egg->Reset();
    egg->Load();
    game->Eggs.push_back(std::move(egg));
    return *game->Eggs.back();
}

// Rebuilds the walls after setting the kind, so a mid-test track change governs movement.
void GameFixture::UseTrack(int kind) {
    game->TrackKind = static_cast<uint8_t>(kind);
    game->BuildWalls();
}

void GameFixture::Frame(double seconds) {
    fake->Advance(seconds);
    game->Update();
}
