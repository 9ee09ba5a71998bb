// Particle systems: a pool of particles with one look (picture, colours, lifetime), fed by
// emitters. Particles live in world units and do not follow their emitter once spawned.
#pragma once

#include <memory>
#include <random>
#include <vector>

#include "engine/system/basics/field.h"
#include "engine/system/basics/handle_table.h"
#include "engine/system/pictures/texture_cache.h"

// A particle's size in world units for an emitter's scale: 0.9 * scale^0.7. Taken as world
// units unchanged, the game's scales would make its sparks (0.5) 12 pixels across and its
// smoke puffs (6 x 3) 150 x 75, larger than the gun; no single factor suits both. The curve
// gives sparks of 14 pixels, puffs of 80 x 49 and hatching dust (2 x 1) of 37 x 22.
float ParticleWorldSize(float scale);

struct TParticle {
    float x = 0, y = 0;    // world units
    float vx = 0, vy = 0;  // world units per second
    float width = 0, height = 0;
    float degrees = 0, spin = 0;  // a random turn, so that a cloud of one picture looks irregular
    float age = 0;
    bool alive = false;
};

struct TColor3 {
    float r = 1, g = 1, b = 1;
};

struct TParticleSystem {
    std::shared_ptr<TPicture> picture;
    std::vector<TParticle> pool;
    size_t oldest = 0;  // the next slot to (re)use
    int renderMode = 0;
    float gravityX = 0, gravityY = 0;  // world units per second squared
    float airResistance = -1;          // fraction of the velocity lost per second; -1: none
    TColor3 from, to;
    float lifetime = 1;
    bool shown = false;
    // Spawning is paced to pool size / lifetime per second: what that allows accumulates here.
    double allowance = 0;
    double lastEmitTime = -1;
};

struct TEmitter {
    int system = 0;
    float x = 0, y = 0;                                              // world units
    float fromVx = 0, fromVy = 0, toVx = 0, toVy = 0;                // world units per second
    float fromWidth = 1, fromHeight = 1, toWidth = 1, toHeight = 1;  // world units
};

class TParticleWorld {
public:
    int CreateSystem(std::shared_ptr<TPicture> picture, int count);
    TParticleSystem* FindSystem(int system) { return systems.Find(system); }
    void DestroySystem(int system);  // and its emitters

    int CreateEmitter(int system);
    TEmitter* FindEmitter(int emitter) { return emitters.Find(emitter); }
    void DestroyEmitter(int emitter) { emitters.Remove(emitter); }

    // Spawns up to count particles at the emitter, reusing the oldest slots; fewer when the pool
    // would turn over faster than once per lifetime. now: seconds of the engine clock.
    void Emit(int emitter, int count, double now);

    // Moves and ages every particle by seconds.
    void Step(float seconds);

    void Clear();
    const THandleTable<TParticleSystem>& Systems() const { return systems; }

private:
    float Random(float from, float to);

    THandleTable<TParticleSystem> systems;
    THandleTable<TEmitter> emitters;
    std::minstd_rand random{20240917};
};
