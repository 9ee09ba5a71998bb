// Chicks: the run up the field and the dust where the egg was.
#include "gameplay/chick.h"

#include <string>

#include "engine/engine.h"
#include "gameplay/random.h"
#include "state/picture_sprite.h"
#include "state/program_state.h"

namespace {
// Dust colour by egg colour code 1..9.
const float DustColors[10][3] = {{1, 1, 1}, {1, 0, 0}, {0, 1, 0}, {0, 0.6f, 0.8f}, {0, 0, 1},
                                 {1, 1, 0}, {1, 0, 0}, {1, 0, 1}, {1, 1, 0.5f},    {1, 1, 1}};
}  // namespace

// Grid units are tenths of world units and grid y grows downward, so y is subtracted from the
// origin. With gridX 20 and originX -10.1, X is 2 - 10.1 + 0.8 = -7.3, and the emitter x is 5 *
// -7.3 / 16 = -2.28125. A colour code above 9 takes row 0 of the dust table.
void PlaceChickAtEgg(TSUKA& chick, int32_t gridX, int32_t gridY, uint8_t color, long double originX,
                     long double originY) {
    chick.X = gridX / 10.0L + originX + 0.8L;
    chick.Y = originY - gridY / 10.0L + 0.8L;
    chick.EmitterPosition[0] = static_cast<float>(5 * chick.X / 16);
    chick.EmitterPosition[1] = static_cast<float>(5 * chick.Y / 12);
    chick.EmitterPosition[2] = 0;
    const float* dust = DustColors[color <= 9 ? color : 0];
    for (int i = 0; i < 3; i++) chick.DustColor[i] = dust[i];
}

// Only handles that were created are released; texture slot 0 is never used.
TSUKA::~TSUKA() {
    if (Sprite) iSpriteDestroy(Sprite);
    if (DustEmitter) iParticleEmitterDestroy(DustEmitter);
    if (DustParticles) iParticleDestroy(DustParticles);
    for (int i = 1; i <= 2; i++) {
        if (Textures[i]) iTextureDestroy(Textures[i]);
    }
}

// Reads X, Y, DustColor and EmitterPosition, so PlaceChickAtEgg must run first. LastFrameTime
// starts at 0, so the first Update takes a step at once.
void TSUKA::Load() {
    Sprite = iSpriteCreate(SpriteMesh, Camera);
    for (int i = 1; i <= 2; i++)
        Textures[i] = iTextureCreate(("data\\chick" + std::to_string(i) + ".png").c_str());
    iSpriteTextureSwap(Sprite, Textures[1]);
    iSpriteLocationSet(Sprite, V2(X, Y));
    iSpriteShow(Sprite);
    FrameInterval = 0.05L;
    LastFrameTime = 0;
    Frame = 1;
    BirthTime = iSystemTimer();

    DustParticles = iParticleCreate("data\\particle_dust.dds", 10);
    iParticleRenderModeSet(DustParticles, 0);
    iParticleGravitySet(DustParticles, V3(0, 0, 0));
    iParticleAirResistanceSet(DustParticles, -1);
    // Particles fade from the egg's dust colour to white.
    iParticleColorSet(DustParticles, V3(DustColor[0], DustColor[1], DustColor[2]), V3(1, 1, 1));
    iParticleLifeTimeSet(DustParticles, 0.5f);
    DustEmitter = iParticleEmitterCreate(DustParticles);
    iParticleEmitterLocationSet(DustEmitter, V3(EmitterPosition[0], EmitterPosition[1], EmitterPosition[2]));
    iParticleEmitterDirectionSet(DustEmitter, V3(-1, -1, -1), V3(1, 1, 1));
    iParticleEmitterScaleSet(DustEmitter, V2(2, 1), V2(2, 1));
    iParticleShow(DustParticles);

    // Random(2) picks the side: 0 drifts right. Random(3) + 1 sets the size of each sideways step.
    const int side = Random(2);
    const int step = Random(3) + 1;
    DriftX = side == 0 ? step / 10.0L : -step / 10.0L;
}

// Each step comes after more than 0.05 s and alternates pictures 1 and 2. Each step lifts the
// chick 0.2, about 4 world units a second at that rate.
void TSUKA::Update() {
    const long double now = iSystemTimer();
    if (now - LastFrameTime > FrameInterval) {
        LastFrameTime = now;
        Frame = Frame == 1 ? 2 : 1;
        Y += 0.2L;
        X += DriftX;
        iSpriteTextureSwap(Sprite, Textures[Frame]);
        iSpriteLocationSet(Sprite, V2(X, Y));
    }
    // Dust is emitted only during the first second after Load.
    if (now - BirthTime < 1) iParticleEmitterEmit(DustEmitter, 10, 1);
}
