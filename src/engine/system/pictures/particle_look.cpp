// The particle curves, tuned by eye on the gun's sparks and puffs and on the hatching dust.
#include "engine/system/pictures/particle_look.h"

#include <algorithm>

namespace {
constexpr float FadeIn = 0.08f;    // of the lifetime
constexpr float BirthSize = 0.6f;  // of the full size
}  // namespace

TParticleLook ParticleLookAt(const TParticleSystem& system, float life) {
    life = std::clamp(life, 0.0f, 1.0f);
    const float fadeOut = 1.0f - life * life;
    const float fadeIn = std::min(1.0f, life / FadeIn);
    const float swell = 1.0f - (1.0f - life) * (1.0f - life);  // fast at first, then settling
    return {system.from.r + (system.to.r - system.from.r) * life,
            system.from.g + (system.to.g - system.from.g) * life,
            system.from.b + (system.to.b - system.from.b) * life, fadeIn * fadeOut,
            BirthSize + (1.0f - BirthSize) * swell};
}
