// Exported operations: particle systems and emitters. The game places emitters and gives
// velocities and gravity in the old 3-D scene's units; they become world units here.
#include "engine/system/exports/clock.h"
#include "engine/system/exports/engine_state.h"
#include "engine/system/exports/exports.h"

namespace {
// Lifetimes at or below this are raised to it, so a particle never has a zero or negative life.
constexpr float ShortestLifetime = 0.01f;
}

int iParticleCreate(const char* texture, int count) {
    TEngineState& engine = Engine();
    // A null texture name becomes the empty name; the texture comes from the shared cache.
    return engine.particles.CreateSystem(engine.textures.Load(texture ? texture : ""), count);
}

void iParticleRenderModeSet(int particles, int mode) {
    if (TParticleSystem* system = Engine().particles.FindSystem(particles)) system->renderMode = mode;
}

void iParticleGravitySet(int particles, const TVec3* gravity) {
    TParticleSystem* system = Engine().particles.FindSystem(particles);
    if (!system || !gravity) return;
    // Only x and y are converted to world units; z is dropped, since the field is flat.
    const TPoint world = WorldFromScene(gravity->x, gravity->y);
    system->gravityX = world.x;
    system->gravityY = world.y;
}

void iParticleAirResistanceSet(int particles, float resistance) {
    if (TParticleSystem* system = Engine().particles.FindSystem(particles))
        system->airResistance = resistance;
}

void iParticleColorSet(int particles, const TVec3* from, const TVec3* to) {
    TParticleSystem* system = Engine().particles.FindSystem(particles);
    if (!system || !from || !to) return;
    // The colour ends are copied component by component, x, y and z in order.
    system->from = {from->x, from->y, from->z};
    system->to = {to->x, to->y, to->z};
}

void iParticleLifeTimeSet(int particles, float seconds) {
    TParticleSystem* system = Engine().particles.FindSystem(particles);
    // E.g. 0 or -1 seconds becomes 0.01, while 0.5 stays 0.5.
    if (system) system->lifetime = seconds > ShortestLifetime ? seconds : ShortestLifetime;
}

void iParticleShow(int particles) {
    if (TParticleSystem* system = Engine().particles.FindSystem(particles)) system->shown = true;
}

int iParticleEmitterCreate(int particles) {
    TEngineState& engine = Engine();
    // An emitter is made only for an existing system; otherwise 0.
    return engine.particles.FindSystem(particles) ? engine.particles.CreateEmitter(particles) : 0;
}

void iParticleEmitterLocationSet(int emitter, const TVec3* location) {
    TEmitter* found = Engine().particles.FindEmitter(emitter);
    if (!found || !location) return;
    const TPoint world = WorldFromScene(location->x, location->y);
    found->x = world.x;
    found->y = world.y;
}

void iParticleEmitterDirectionSet(int emitter, const TVec3* from, const TVec3* to) {
    TEmitter* found = Engine().particles.FindEmitter(emitter);
    if (!found || !from || !to) return;
    // Both ends of the velocity range are converted from scene units like gravity, each dropping
    // z.
    const TPoint worldFrom = WorldFromScene(from->x, from->y), worldTo = WorldFromScene(to->x, to->y);
    found->fromVx = worldFrom.x;
    found->fromVy = worldFrom.y;
    found->toVx = worldTo.x;
    found->toVy = worldTo.y;
}

void iParticleEmitterScaleSet(int emitter, const TVec2* from, const TVec2* to) {
    TEmitter* found = Engine().particles.FindEmitter(emitter);
    if (!found || !from || !to) return;
    // Sizes are stored as given, without the scene-to-world conversion used for places and
    // velocities.
    found->fromWidth = from->x;
    found->fromHeight = from->y;
    found->toWidth = to->x;
    found->toHeight = to->y;
}

void iParticleEmitterEmit(int emitter, int count, int) {
    // Particles are stamped with ClockSeconds, so under the scripted clock they are born at the
    // frozen frame time; the third argument is ignored.
    Engine().particles.Emit(emitter, count, ClockSeconds());
}

void iParticleEmitterDestroy(int emitter) { Engine().particles.DestroyEmitter(emitter); }

void iParticleDestroy(int particles) { Engine().particles.DestroySystem(particles); }
