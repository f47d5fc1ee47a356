// A headless run is repeatable bit for bit: same seed, same frames, same transforms. Once for
// behaviours alone, once for a small race with physics, triggers, navigation and routines.

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/TypeInfo.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavMeshBuilder.h"
#include "engine/nav/NavMeshSource.h"
#include "engine/physics/Body.h"
#include "engine/physics/ShapeColliders.h"
#include "support/EngineTest.h"

namespace {

class Wanderer : public engine::Behaviour {
    ENGINE_TYPE("Test::Wanderer", engine::Behaviour)
public:
    glm::vec3 velocity{0.0f};
    void onPhysicsStep() override {
        velocity += glm::vec3(engine::Random::range(-1.0f, 1.0f), 0.0f,
                              engine::Random::range(-1.0f, 1.0f)) *
                    engine::Time::deltaTime();
    }
    void onFrame() override {
        transform().translate(velocity * engine::Time::deltaTime(), engine::Space::World);
        transform().rotate({0.0f, engine::Random::range(0, 10) * 1.0f, 0.0f});
    }
};

// FNV-1a over the bits of the values mixed in.
struct Hash {
    std::uint64_t value = 1469598103934665603ull;
    void mix(float v) {
        std::uint32_t bits;
        std::memcpy(&bits, &v, sizeof bits);
        for (int i = 0; i < 4; ++i)
            value = (value ^ ((bits >> (8 * i)) & 0xFF)) * 1099511628211ull;
    }
    void mix(const engine::Transform& t) {
        const glm::vec3 p = t.position();
        const glm::quat q = t.rotation();
        for (float v : {p.x, p.y, p.z, q.x, q.y, q.z, q.w})
            mix(v);
    }
};

std::uint64_t hashTransforms(engine::World& world) {
    Hash hash;
    for (Wanderer* w : world.findObjectsOfType<Wanderer>())
        hash.mix(w->transform());
    return hash.value;
}

// One whole headless run in a fresh world.
std::uint64_t simulate(int frames) {
    engine::tests::TempDir dataDir;
    engine::LogCapture log;
    engine::FrameLoop loop;
    engine::Random::initState(1234);
    for (int i = 0; i < 50; ++i)
        engine::createObject("w" + std::to_string(i)).addComponent<Wanderer>();
    for (int i = 0; i < frames; ++i)
        loop.runFrame(1.0f / 60.0f);
    return hashTransforms(loop.world());
}

TEST(Determinism, TheSameSeedAndFramesGiveTheSameTransforms) {
    const std::uint64_t first = simulate(300);
    EXPECT_EQ(simulate(300), first);
    EXPECT_NE(simulate(299), first);
    // Pins the generator, the frame order and the transform maths together.
    EXPECT_EQ(first, 7983444161060708051ull) << "hash " << first;
}

// ---- a small race ----

// The race's referee: counts pickups and the order in which runners cross the finish.
class Referee : public engine::Behaviour {
    ENGINE_TYPE("Test::RaceReferee", engine::Behaviour)
public:
    int pickups = 0;
    std::vector<std::string> arrivals;
};

// A coin: the first runner through it takes it.
class Coin : public engine::Behaviour {
    ENGINE_TYPE("Test::RaceCoin", engine::Behaviour)
public:
    engine::Ref<Referee> referee;
    void onTriggerEntered(engine::Collider&) override {
        if (!sceneObject().isDestroyRequested() && referee) {
            ++referee->pickups;
            engine::destroy(sceneObject());
        }
    }
};

// Runners only: crates pushed across do not count.
class FinishLine : public engine::Behaviour {
    ENGINE_TYPE("Test::RaceFinishLine", engine::Behaviour)
public:
    engine::Ref<Referee> referee;
    void onTriggerEntered(engine::Collider& other) override {
        const engine::SceneObject& runner = other.sceneObject();
        if (referee && !runner.name().starts_with("Crate"))
            referee->arrivals.push_back(runner.name());
    }
};

// The player's runner: pushed forward every physics step, weaving at random about its lane.
class Pushed : public engine::Behaviour {
    ENGINE_TYPE("Test::RacePushed", engine::Behaviour)
public:
    float lane = 3.5f;
    void onPhysicsStep() override {
        const float drift = transform().position().x - lane;
        getComponent<engine::Body>()->addForce(
            {engine::Random::range(-4.0f, 4.0f) - 3.0f * drift, 0.0f, 9.0f});
    }
};

// Starts the CPU runners after a countdown, then speeds the second one up.
engine::Routine startTheRace(engine::Ref<engine::NavAgent> first,
                             engine::Ref<engine::NavAgent> second) {
    co_await engine::seconds(0.5f);
    for (const auto& agent : {first, second}) {
        if (agent)
            agent->setDestination({agent->transform().position().x, 0.0f, 26.0f});
    }
    co_await engine::seconds(1.5f);
    if (second)
        second->setSpeed(5.0f);
    for (int i = 0; i < 30; ++i)
        co_await engine::nextFrame();
    if (first)
        first->setDestination({0.0f, 0.0f, 26.0f});
}

class Starter : public engine::Behaviour {
    ENGINE_TYPE("Test::RaceStarter", engine::Behaviour)
public:
    engine::Ref<engine::NavAgent> first;
    engine::Ref<engine::NavAgent> second;
    void onFirstFrame() override { startRoutine(startTheRace(first, second)); }
};

engine::SceneObject& solid(const std::string& name, glm::vec3 at, glm::vec3 size) {
    engine::SceneObject& o = engine::createObject(name);
    o.transform().setPosition(at);
    o.addComponent<engine::BoxCollider>().setSize(size);
    return o;
}

engine::NavAgent& cpuRunner(const std::string& name, float x) {
    engine::SceneObject& o = engine::createObject(name);
    o.transform().setPosition({x, 0.0f, 0.0f});
    o.addComponent<engine::Body>().setKinematic(true);
    o.addComponent<engine::CapsuleCollider>();
    return o.addComponent<engine::NavAgent>();
}

struct RaceResult {
    std::uint64_t hash = 0;
    int pickups = 0;
    std::vector<std::string> arrivals;
};

// A 10 x 36 track with a wall across it and one at its end, coins, a finish line at z = 22, two CPU
// runners on the navigation mesh, the pushed player and three crates in the first CPU runner's
// lane.
RaceResult race(int frames) {
    engine::tests::TempDir dataDir;
    engine::LogCapture log;
    engine::FrameLoop loop;
    engine::Random::initState(77);
    loop.world().createScene("Race");

    engine::SceneObject& track = solid("Track", {0.0f, -0.5f, 15.0f}, {10.0f, 1.0f, 36.0f});
    auto& walkable = track.addComponent<engine::NavMeshSource>();
    walkable.setSize({10.0f, 1.0f, 36.0f});
    engine::SceneObject& wall = solid("Wall", {0.0f, 1.0f, 10.0f}, {4.0f, 2.0f, 1.0f});
    auto& blocked = wall.addComponent<engine::NavMeshSource>();
    blocked.setRole(engine::NavSourceRole::Obstacle);
    blocked.setSize({4.0f, 2.0f, 1.0f});
    solid("Barrier", {0.0f, 1.0f, 33.5f}, {10.0f, 2.0f, 1.0f});  // the end of the track
    engine::createObject("Navigation").addComponent<engine::NavMeshBuilder>();

    Referee& referee = engine::createObject("Referee").addComponent<Referee>();
    for (int i = 0; i < 9; ++i) {
        engine::SceneObject& coin = engine::createObject("Coin " + std::to_string(i));
        coin.transform().setPosition({-3.0f + 3.0f * (i % 3), 0.5f, 4.0f + 5.0f * (i / 3)});
        auto& volume = coin.addComponent<engine::SphereCollider>();
        volume.setRadius(0.6f);
        volume.setTrigger(true);
        coin.addComponent<Coin>().referee = &referee;
    }
    engine::SceneObject& finish = engine::createObject("Finish");
    finish.transform().setPosition({0.0f, 1.0f, 22.0f});
    auto& line = finish.addComponent<engine::BoxCollider>();
    line.setSize({10.0f, 2.0f, 0.5f});
    line.setTrigger(true);
    finish.addComponent<FinishLine>().referee = &referee;

    Starter& starter = engine::createObject("Starter").addComponent<Starter>();
    starter.first = &cpuRunner("CPU 1", -3.0f);
    starter.second = &cpuRunner("CPU 2", 1.5f);

    engine::SceneObject& player = engine::createObject("Player");
    player.transform().setPosition({3.5f, 0.5f, 0.0f});
    auto& body = player.addComponent<engine::Body>();
    body.setConstraints(engine::BodyConstraints::FreezeRotation);
    body.setDrag(1.0f);
    player.addComponent<engine::SphereCollider>();
    player.addComponent<Pushed>();
    for (int i = 0; i < 3; ++i) {
        engine::SceneObject& crate = engine::createObject("Crate " + std::to_string(i));
        crate.transform().setPosition(
            {engine::Random::range(-4.5f, -2.5f), 2.0f + i, engine::Random::range(3.0f, 18.0f)});
        crate.addComponent<engine::Body>().setMass(2.0f);
        crate.addComponent<engine::BoxCollider>();
    }

    for (int i = 0; i < frames; ++i)
        loop.runFrame(1.0f / 60.0f);

    RaceResult result;
    Hash hash;
    for (engine::Scene* scene : loop.world().loadedScenes()) {
        for (engine::SceneObject* root : scene->rootObjects())
            hash.mix(root->transform());
    }
    hash.mix(static_cast<float>(referee.pickups));
    for (const std::string& name : referee.arrivals)
        hash.mix(static_cast<float>(name.back()));
    result.hash = hash.value;
    result.pickups = referee.pickups;
    result.arrivals = referee.arrivals;
    EXPECT_TRUE(log.errors().empty()) << log.errors().front();
    return result;
}

TEST(Determinism, ARaceWithPhysicsTriggersNavigationAndRoutinesRepeatsExactly) {
    const RaceResult first = race(480);
    // The race did happen: coins taken, every runner across the line.
    EXPECT_GT(first.pickups, 0);
    EXPECT_EQ(first.arrivals.size(), 3u);
    const RaceResult again = race(480);
    EXPECT_EQ(again.hash, first.hash);
    EXPECT_EQ(again.arrivals, first.arrivals);
    EXPECT_NE(race(479).hash, first.hash);
    // Pins Bullet's stepping, the contact tracker, Detour's crowd, the routine waits and the
    // frame order together.
    EXPECT_EQ(first.hash, 4295044908751957003ull) << "hash " << first.hash;
}

}  // namespace
