// A headless run is repeatable bit for bit: same seed, same frames, same transforms.

#include <cstdint>
#include <cstring>

#include "engine/core/Random.h"
#include "engine/core/TypeInfo.h"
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

std::uint64_t hashTransforms(engine::World& world) {
    std::uint64_t hash = 1469598103934665603ull;
    auto mix = [&](float value) {
        std::uint32_t bits;
        std::memcpy(&bits, &value, sizeof bits);
        for (int i = 0; i < 4; ++i)
            hash = (hash ^ ((bits >> (8 * i)) & 0xFF)) * 1099511628211ull;
    };
    for (Wanderer* w : world.findObjectsOfType<Wanderer>()) {
        const glm::vec3 p = w->transform().position();
        const glm::quat q = w->transform().rotation();
        for (float v : {p.x, p.y, p.z, q.x, q.y, q.z, q.w})
            mix(v);
    }
    return hash;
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

}  // namespace
