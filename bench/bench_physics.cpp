// 3D physics costs: one physics step of a race level and of a balance level, and the heap
// allocations of a steady step. Each frame lasts exactly one physics interval, so one timed
// iteration is one step with its hooks, the world step and the delivery of its events.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "CountingAllocator.h"
#include "EngineBenchmarkMain.h"
#include "SteadyFrames.h"
#include "engine/app/EngineTypes.h"
#include "engine/app/FrameLoop.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/Body.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Raycast.h"
#include "engine/physics/ShapeColliders.h"

namespace {

constexpr float kStep = 0.02f;
constexpr int kWarmUpSteps = 300;

// A runner going round a circle by physics moves, as the player's and CPU runners do.
class CircleRunner : public engine::Behaviour {
    ENGINE_TYPE("Bench::CircleRunner", engine::Behaviour)
public:
    glm::vec3 centre{0.0f};
    float radius = 4.0f;
    float angle = 0.0f;
    void onPhysicsStep() override {
        angle += 1.5f * kStep;
        getComponent<engine::Body>()->movePosition(
            centre + glm::vec3(std::cos(angle), 0.0f, std::sin(angle)) * radius);
    }
};

// A bullet flying straight across the arena and coming back in on the other side; it counts
// the trigger events it gets, as the game's bullets look at each one.
class StraightBullet : public engine::Behaviour {
    ENGINE_TYPE("Bench::StraightBullet", engine::Behaviour)
public:
    glm::vec3 direction{1.0f, 0.0f, 0.0f};
    float speed = 12.0f;
    std::uint64_t events = 0;
    void onPhysicsStep() override {
        engine::Body& body = *getComponent<engine::Body>();
        glm::vec3 next = body.position() + direction * (speed * kStep);
        if (std::abs(next.x) > 15.0f)
            next.x = -std::copysign(15.0f, next.x);
        if (std::abs(next.z) > 15.0f)
            next.z = -std::copysign(15.0f, next.z);
        body.movePosition(next);
    }
    void onTriggerEntered(engine::Collider&) override { ++events; }
    void onTriggerStayed(engine::Collider&) override { ++events; }
    void onTriggerLeft(engine::Collider&) override { ++events; }
};

engine::SceneObject& staticBox(const std::string& name, glm::vec3 at, glm::vec3 size) {
    engine::SceneObject& o = engine::createObject(name);
    o.transform().setPosition(at);
    o.addComponent<engine::BoxCollider>().setSize(size);
    return o;
}

void buildRaceLevel(std::vector<StraightBullet*>& bullets) {
    // 30 static boxes: the ground and 29 obstacles on a grid.
    staticBox("Ground", {0.0f, -0.5f, 0.0f}, {32.0f, 1.0f, 32.0f});
    for (int i = 0; i < 29; ++i) {
        const float x = -12.0f + static_cast<float>(i % 6) * 5.0f;
        const float z = -12.0f + static_cast<float>(i / 6) * 6.0f;
        staticBox("Obstacle " + std::to_string(i), {x, 1.0f, z}, {1.0f, 2.0f, 1.0f});
    }
    for (int i = 0; i < 7; ++i) {
        engine::SceneObject& runner = engine::createObject("Runner " + std::to_string(i));
        runner.transform().setPosition({0.0f, 1.0f, 0.0f});
        runner.addComponent<engine::Body>().setKinematic(true);
        runner.addComponent<engine::CapsuleCollider>().setRadius(0.4f);
        auto& driver = runner.addComponent<CircleRunner>();
        driver.centre = {-9.0f + 3.0f * static_cast<float>(i), 1.0f, 0.0f};
        driver.angle = static_cast<float>(i);
    }
    for (int i = 0; i < 100; ++i) {
        engine::SceneObject& bullet = engine::createObject("Bullet " + std::to_string(i));
        const float t = static_cast<float>(i);
        bullet.transform().setPosition({std::fmod(t * 3.7f, 30.0f) - 15.0f,
                                        0.5f + std::fmod(t, 3.0f) * 0.5f,
                                        std::fmod(t * 5.3f, 30.0f) - 15.0f});
        engine::Body& body = bullet.addComponent<engine::Body>();
        body.setKinematic(true);
        body.setUseGravity(false);
        bullet.addComponent<engine::SphereCollider>().setRadius(0.15f);
        bullet.getComponent<engine::SphereCollider>()->setTrigger(true);
        bullet.setLayer(10);  // "Bullet": bullets pass each other
        auto& flight = bullet.addComponent<StraightBullet>();
        const float heading = t * 0.7f;
        flight.direction = {std::cos(heading), 0.0f, std::sin(heading)};
        bullets.push_back(&flight);
    }
}

void BM_RaceLevelPhysicsStep(benchmark::State& state) {
    engine::Time::setFixedDeltaTime(kStep);
    engine::FrameLoop loop;
    loop.world().createScene("Race");
    std::vector<StraightBullet*> bullets;
    buildRaceLevel(bullets);
    bench::runSteadyFramesCountingAllocations(state, loop, kWarmUpSteps, kStep);
    std::uint64_t events = 0;
    for (const StraightBullet* b : bullets)
        events += b->events;
    const auto steps = static_cast<double>(state.iterations() + kWarmUpSteps);
    state.counters["bullet_events_per_step"] = static_cast<double>(events) / steps;
    if (events == 0)
        state.SkipWithError("the bullets never met anything");
}
BENCHMARK(BM_RaceLevelPhysicsStep)->Unit(benchmark::kMicrosecond);

void BM_BalanceLevelPhysicsStep(benchmark::State& state) {
    engine::Time::setFixedDeltaTime(kStep);
    engine::FrameLoop loop;
    loop.world().createScene("Balance");
    staticBox("Floor", {0.0f, -0.5f, 0.0f}, {30.0f, 1.0f, 30.0f});
    engine::SceneObject& plank = staticBox("Plank", {0.0f, 2.0f, 0.0f}, {8.0f, 0.3f, 2.0f});
    engine::Body& plankBody = plank.addComponent<engine::Body>();
    plankBody.setMass(5.0f);
    plankBody.setCanSleep(false);
    auto& hinge = plank.addComponent<engine::HingeJoint>();
    hinge.axis = {0.0f, 0.0f, 1.0f};
    // Columns of 5, 4 and 3 placed so that their weights balance about the hinge.
    struct Column {
        float x;
        int height;
    };
    int made = 0;
    for (const Column column : {Column{-1.2f, 5}, Column{0.0f, 4}, Column{2.0f, 3}}) {
        for (int level = 0; level < column.height; ++level) {
            engine::SceneObject& box = staticBox(
                "Box " + std::to_string(made++),
                {column.x, 2.65f + static_cast<float>(level) * 1.0f, 0.0f}, {0.9f, 1.0f, 0.9f});
            engine::Body& body = box.addComponent<engine::Body>();
            body.setCanSleep(false);
        }
    }
    bench::runSteadyFramesCountingAllocations(state, loop, kWarmUpSteps, kStep);
    const engine::PhysicsWorld* physics = engine::PhysicsWorld::ofCurrentWorld();
    if (!physics || physics->bodyCount() != 13)
        state.SkipWithError("the balance level is not 13 bodies");
}
BENCHMARK(BM_BalanceLevelPhysicsStep)->Unit(benchmark::kMicrosecond);

// Dynamic runners, as the player's is, driven round circles by physics moves through the race
// level's obstacles: each move is swept against the level. Argument 1 stands the level on a
// mesh collider (the built-in plane's triangles) instead of a ground box.
void BM_DynamicRunnersSweptThroughTheRaceLevel(benchmark::State& state) {
    engine::Time::setFixedDeltaTime(kStep);
    engine::FrameLoop loop;
    loop.world().createScene("Race");
    std::vector<StraightBullet*> bullets;
    buildRaceLevel(bullets);
    if (state.range(0) == 1) {
        engine::destroyImmediate(*loop.world().findObject("Ground"));
        engine::SceneObject& ground = engine::createObject("Modelled ground");
        ground.transform().setLocalScale({3.2f, 1.0f, 3.2f});
        ground.setActive(false);  // joins the world with its mesh
        ground.addComponent<engine::MeshCollider>().setMesh(
            engine::AssetLibrary::instance().load<engine::Mesh>("Plane"));
        ground.setActive(true);
    }
    for (int i = 0; i < 7; ++i) {
        engine::SceneObject& runner = *loop.world().findObject("Runner " + std::to_string(i));
        engine::Body& body = *runner.getComponent<engine::Body>();
        body.setKinematic(false);
        body.setConstraints(engine::BodyConstraints::FreezeRotation);
    }
    bench::runSteadyFramesCountingAllocations(state, loop, kWarmUpSteps, kStep);
}
BENCHMARK(BM_DynamicRunnersSweptThroughTheRaceLevel)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// A line of fire across the race level after it has run a while: the broadphase keeps no
// tree for rays, so a ray visits every object's bounds.
void BM_RaycastAcrossTheRaceLevel(benchmark::State& state) {
    engine::Time::setFixedDeltaTime(kStep);
    engine::FrameLoop loop;
    loop.world().createScene("Race");
    std::vector<StraightBullet*> bullets;
    buildRaceLevel(bullets);
    for (int i = 0; i < kWarmUpSteps; ++i)
        loop.runFrame(kStep);
    long hits = 0;
    for (auto _ : state) {
        engine::physics::RaycastHit hit;
        hits += engine::physics::raycast({-20.0f, 0.5f, 0.3f}, {1.0f, 0.0f, 0.0f}, 40.0f,
                                         engine::physics::kAllLayers, hit)
                    ? 1
                    : 0;
        benchmark::DoNotOptimize(hit);
    }
    if (hits == 0)
        state.SkipWithError("the ray never met the level");
}
BENCHMARK(BM_RaycastAcrossTheRaceLevel)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    return bench::runWithEngineTypes(argc, argv);
}
