// Navigation costs: building the mesh of a race arena, one crowd update of a race's agents,
// and the heap traffic of a steady crowd update.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "CountingAllocator.h"
#include "EngineBenchmarkMain.h"
#include "engine/app/EngineTypes.h"
#include "engine/app/FrameLoop.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavMeshSource.h"
#include "engine/nav/NavMeshWorld.h"

namespace {

constexpr float kStep = 0.02f;
constexpr int kRaceAgents = 7;

// A 30 x 30 arena (top at y = 0) with crates, walls and a turned block, as a race level has.
class Arena {
public:
    Arena() {
        loop_.world().createScene("Arena");
        addBox(engine::NavSourceRole::Walkable, {0, -0.5f, 0}, {30, 1, 30}, 0);
        struct Block {
            glm::vec3 at;
            glm::vec3 size;
            float yaw;
        };
        const Block blocks[] = {
            {{-8, 1, -8}, {2, 2, 2}, 0}, {{8, 1, -8}, {2, 2, 2}, 0},
            {{-8, 1, 8}, {2, 2, 2}, 0},  {{8, 1, 8}, {2, 2, 2}, 0},
            {{0, 1, 0}, {6, 2, 1}, 45},  {{-4, 1, 5}, {1, 2, 6}, 0},
            {{5, 1, -3}, {4, 2, 1}, 0},  {{-10, 1, 0}, {1, 2, 4}, 20},
            {{11, 1, 2}, {3, 2, 3}, 0},  {{2, 0.25f, 10}, {3, 0.5f, 2}, 0},
        };
        for (const Block& b : blocks)
            addBox(engine::NavSourceRole::Obstacle, b.at, b.size, b.yaw);
    }

    engine::NavMeshWorld& nav() { return engine::NavMeshWorld::forCurrentWorld(); }

    // Agents that pick a new random point of the arena whenever they arrive, as CPU runners
    // wander; their first points are set before timing so each iteration does the same work.
    void addWanderers(int count) {
        for (int i = 0; i < count; ++i) {
            engine::SceneObject& o = engine::createObject("Runner " + std::to_string(i));
            o.transform().setPosition({-12.0f + 4.0f * static_cast<float>(i), 0, -12.0f});
            agents_.push_back(&o.addComponent<engine::NavAgent>());
            agents_.back()->setStoppingDistance(0.5f);
        }
    }

    void step() {
        for (engine::NavAgent* a : agents_) {
            if (a->remainingDistance() > a->stoppingDistance())
                continue;
            // Points inside obstacles are refused: draw again, as the runners do.
            while (!a->setDestination(
                {random_.range(-13.0f, 13.0f), 0.0f, random_.range(-13.0f, 13.0f)})) {
            }
        }
        nav().physicsStep(kStep);
    }

private:
    void addBox(engine::NavSourceRole role, glm::vec3 at, glm::vec3 size, float yaw) {
        engine::SceneObject& o = engine::createObject("Box");
        o.transform().setPosition(at);
        o.transform().setEulerAngles({0, yaw, 0});
        auto& source = o.addComponent<engine::NavMeshSource>();
        source.setRole(role);
        source.setSize(size);
    }

    engine::FrameLoop loop_;
    std::vector<engine::NavAgent*> agents_;
    engine::RandomGenerator random_{2024};
};

void BM_NavMeshBuildArena30x30(benchmark::State& state) {
    Arena arena;
    for (auto _ : state) {
        const bool built = arena.nav().rebuild();
        benchmark::DoNotOptimize(built);
    }
    state.counters["polygons"] = arena.nav().polygonCount();
    if (!arena.nav().hasMesh())
        state.SkipWithError(arena.nav().lastError().c_str());
}
BENCHMARK(BM_NavMeshBuildArena30x30)->Unit(benchmark::kMillisecond);

void BM_CrowdUpdate7Agents(benchmark::State& state) {
    Arena arena;
    if (!arena.nav().rebuild()) {
        state.SkipWithError(arena.nav().lastError().c_str());
        return;
    }
    arena.addWanderers(kRaceAgents);
    // Every agent has found a path, walked and re-planned: buffers are at their steady size.
    for (int i = 0; i < 500; ++i)
        arena.step();
    std::uint64_t allocations = 0;
    {
        const bench::AllocationCounter counter;
        for (auto _ : state)
            arena.step();
        allocations = counter.count();
    }
    state.counters["allocs_per_update"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_CrowdUpdate7Agents)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    return bench::runWithEngineTypes(argc, argv);
}
