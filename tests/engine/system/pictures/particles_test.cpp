// Particle pools: paced spawning that turns the pool over once per lifetime, reuse of the
// oldest particles, and motion within the emitter's velocity range.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/system/pictures/particles.h"

namespace {

// Counts live particles by adding each particle's alive flag, which counts as 0 or 1.
int Alive(const TParticleSystem& system) {
    int alive = 0;
    for (const TParticle& particle : system.pool) alive += particle.alive;
    return alive;
}

// One system with one emitter at (-13, -7), with velocities spread over plus or minus 3.2 by plus
// or minus 2.4 and a fixed size of 0.5. It is built with no picture.
struct TGun {
    TParticleWorld world;
    int system = 0, emitter = 0;

    TGun(int pool, float lifetime) {
        system = world.CreateSystem(nullptr, pool);
        world.FindSystem(system)->lifetime = lifetime;
        emitter = world.CreateEmitter(system);
        TEmitter& e = *world.FindEmitter(emitter);
        e.x = -13;
        e.y = -7;
        e.fromVx = -3.2f, e.fromVy = -2.4f, e.toVx = 3.2f, e.toVy = 2.4f;
        e.fromWidth = e.toWidth = 0.5f;
        e.fromHeight = e.toHeight = 0.5f;
    }
};

TEST(Particles, AFreshPoolFillsAtOnceThenTurnsOverOncePerLifetime) {
    // The gun's sparks: pool 10, lifetime 0.5, 20 asked for in every frame at 60 Hz.
    TGun gun(10, 0.5f);
    const double frame = 1.0 / 60;
    int spawnedAfterFirst = 0;
    // The first emit into an empty pool fills all 10 slots at once, even though 20 were asked for.
    gun.world.Emit(gun.emitter, 20, 100.0);
    EXPECT_EQ(Alive(*gun.world.FindSystem(gun.system)), 10);
    for (int i = 1; i <= 120; ++i) {  // two seconds
        // oldest is the slot to reuse next, so its advance modulo the pool size counts one frame's
        // spawns. For example, a move from 8 to 1 is (1 + 10 - 8) % 10 = 3.
        const size_t before = gun.world.FindSystem(gun.system)->oldest;
        gun.world.Step(static_cast<float>(frame));
        gun.world.Emit(gun.emitter, 20, 100.0 + i * frame);
        const size_t after = gun.world.FindSystem(gun.system)->oldest;
        spawnedAfterFirst += static_cast<int>((after + 10 - before) % 10);
    }
    // 10 per half second: 40 in two seconds, give or take the one in progress.
    EXPECT_NEAR(spawnedAfterFirst, 40, 1);
    // Pacing keeps the pool nearly full: at least 9 of 10 particles are alive at the end.
    EXPECT_GE(Alive(*gun.world.FindSystem(gun.system)), 9) << "the pool stays about full";
}

TEST(Particles, EachParticleLivesItsLifetimeAndMovesWithinTheEmittersRange) {
    TGun gun(10, 0.5f);
    gun.world.Emit(gun.emitter, 5, 0.0);
    const TParticleSystem& system = *gun.world.FindSystem(gun.system);
    EXPECT_EQ(Alive(system), 5);
    // 29 frames is just under the 0.5 s lifetime, so all five still live. Each has moved at most
    // its speed times 0.5 s, which is 3.2 * 0.5 = 1.6 across.
    for (int i = 0; i < 29; ++i) gun.world.Step(1.0f / 60);  // 0.483 s
    EXPECT_EQ(Alive(system), 5);
    for (const TParticle& particle : system.pool) {
        if (!particle.alive) continue;
        EXPECT_LE(std::fabs(particle.x + 13), 3.2f * 0.5f);
        EXPECT_LE(std::fabs(particle.y + 7), 2.4f * 0.5f);
        EXPECT_FLOAT_EQ(particle.width, ParticleWorldSize(0.5f));
    }
    // 0.02 s more brings the age to about 0.503 s, past the lifetime, so every particle dies.
    gun.world.Step(0.02f);
    EXPECT_EQ(Alive(system), 0);
}

TEST(Particles, AFullPoolReusesItsOldestParticles) {
    TGun gun(3, 10.0f);
    gun.world.Emit(gun.emitter, 3, 0.0);
    gun.world.Step(1.0f);
    // A pool of 3 with a 10 s lifetime paces one new particle per 10 / 3 ≈ 3.33 s. At t = 1 that
    // time has not come, so oldest stays 0.
    gun.world.Emit(gun.emitter, 1, 1.0);  // 10 s lifetime, pool 3: one allowed after 3.3 s
    EXPECT_EQ(gun.world.FindSystem(gun.system)->oldest, 0u) << "paced: nothing yet";
    // At t = 4 one spawn is allowed. It takes slot 0, and oldest moves to 1. Slot 1 keeps the age
    // of 1.0 it gained in the Step.
    gun.world.Emit(gun.emitter, 1, 4.0);
    const TParticleSystem& system = *gun.world.FindSystem(gun.system);
    EXPECT_EQ(system.oldest, 1u);
    EXPECT_FLOAT_EQ(system.pool[0].age, 0) << "the first slot was the oldest and is new again";
    EXPECT_FLOAT_EQ(system.pool[1].age, 1.0f);
}

TEST(Particles, GravityAndAirResistanceActOnTheVelocity) {
    TGun gun(1, 10.0f);
    TParticleSystem& system = *gun.world.FindSystem(gun.system);
    system.gravityY = -10;
    system.airResistance = 0.5f;
    TEmitter& emitter = *gun.world.FindEmitter(gun.emitter);
    emitter.fromVx = emitter.toVx = 4;
    emitter.fromVy = emitter.toVy = 0;
    gun.world.Emit(gun.emitter, 1, 0.0);
    gun.world.Step(0.1f);
    // Over 0.1 s, air resistance 0.5 scales the velocity by 1 - 0.5 * 0.1 = 0.95. Gravity first
    // adds -10 * 0.1 = -1 to vy, which then scales to -0.95.
    EXPECT_NEAR(system.pool[0].vx, 4 * 0.95f, 1e-5);
    EXPECT_NEAR(system.pool[0].vy, -10 * 0.1f * 0.95f, 1e-5);
}

TEST(Particles, DestroyingASystemTakesItsEmittersAndUnknownHandlesAreHarmless) {
    TGun gun(4, 1.0f);
    // Destroying a system also removes its emitter. The calls after it use stale or unknown
    // handles (999) and only have to return without harm.
    gun.world.DestroySystem(gun.system);
    EXPECT_FALSE(gun.world.FindSystem(gun.system));
    EXPECT_FALSE(gun.world.FindEmitter(gun.emitter));
    gun.world.Emit(gun.emitter, 5, 0.0);
    gun.world.Emit(999, 5, 0.0);
    gun.world.DestroySystem(999);
    gun.world.Step(0.1f);
}

}  // namespace
