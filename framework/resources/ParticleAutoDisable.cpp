/*
 * Finds the particle effect on its own object at creation, then polls it each frame and
 * deactivates the object once the effect is no longer alive.
 */
#include "framework/resources/ParticleAutoDisable.h"

#include "engine/core/SceneObject.h"
#include "engine/core/TypeInfo.h"

namespace BrumelGameEngine {

void ParticleAutoDisable::describe(engine::TypeInfo<ParticleAutoDisable>& t) {
    t.field("ps", &ParticleAutoDisable::ps, engine::Usage::Runtime);
}

void ParticleAutoDisable::onCreate() {
    ps = sceneObject().getComponent<engine::ParticleEffect>();
}

void ParticleAutoDisable::onFrame() {
    // Without an effect the object stays active.
    if (const engine::ParticleEffect* effect = ps.get(); effect && !effect->isAlive(true))
        sceneObject().setActive(false);
}

}  // namespace BrumelGameEngine
