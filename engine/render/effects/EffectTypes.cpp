/*
 * Makes the particle, line and trail effects known to the engine's type system through one
 * registerType call per class.
 */
#include "engine/render/effects/EffectTypes.h"

#include "engine/core/TypeInfo.h"
#include "engine/render/effects/LineRenderer.h"
#include "engine/render/effects/ParticleEffect.h"
#include "engine/render/effects/TrailRenderer.h"

namespace engine {

void registerEffectTypes() {
    registerType<ParticleEffect>();
    registerType<LineRenderer>();
    registerType<TrailRenderer>();
}

}  // namespace engine
