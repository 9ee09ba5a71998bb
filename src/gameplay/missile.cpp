// Loading, flight, the snake's mouth and the reload countdown of the shot egg.
#include "gameplay/missile.h"

#include <cmath>
#include <exception>
#include <string>

#include "engine/engine.h"
#include "gameplay/chain_hit.h"
#include "gameplay/egg.h"
#include "gameplay/game.h"
#include "gameplay/game_math.h"
#include "gameplay/gun.h"
#include "gameplay/random.h"
#include "gameplay/snake.h"
#include "state/picture_sprite.h"
#include "state/program_state.h"

namespace {
constexpr long double QuarterPi = 0.785398163397448309615660845819875721L;
// Added once per Update call, so the flight's speed follows the frame rate.
constexpr double FlightStep = 0.2;  // world units per frame

std::string LoadedPicture(uint8_t color) {
    return std::string("data\\eggs/") + EggColorFolder(color) + "/2.png";
}
}  // namespace

void TMissile::Load() { Sprite = iSpriteCreate(SpriteMesh, Camera); }

void TMissile::Restart() {
    Color = 0;
    X = 0;
    Y = 0;
    Loaded = false;
    Spent = false;
    TickInterval = 0;
    LastTick = 0;
    Direction = 0;
    ReloadCountdown = 0;
}

// Draws until the colour is at most 9 and present on the track; an empty set falls back to colour
// 1.
void TMissile::Reload() {
    if (ColorsOnTrack.none()) {
        ColorsOnTrack.set(1);
        Color = 1;
    } else {
        int draw;
        do {
            draw = Random(10) + 1;
        } while (draw > 9 || !ColorsOnTrack.test(static_cast<size_t>(draw)));
        Color = static_cast<uint8_t>(draw);
    }
    const int previous = Texture;
    Texture = iTextureCreate(LoadedPicture(Color).c_str());
    iSpriteTextureSwap(Sprite, Texture);
    // The old texture is released only after the sprite shows the new one.
    if (previous) iTextureDestroy(previous);
    const long double phi = 0.7L * Game->Gun->Aim + QuarterPi;
    X = static_cast<double>(3 * GameMath::Cos(phi) - 12.8L);
    Y = static_cast<double>(3 * GameMath::Sin(phi) - 10.2L);
    iSpriteLocationSet(Sprite, V2(X, Y));
    iSpriteShow(Sprite);
    Loaded = true;
    Spent = false;
    // Update subtracts TickInterval at each tick. LastTick = 0 makes the first tick after a shot
    // come at once, so a 2 s ReloadTime gives about 1.9 s.
    TickInterval = 0.1L;
    LastTick = 0;
    // Read at each load, so a fast-reload bonus that changes Gun->ReloadTime takes effect from the
    // next shot.
    ReloadCountdown = Game->Gun->ReloadTime;
}

// The egg sits on a circle of radius 3 around the gun, turned by only 0.7 of the barrel's turn,
// while it flies along the barrel's full angle.
void TMissile::FollowGun() {
    const long double aim = Game->Gun->Aim;
    // For aim 0, phi = pi/4 and the egg sits at about (-10.68, -8.28).
    const long double phi = 0.7L * aim + QuarterPi;
    X = static_cast<double>(3 * GameMath::Cos(phi) - 12.8L);
    Y = static_cast<double>(3 * GameMath::Sin(phi) - 10.4L);
    iSpriteLocationSet(Sprite, V2(X, Y));
    // Fixed here each frame while loaded, so a fired egg keeps the last direction it was given.
    Direction = aim + QuarterPi;
}

void TMissile::Fire() {
    // Only a loaded, not yet swallowed egg can be fired; Loaded = false hands the egg to Update's
    // flight and reload countdown.
    if (!Loaded || Spent) return;
    Game->Gun->Recoiling = true;
    Loaded = false;
    if (Settings.SoundOn) iSoundPlayNow(ShootSound, 0);
}

void TMissile::Update() {
    const long double now = iSystemTimer();
    if (now - LastTick > TickInterval) {
        LastTick = now;
        ReloadCountdown -= TickInterval;
        if (ReloadCountdown <= 0) Reload();
    }
    try {
        Fly();
    } catch (const std::exception&) {
        ShowMessage("POLET");
    }
}

void TMissile::Fly() {
    // Direction is narrowed to double, so the double overloads of GameMath run.
    X += FlightStep * GameMath::Cos(static_cast<double>(Direction));
    Y += FlightStep * GameMath::Sin(static_cast<double>(Direction));
    iSpriteLocationSet(Sprite, V2(X, Y));
    const TVec2 at = iSpriteLocation(Sprite);
    const double mx = at.x, my = at.y;

    TSnake& snake = *Game->Snake;
    // The mouth is the point (snake.X - 2, snake.Y + 2); the egg must lie within 1 unit of it on
    // both axes. Spent makes the 5 points count once.
    if (std::fabs(static_cast<double>(snake.X) - 2 - mx) < 1 &&
        std::fabs(static_cast<double>(snake.Y) + 2 - my) < 1 && !Spent) {
        snake.StartEating(iSystemTimer());
        iSpriteHide(Sprite);
        Spent = true;
        Game->Score += 5;
        Game->Report(TGameEvent::ShotSwallowed);
    }
    // A swallowed egg no longer tests the chain; otherwise ChainHit runs on every flying frame.
    if (Spent) return;
    ChainHit(mx, my);
}
