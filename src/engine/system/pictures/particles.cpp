// Spawning, pacing and moving particles.
#include "engine/system/pictures/particles.h"

#include <algorithm>
#include <cmath>

namespace {
// CreateSystem clamps the requested count into 1..LargestPool, so a zero or negative count still
// gets a pool of one slot.
constexpr int LargestPool = 10000;
constexpr float LargestSpin = 90;      // degrees per second, for round particles
constexpr float LargestFlatTurn = 12;  // degrees either way, for flat ones (puffs, dust)
constexpr float LargestFlatSpin = 20;  // degrees per second, for flat ones
constexpr float RoundAspect = 0.9f;    // height / width (or the other way) counted as round
}  // namespace

// A non-positive scale gives 0. For example, a scale of 6 gives 0.9 * 6^0.7, about 3.15.
float ParticleWorldSize(float scale) { return scale > 0 ? 0.9f * std::pow(scale, 0.7f) : 0.0f; }

int TParticleWorld::CreateSystem(std::shared_ptr<TPicture> picture, int count) {
    TParticleSystem system;
    system.picture = std::move(picture);
    system.pool.resize(static_cast<size_t>(std::clamp(count, 1, LargestPool)));
    return systems.Add(std::move(system));
}

// The matching emitter handles are gathered first and removed after the loop, so the emitter table
// is not changed while it is being walked.
void TParticleWorld::DestroySystem(int system) {
    std::vector<int> owned;
    for (const auto& [handle, emitter] : emitters) {
        if (emitter.system == system) owned.push_back(handle);
    }
    for (int handle : owned) emitters.Remove(handle);
    systems.Remove(system);
}

// The system handle is not checked here; Emit spawns nothing while the emitter names no live
// system.
int TParticleWorld::CreateEmitter(int system) {
    TEmitter emitter;
    emitter.system = system;
    return emitters.Add(emitter);
}

// Gives a value between from and to; the order of the two bounds does not matter.
float TParticleWorld::Random(float from, float to) {
    return from + (to - from) * std::uniform_real_distribution<float>(0.0f, 1.0f)(random);
}

void TParticleWorld::Emit(int emitterHandle, int count, double now) {
    const TEmitter* emitter = emitters.Find(emitterHandle);
    TParticleSystem* system = emitter ? systems.Find(emitter->system) : nullptr;
    if (!system || count <= 0) return;

    const double poolSize = static_cast<double>(system->pool.size());
    // Pacing example: a pool of 100 with a lifetime of 2 refills at 50 per second, so an Emit 0.1
    // s after the last one adds 5, never beyond 100. The lifetime floor of 0.001 keeps the
    // division finite.
    if (system->lastEmitTime < 0) {
        system->allowance = poolSize;  // a fresh system may fill its pool at once
    } else {
        const double perSecond = poolSize / std::max(system->lifetime, 0.001f);
        system->allowance = std::min(poolSize, system->allowance + (now - system->lastEmitTime) * perSecond);
    }
    system->lastEmitTime = now;
    // The allowance is truncated, and its fraction carries over: an allowance of 5.7 with count 10
    // spawns 5 and keeps 0.7.
    const int spawned = std::min(count, static_cast<int>(system->allowance));
    system->allowance -= spawned;

    for (int i = 0; i < spawned; ++i) {
        // The slots are used as a ring, so a particle still alive in the oldest slot is
        // overwritten.
        TParticle& particle = system->pool[system->oldest];
        system->oldest = (system->oldest + 1) % system->pool.size();
        // One draw serves both width and height, so each particle sits at the same point between
        // the emitter's from and to sizes on both axes.
        const float size = Random(0, 1);
        particle.alive = true;
        particle.age = 0;
        particle.x = emitter->x;
        particle.y = emitter->y;
        particle.vx = Random(emitter->fromVx, emitter->toVx);
        particle.vy = Random(emitter->fromVy, emitter->toVy);
        particle.width =
            ParticleWorldSize(emitter->fromWidth + (emitter->toWidth - emitter->fromWidth) * size);
        particle.height =
            ParticleWorldSize(emitter->fromHeight + (emitter->toHeight - emitter->fromHeight) * size);
        // A round particle may face any way; a flat one (a puff, a cloud of dust) stays about
        // level, or it would show as a slanted streak.
        const float aspect =
            std::min(particle.width, particle.height) / std::max(particle.width, particle.height);
        // When both sizes are 0, the division gives NaN, the comparison fails, and the particle
        // counts as flat.
        const bool round = aspect >= RoundAspect;
        particle.degrees = round ? Random(0, 360) : Random(-LargestFlatTurn, LargestFlatTurn);
        particle.spin = round ? Random(-LargestSpin, LargestSpin) : Random(-LargestFlatSpin, LargestFlatSpin);
    }
}

void TParticleWorld::Step(float seconds) {
    if (seconds <= 0) return;
    for (auto& [handle, system] : systems) {
        // keep is the share of velocity left after this step, clamped at 0 so a long step cannot
        // reverse it. For example, a resistance of 0.5 over 0.1 s keeps 0.95.
        const float keep =
            system.airResistance < 0 ? 1.0f : std::max(0.0f, 1.0f - system.airResistance * seconds);
        for (TParticle& particle : system.pool) {
            if (!particle.alive) continue;
            particle.age += seconds;
            // A particle dies once its age reaches the lifetime and is not moved in that step.
            if (particle.age >= system.lifetime) {
                particle.alive = false;
                continue;
            }
            particle.vx = (particle.vx + system.gravityX * seconds) * keep;
            particle.vy = (particle.vy + system.gravityY * seconds) * keep;
            // The position uses the velocity already updated by gravity and resistance in this
            // step.
            particle.x += particle.vx * seconds;
            particle.y += particle.vy * seconds;
            // fmod keeps the angle within one turn while keeping its sign.
            particle.degrees = std::fmod(particle.degrees + particle.spin * seconds, 360.0f);
        }
    }
}

void TParticleWorld::Clear() {
    emitters.Clear();
    systems.Clear();
}
