// Aiming, sparks and recoil.
#include "gameplay/gun.h"

#include <cmath>

#include "engine/engine.h"
#include "gameplay/game_math.h"
#include "state/picture_sprite.h"
#include "state/program_state.h"

namespace {

// Shared by the aim's offset (the egg flies at Aim + QuarterPi) and the degree conversions, where
// 4 * QuarterPi stands for pi.
constexpr long double QuarterPi = 0.785398163397448309615660845819875721L;
// The barrel's rest X: recoil moves it down to -12.6 and back, and both the spark position and the
// wheels' turn grow with the distance from here.
constexpr double RestX = -12.2;

// Builds one particle system with a single emitter: the system's handle is returned and the
// emitter's is written to emitter, so Load keeps both for each spark kind.
int MakeParticles(const char* texture, TVec3 colorFrom, TVec3 colorTo, TVec2 scale, int& emitter) {
    int particles = iParticleCreate(texture, 10);
    iParticleRenderModeSet(particles, 0);
    iParticleGravitySet(particles, V3(0, 0, 0));
    iParticleAirResistanceSet(particles, -1);
    iParticleColorSet(particles, colorFrom, colorTo);
    iParticleLifeTimeSet(particles, 0.5f);
    emitter = iParticleEmitterCreate(particles);
    iParticleEmitterLocationSet(emitter, V3(-2.5, -2.5, 0));
    iParticleEmitterDirectionSet(emitter, V3(-1, -1, -1), V3(1, 1, 1));
    iParticleEmitterScaleSet(emitter, scale, scale);
    iParticleShow(particles);
    return particles;
}

}  // namespace

void TGun::Load() {
    WheelSprites[0] = iSpriteCreate(SpriteMesh, Camera);
    iSpriteTextureSwap(WheelSprites[0], iTextureCreate("data\\gun_wheel.png"));
    iSpriteScaleSet(WheelSprites[0], V2(2, 2));
    iSpriteLocationSet(WheelSprites[0], V2(-13, -10));
    iSpritePrioritySet(WheelSprites[0], 2);

    Sprite = iSpriteCreate(SpriteMesh, Camera);
    iSpriteTextureSwap(Sprite, iTextureCreate("data\\gun.png"));
    iSpriteScaleSet(Sprite, V2(3, 3));
    X = RestX;
    Y = -9.6;
    iSpriteLocationSet(Sprite, V2(X, Y));

    WheelSprites[1] = iSpriteCreate(SpriteMesh, Camera);
    iSpriteTextureSwap(WheelSprites[1], iTextureCreate("data\\gun_wheel.png"));
    iSpriteScaleSet(WheelSprites[1], V2(2, 2));
    iSpriteLocationSet(WheelSprites[1], V2(-12, -10.5));

    ClotParticles = MakeParticles("data\\particle_clot.dds", V3(1, 1, 1), V3(1, 1, 1), V2(6, 3), ClotEmitter);
    SharpParticles =
        MakeParticles("data\\particle_sharp.dds", V3(1, 1, 0), V3(1, 0, 0), V2(0.5, 0.5), SharpEmitter);

    // Load ends in Restart, so the positions set above and the gun's state start as they do after
    // every restart.
    Restart();
}

void TGun::Restart() {
    X = RestX;
    Y = -9.6;
    iSpriteLocationSet(Sprite, V2(X, Y));
    iSpriteLocationSet(WheelSprites[0], V2(-13, -10));
    iSpriteLocationSet(WheelSprites[1], V2(-12, -10.5));
    ReloadTime = 2.0L;
    Recoiling = false;
    RecoilReturning = false;
    LastRecoilStep = 0;
    Aim = 0;
}

