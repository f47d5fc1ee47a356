// Effects: the cost of a frame full of playing particle effects and moving trails, and the heap
// allocations they make once they play steadily (none expected).

#include <benchmark/benchmark.h>

#include <cmath>
#include <string>

#include "CountingAllocator.h"
#include "SteadyFrames.h"
#include "engine/app/EngineTypes.h"
#include "engine/app/FrameLoop.h"
#include "engine/core/Behaviour.h"
#include "engine/core/World.h"
#include "engine/render/effects/ParticleEffect.h"
#include "engine/render/effects/TrailRenderer.h"

namespace {

constexpr float kFrameDelta = 1.0f / 60.0f;

// Circles its object so a trail on it keeps laying points.
class Circler : public engine::Behaviour {
    ENGINE_TYPE("Bench::EffectsCircler", engine::Behaviour)
public:
    void onFrame() override {
        angle_ += 4.0f * kFrameDelta;
        transform().setPosition({std::cos(angle_) * 3.0f, 0.0f, std::sin(angle_) * 3.0f});
    }

private:
    float angle_ = 0.0f;
};

// `effects` looping effects of about 150 live particles each (rate 100/s, bursts every
// second, lifetimes of 1 to 2 s, gravity), half in world space; as many circling trails.
void BM_FrameWithParticleEffectsAndTrails(benchmark::State& state) {
    engine::FrameLoop loop;
    engine::registerEngineTypes();
    loop.world().createScene("Bench");
    const auto count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) {
        engine::SceneObject& o = engine::createObject("Effect " + std::to_string(i));
        o.addComponent<Circler>();
        auto& effect = o.addComponent<engine::ParticleEffect>();
        effect.duration = 1.0f;
        effect.rateOverTime = 100.0f;
        effect.bursts = {{0.0f, 20, 1, 0.01f}};
        effect.startLifetime = {1.0f, 2.0f};
        effect.gravityModifier = 0.5f;
        effect.maxParticles = 300;
        effect.simulationSpace =
            i % 2 == 0 ? engine::ParticleSpace::World : engine::ParticleSpace::Local;
        effect.stop(true, engine::ParticleStopBehavior::StopEmittingAndClear);
        effect.play();
        auto& trail = o.addComponent<engine::TrailRenderer>();
        trail.time = 0.5f;
    }
    bench::runSteadyFramesCountingAllocations(state, loop, 180, kFrameDelta);
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_FrameWithParticleEffectsAndTrails)->Arg(10)->Arg(100)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
