// The game's chase camera: its clamping, when it steps, and the time it steps over.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Time.h"
#include "engine/scene/SceneLoader.h"
#include "framework/utils/FollowCameraTestSupport.h"
#include "game/props/CameraMove.h"
#include "game/props/GamePropsTypes.h"
#include "game/props/MySmoothFollow.h"

namespace BrumelGame {
namespace {

// Moves the chase camera by whole physics steps or single frames and compares where it lands with
// positions worked out by hand. The wanted place is the target plus the axis offsets, damping
// decides how much of the way one step covers, and the clamp then limits world y and z. Most tests
// raise the damping or run many steps, so that only the rule under test shapes the result. The
// last test loads the cameras from scene text instead.
constexpr float kTolerance = 1e-4f;

class MySmoothFollowTest : public BrumelGameEngine::tests::FollowCameraTest {
protected:
    MySmoothFollowTest() { registerGamePropsTypes(); }
};

TEST_F(MySmoothFollowTest, WorldYAndZStayInsideTheLimitsWhateverTheOffsets) {
    struct Row {
        float yAxis, zAxis;
    };
    // The offsets push the wanted place beyond the limits in both directions, and the last row
    // leaves it to the target's motion and the shake.
    for (const Row& row : {Row{5, -90}, Row{-20, 50}, Row{0, 0}}) {
        SCOPED_TRACE(testing::Message() << "yAxis " << row.yAxis << ", zAxis " << row.zAxis);
        auto& camera = makeCamera<MySmoothFollow>({0, 0, 0});
        camera.yAxis = row.yAxis;
        camera.zAxis = row.zAxis;
        // A shake this strong could throw the camera out of a range of -2 to 2, so the clamp has
        // to hold after the shake as well.
        camera.shakeForce = 6.0f;
        camera.Shake(0.5f);
        engine::SceneObject& target = makeTarget({0, 0, 0});
        camera.SetTarget(&target);
        for (int step = 0; step < 120; ++step) {
            // The target swings 30 up and down and runs out to z = 119, far outside the limits on
            // both axes.
            target.transform().setPosition({step * 0.5f, std::sin(step * 0.1f) * 30, step});
            steps(1);
            const glm::vec3 placed = camera.transform().position();
            ASSERT_GE(placed.z, -2.0f) << "step " << step;
            ASSERT_LE(placed.z, 2.0f) << "step " << step;
            ASSERT_GE(placed.y, -2.0f) << "step " << step;
            ASSERT_LE(placed.y, 2.0f) << "step " << step;
        }
        engine::destroyImmediate(camera.sceneObject());
        engine::destroyImmediate(target);
    }
}

TEST_F(MySmoothFollowTest, ClampsToItsOwnLimitsOrNotAtAll) {
    auto& limited = makeCamera<MySmoothFollow>({0, 0, 0});
    limited.clampMinY = 1.0f;
    limited.clampMaxY = 3.0f;
    limited.clampMinZ = -50.0f;
    limited.clampMaxZ = -40.0f;
    // A step counts as half of its 0.02 s, so the share covered is 100 * 0.01 = 1, the whole
    // distance.
    limited.movementDamping = 100.0f;  // lands on the wanted place in one step
    auto& free = makeCamera<MySmoothFollow>({0, 0, 0});
    free.clampMovement = false;
    free.movementDamping = 100.0f;
    engine::SceneObject& target = makeTarget({-5, -5, 0});  // wanted place (0, 0, -90)
    limited.SetTarget(&target);
    free.SetTarget(&target);
    steps(1);
    // The wanted y of 0 is below the minimum of 1 and is raised to it; the wanted z of -90 is
    // raised to -50.
    EXPECT_NEAR(limited.transform().position().y, 1.0f, kTolerance);
    EXPECT_NEAR(limited.transform().position().z, -50.0f, kTolerance);
    EXPECT_NEAR(free.transform().position().y, 0.0f, kTolerance);
    EXPECT_NEAR(free.transform().position().z, -90.0f, kTolerance);
}

TEST_F(MySmoothFollowTest, HaveReachTargetMeasuresAgainstTheWantedZBeforeClamping) {
    struct Row {
        float zAxis;
        bool expectReached;
    };
    // A wanted z of -90 is held at -2 and so is never reached, while -1 lies inside the limits and
    // is.
    for (const Row& row : {Row{-90, false}, Row{-1, true}}) {
        SCOPED_TRACE(row.zAxis);
        auto& camera = makeCamera<MySmoothFollow>({0, 0, 0});
        // A height of 1 lies within the limits, so only z can keep the target from being reached.
        camera.yAxis = 1.0f;
        camera.zAxis = row.zAxis;
        camera.SetTarget(&makeTarget({0, 0, 0}));
        steps(300);  // x and y have long settled; z is held at -2 or has reached -1
        EXPECT_NEAR(camera.transform().position().x, 5.0f, 1e-3f);
        EXPECT_NEAR(camera.transform().position().y, 1.0f, 1e-3f);
        EXPECT_EQ(camera.haveReachTarget(), row.expectReached);
        // The target is reached through the camera, so it has to be destroyed before the camera
        // is.
        engine::destroyImmediate(*camera.target);
        engine::destroyImmediate(camera.sceneObject());
    }
}

TEST_F(MySmoothFollowTest, FrameModeStepsEachFrameWithTheTimeScaleTwicePhysicsModeOnce) {
    struct Row {
        bool moveWithFixedUpdate;
        float expectedX;  // from 0 towards 10, damping 3, one 0.08 s frame at scale 0.5
    };
    // Frame mode gives 0.6. Physics mode covers 3 percent of the remaining way twice and gives 10
    // * (1 - 0.97 * 0.97) = 0.591, a gap far wider than the tolerance.
    const Row rows[] = {
        // One step over 0.08 * 0.5 * 0.5 s.
        {false, 10 * 3 * 0.02f},
        // Two physics steps (0.04 scaled seconds, no remainder), each over 0.02 * 0.5 s.
        {true, 10 * (1 - (1 - 0.03f) * (1 - 0.03f))},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.moveWithFixedUpdate);
        engine::Time::setTimeScale(0.5f);
        auto& camera = makeCamera<MySmoothFollow>({0, 0, 0});
        camera.moveWithFixedUpdate = row.moveWithFixedUpdate;
        camera.useZOffsetIncreaseBySpeed = false;
        camera.SetTarget(&makeTarget({5, -5, 0}));
        frames(1, 0.08f);
        // The row for physics mode rests on this: 0.08 s at half speed is 0.04 s, exactly two
        // steps of 0.02.
        ASSERT_EQ(loop.lastPhysicsSteps(), 2);
        EXPECT_NEAR(camera.transform().position().x, row.expectedX, kTolerance);
        engine::destroyImmediate(*camera.target);
        engine::destroyImmediate(camera.sceneObject());
    }
}

TEST_F(MySmoothFollowTest, PullsBackLikeTheFrameworkCamera) {
    auto& camera = makeCamera<MySmoothFollow>({0, 0, 0});
    // With the clamp on, z would stop at -2 and hide the pull-back.
    camera.clampMovement = false;
    camera.movementDamping = 100.0f;
    camera.zAxis = -4.0f;
    camera.SetTarget(&makeTarget({5, -5, 0}));  // lag of 10 in x
    steps(1);
    // The offset puts the camera at -4, and the lag of 10 has to draw it 20 further back, to -24.
    EXPECT_NEAR(camera.transform().position().z, -4.0f - 20.0f, kTolerance);
}

TEST_F(MySmoothFollowTest, LoadsFromASceneFileUnderTheGamesTypeNames) {
    // The follow camera is named with its namespace and the free camera without one, matching
    // where each class is declared.
    auto scene = engine::SceneLoader::loadText(R"({ "objects": [
        { "name": "Main Camera", "components": [
            { "type": "BrumelGame::MySmoothFollow", "zAxis": -9, "clampMovement": false,
              "clampMaxY": 8, "clampMinZ": -40, "moveWithFixedUpdate": false } ] },
        { "name": "Free Camera", "components": [
            { "type": "CameraMove", "m_MovementForce": 12.5 } ] } ] })",
                                               "cameras.scene.json", "Level");
    // The scene is handed over to the world here, so the lookups below go through the returned
    // reference.
    engine::Scene& loaded = world().addLoadedScene(std::move(scene));
    auto* follow = loaded.findByPath("/Main Camera")->getComponent<MySmoothFollow>();
    ASSERT_NE(follow, nullptr);
    EXPECT_EQ(follow->zAxis, -9.0f);
    EXPECT_FALSE(follow->clampMovement);
    EXPECT_EQ(follow->clampMaxY, 8.0f);
    EXPECT_EQ(follow->clampMinZ, -40.0f);
    EXPECT_EQ(follow->clampMinY, -2.0f) << "defaults stay where the file is silent";
    EXPECT_FALSE(follow->moveWithFixedUpdate);
    auto* mover = loaded.findByPath("/Free Camera")->getComponent<CameraMove>();
    ASSERT_NE(mover, nullptr);
    EXPECT_EQ(mover->m_MovementForce, 12.5f);
}

}  // namespace
}  // namespace BrumelGame