// The quarter pi comes off the slope before the arctangent, not off the angle: the barrel
// reaches straight up at a slope of about 1.785 and never points lower than 0.12 rad.
bool TGun::AimTowards(long double cx, long double cy, long double& aim) {
    // A cursor at x = -16 would make the slope's divisor zero.
    if (cx + 16 == 0) return false;
    // For a cursor at (-2, 2) the slope is 14 / 14 = 1; 1 - 0.785 = 0.215, whose arctangent is
    // 0.211 rad, inside the fan, so the egg flies at 0.211 + 0.785 = 0.997 rad.
    const long double a = GameMath::Atan((cy + 12) / (cx + 16) - QuarterPi);
    // Any angle outside (-pi/4, pi/4) returns false before aim is written.
    if (!(a > -QuarterPi && a < QuarterPi)) return false;
    aim = a;
    return true;
}

// atan(-pi/4), the nearest long double: a constant, set before any other file's statics read it.
const long double TGun::MinAim = -0xa.a702602e835036p-4L;
const long double TGun::MaxAim = QuarterPi - 0.001L;

void TGun::FanPoint(long double aim, double& cx, double& cy) {
    constexpr long double Reach = 14;
    // Inverts AimTowards: Tan(aim) + pi/4 is the slope, and its arctangent is the direction from
    // (-16, -12). For aim 0: slope 0.785, direction 0.666 rad, giving roughly (-4.99, -3.35).
    const long double direction = GameMath::Atan(GameMath::Tan(aim) + QuarterPi);
    cx = static_cast<double>(Reach * GameMath::Cos(direction) - 16);
    cy = static_cast<double>(Reach * GameMath::Sin(direction) - 12);
}

void TGun::Update() {
    double cx = 0, cy = 0;
    if (CursorWorldPosition(cx, cy) && AimTowards(cx, cy, Aim)) {
        // Radians to degrees; with no cursor or a cursor outside the fan the barrel keeps its last
        // turn.
        iSpriteOrientationSet(Sprite, static_cast<float>(Aim * 180 / (4 * QuarterPi)));
    }

    const long double theta = Aim + QuarterPi;
    // The fuse's sparks follow the recoil: at X = -12.6 the distance from rest is 0.4, so q = -4.4
    // instead of -4.2.
    const long double q = -4.2L - 0.5L * std::fabs(RestX - X);
    iParticleEmitterLocationSet(SharpEmitter,
                                V3(q - 0.8L * GameMath::Sin(theta), 0.8L * GameMath::Cos(theta) - 3.5L, 0));
    iParticleEmitterEmit(SharpEmitter, 20, 1);

    // Recoiling is set by TMissile::Fire; only then do the clot particles run and the gun rolls.
    if (!Recoiling) return;
    iParticleEmitterEmit(ClotEmitter, 10, 1);
    RecoilStep();
}

void TGun::RecoilStep() {
    const long double now = iSystemTimer();
    // One step per 0.05 s at most, so the roll keeps the same pace at any frame rate.
    if (now - LastRecoilStep <= 0.05L) return;
    LastRecoilStep = now;
    double shift = 0;
    if (!RecoilReturning) {
        // Back by 0.1 a step from -12.2 until -12.6 is reached, then forward by 0.1 until rest;
        // the step that turns round moves nothing.
        if (X <= -12.6) {
            RecoilReturning = true;
        } else {
            shift = -0.1;
        }
    } else if (X >= RestX) {
        RecoilReturning = false;
        Recoiling = false;
    } else {
        shift = 0.1;
    }
    X += shift;
    iSpriteLocationSet(Sprite, V2(X, Y));
    for (int wheel : WheelSprites) {
        if (shift != 0) {
            TVec2 at = iSpriteLocation(wheel);
            iSpriteLocationSet(wheel, V2(at.x + shift, at.y));
        }
        // The wheels' angle follows the displacement: at X = -12.6 it is -8 * pi * -0.4, about 10.
        iSpriteOrientationSet(wheel, static_cast<float>(-8 * 4 * QuarterPi * (X - RestX)));
    }
}
