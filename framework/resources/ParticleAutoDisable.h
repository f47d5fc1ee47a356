#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/render/effects/ParticleEffect.h"

namespace BrumelGameEngine {

// Switches a particle effect's object off once the effect has finished (no particles left,
// its child effects counted), so that a pooled effect clone with automatic return goes back
// to the pool by itself.
class ParticleAutoDisable : public engine::Behaviour {
    ENGINE_TYPE("BrumelGameEngine::ParticleAutoDisable", engine::Behaviour)
public:
    static void describe(engine::TypeInfo<ParticleAutoDisable>& t);

    engine::Ref<engine::ParticleEffect> ps;

    void onCreate() override;
    void onFrame() override;
};

}  // namespace BrumelGameEngine
