// The engine operations as the game calls them: each forwards to the table given to LibInit.
#pragma once

#include "engine/engine_api.h"

// Every operation gets an inline function of the same name that calls through the stored table.
// Calling one before LibInit dereferences a null table, so LibInit must come first.
#define COOPWARD_ENGINE_FORWARD(ret, name, params, args) \
    inline ret name params { return EngineTable()->name args; }
COOPWARD_ENGINE_OPERATIONS(COOPWARD_ENGINE_FORWARD)
#undef COOPWARD_ENGINE_FORWARD

// Vectors from the game's double and extended values.
inline TVec2 V2(long double x, long double y) { return TVec2{static_cast<float>(x), static_cast<float>(y)}; }
// Each coordinate is narrowed to float, so long double values lose precision here.
inline TVec3 V3(long double x, long double y, long double z) {
    return TVec3{static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)};
}

// By-value forms of the operations that take vectors by reference.
inline void iCameraLocationSet(int camera, TVec3 location) { iCameraLocationSet(camera, &location); }
inline void iSpriteScaleSet(int sprite, TVec2 scale) { iSpriteScaleSet(sprite, &scale); }
inline void iSpriteLocationSet(int sprite, TVec2 location) { iSpriteLocationSet(sprite, &location); }
inline TVec2 iSpriteLocation(int sprite) {
    // The location starts at (0, 0), so an operation that writes nothing returns the origin.
    TVec2 location{0, 0};
    iSpriteLocation(sprite, &location);
    return location;
}
// Both vectors are passed by address, in the table's parameter order.
inline void iPrint(const char* text, TVec2 location, TVec2 scale, float spacing, int font) {
    iPrint(text, &location, &scale, spacing, font);
}
inline void iPrintCentered(const char* text, TVec2 location, TVec2 scale, float spacing, int font, int mode) {
    iPrintCentered(text, &location, &scale, spacing, font, mode);
}
inline void iMouseReset(TVec2 fraction) { iMouseReset(&fraction); }
inline void iParticleGravitySet(int particles, TVec3 gravity) { iParticleGravitySet(particles, &gravity); }
// The two colours are passed as separate addresses in from, to order.
inline void iParticleColorSet(int particles, TVec3 from, TVec3 to) {
    iParticleColorSet(particles, &from, &to);
}
inline void iParticleEmitterLocationSet(int emitter, TVec3 location) {
    iParticleEmitterLocationSet(emitter, &location);
}
inline void iParticleEmitterDirectionSet(int emitter, TVec3 from, TVec3 to) {
    iParticleEmitterDirectionSet(emitter, &from, &to);
}
inline void iParticleEmitterScaleSet(int emitter, TVec2 from, TVec2 to) {
    iParticleEmitterScaleSet(emitter, &from, &to);
}
