// Shaking a scene object in place: jumps around the recorded place, and ends exactly there.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "framework/utils/SceneObjectShake.h"
#include "support/EngineTest.h"

namespace BrumelGameEngine::tests {
namespace {

using Utility::SceneObjectShake;

class SceneObjectShakeTest : public engine::tests::EngineTest {
protected:
    SceneObjectShakeTest() { world().createScene("Main"); }

    SceneObjectShake& makeShaker(glm::vec3 at) {
        engine::SceneObject& object = engine::createObject("Crate");
        object.transform().setPosition(at);
        return object.addComponent<SceneObjectShake>();
    }
};

TEST_F(SceneObjectShakeTest, JumpsAroundTheRecordedPlaceAndEndsExactlyThere) {
    auto& shaker = makeShaker({3, 4, 5});
    shaker.shakeForce = 0.5f;
    frames(1, 0.25f);  // records the place before its first frame
    EXPECT_EQ(shaker.initialPosition, glm::vec3(3, 4, 5));

    engine::Random::initState(99);
    engine::RandomGenerator reference(99);
    shaker.Shake(0.5f);
    frames(1, 0.25f);  // 0.25 left: still shaking
    const float x = 3 + reference.range(-0.5f, 0.5f);
    const float y = 4 + reference.range(-0.5f, 0.5f);
    EXPECT_TRUE(shaker.isShaken);
    EXPECT_FLOAT_EQ(shaker.wantedXAxis, x);
    EXPECT_FLOAT_EQ(shaker.wantedYAxis, y);
    EXPECT_EQ(shaker.transform().position(), glm::vec3(x, y, 5));

    // Moved meanwhile: the shake still ends at the recorded place, z included.
    shaker.transform().setPosition({x, y, 9});
    frames(1, 0.25f);  // 0 left: the shake is over
    EXPECT_FALSE(shaker.isShaken);
    EXPECT_EQ(shaker.transform().position(), glm::vec3(3, 4, 5));

    frames(2, 0.25f);
    EXPECT_EQ(shaker.transform().position(), glm::vec3(3, 4, 5));
    reference.range(-0.5f, 0.5f);  // the last shaken frame drew too
    reference.range(-0.5f, 0.5f);
    EXPECT_EQ(engine::Random::state(), reference.state()) << "no draw once the shake is over";
}

TEST_F(SceneObjectShakeTest, KeepsTheCurrentZWhileShaking) {
    auto& shaker = makeShaker({0, 0, 0});
    frames(1);
    shaker.transform().setPosition({0, 0, 7});
    shaker.Shake(true, 1.0f);
    frames(3);
    EXPECT_EQ(shaker.transform().position().z, 7.0f);
    EXPECT_LE(std::abs(shaker.transform().position().x), 2.0f);
    EXPECT_LE(std::abs(shaker.transform().position().y), 2.0f);
    EXPECT_NE(shaker.transform().position(), glm::vec3(0, 0, 7));
}

}  // namespace
}  // namespace BrumelGameEngine::tests
