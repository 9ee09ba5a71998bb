// How a particle looks at a point of its life: colour from the system's first colour to its
// second, a quick fade-in and a fade-out, and a swell as it spreads (puffs and dust billow).
#pragma once

#include "engine/system/pictures/particles.h"

struct TParticleLook {
    float r, g, b, a;  // 0..1
    float grow;        // factor on the particle's size
};

// life: age / lifetime, 0..1.
TParticleLook ParticleLookAt(const TParticleSystem& system, float life);
