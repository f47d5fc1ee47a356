// The free camera: input shaping, and the push along the object's own forward and right.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "engine/core/World.h"
#include "engine/input/ScriptedInput.h"
#include "engine/physics/Body.h"
#include "engine/physics/ShapeColliders.h"
#include "game/props/CameraMove.h"
#include "game/props/GamePropsTypes.h"
#include "support/EngineTest.h"

namespace {

// Checks the input shaping on plain numbers first, then the whole component with scripted keys, a
// real body and physics steps. Shaped input becomes a force along the object's own axes, so the
// later tests read the result from the body's velocity. The tolerance here serves the shaping
// table; the velocities allow a wider 1e-3.
constexpr float kTolerance = 1e-4f;

TEST(CameraMoveInput, IsAUnitDirectionScaledByTheSquaredDeflectionUpToOne) {
    struct Row {
        float h, v;
        glm::vec3 expected;
    };
    // The horizontal axis goes to x and the vertical to z. For (-2, 0) the squared deflection is
    // 4, which is capped at 1, so the result is the plain direction (-1, 0, 0).
    const Row rows[] = {
        {0, 0, {0, 0, 0}},
        {1, 0, {1, 0, 0}},
        {0, -1, {0, 0, -1}},
        {1, 1, {0.70710678f, 0, 0.70710678f}},  // diagonals are no faster
        {0.5f, 0, {0.25f, 0, 0}},
        {0.3f, 0.4f, {0.15f, 0, 0.2f}},  // deflection 0.5: direction (0.6, 0.8) times 0.25
        {-2, 0, {-1, 0, 0}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.h << ", " << row.v);
        const glm::vec3 shaped = CameraMove::shapeInput(row.h, row.v);
        EXPECT_NEAR(shaped.x, row.expected.x, kTolerance);
        EXPECT_NEAR(shaped.y, 0.0f, kTolerance);
        EXPECT_NEAR(shaped.z, row.expected.z, kTolerance);
    }
}

class CameraMoveTest : public engine::tests::EngineTest {
protected:
    CameraMoveTest() {
        BrumelGame::registerGamePropsTypes();
        world().createScene("Main");
        loop.setInputSource(&input);
    }

    // A floating body turned a quarter about y: forward is +x, right is -z.
    CameraMove& makeFreeCamera() {
        engine::SceneObject& object = engine::createObject("Free Camera");
        object.transform().setEulerAngles({0, 90, 0});
        object.addComponent<engine::BoxCollider>();
        body = &object.addComponent<engine::Body>();
        // Without gravity the push is the only force, which keeps the expected y velocity at zero.
        body->setUseGravity(false);
        body->setMass(2.0f);
        auto& mover = object.addComponent<CameraMove>();
        mover.m_MovementForce = 4.0f;
        return mover;
    }

    engine::input::ScriptedInput input;
    // Points at the body of the latest camera from makeFreeCamera, and is no longer valid once
    // that camera is destroyed.
    engine::Body* body = nullptr;
};

TEST_F(CameraMoveTest, PushesTheBodyAlongItsForwardAndRightByTheAxes) {
    struct Row {
        engine::input::Key key;
        glm::vec3 direction;  // in the world
    };
    const Row rows[] = {
        {engine::input::Key::UpArrow, {1, 0, 0}},
        {engine::input::Key::DownArrow, {-1, 0, 0}},
        {engine::input::Key::D, {0, 0, -1}},
        {engine::input::Key::LeftArrow, {0, 0, 1}},
    };
    // Scripted presses use frame numbers counted from the start of the loop, so the rows begin at
    // 1, 12, 23 and 34.
    long frame = 1;
    for (const Row& row : rows) {
        SCOPED_TRACE(engine::input::keyName(row.key));
        makeFreeCamera();
        input.press(frame, row.key, 10);
        // Forces of frames 1-10 act in the physics steps of frames 2-11: 10 steps of
        // 4 N on 2 kg for 0.02 s.
        frames(11, 0.02f);
        frame += 11;
        // Each step adds 4 / 2 * 0.02 = 0.04, so ten steps give 0.4 along the pushed direction.
        const glm::vec3 velocity = body->velocity();
        EXPECT_NEAR(velocity.x, row.direction.x * 0.4f, 1e-3f);
        EXPECT_NEAR(velocity.y, 0.0f, 1e-3f);
        EXPECT_NEAR(velocity.z, row.direction.z * 0.4f, 1e-3f);
        // The old camera is removed at once, so it does not answer the next row's key.
        engine::destroyImmediate(body->sceneObject());
    }
}

TEST_F(CameraMoveTest, ADiagonalPushIsNoStrongerThanAStraightOne) {
    makeFreeCamera();
    // Unshaped, the two keys would add up to a length of 1.41 and a speed of about 0.57; shaping
    // brings it back to 0.4, about 0.28 on each axis.
    input.press(1, engine::input::Key::W, 10).press(1, engine::input::Key::D, 10);
    frames(11, 0.02f);
    const glm::vec3 velocity = body->velocity();
    EXPECT_NEAR(glm::length(velocity), 0.4f, 1e-3f);
    EXPECT_NEAR(velocity.x, -velocity.z, 1e-3f) << "forward (+x) and right (-z) alike";
}

TEST_F(CameraMoveTest, WithoutABodyItLogsOnceAndStaysPut) {
    engine::SceneObject& object = engine::createObject("Free Camera");
    object.addComponent<CameraMove>().m_MovementForce = 4.0f;
    input.press(1, engine::input::Key::W, 5);
    frames(5);
    // The key is held for all five frames, so a single error proves that the message is not
    // repeated each frame.
    EXPECT_EQ(log.errors().size(), 1u);
    EXPECT_EQ(object.transform().position(), glm::vec3(0, 0, 0));
}

}  // namespace
