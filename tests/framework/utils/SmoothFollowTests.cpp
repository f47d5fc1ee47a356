// The follow step that both chase cameras share, seen through the framework's camera, which
// steps in physics steps only and never clamps.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/scene/SceneLoader.h"
#include "framework/utils/FollowCameraTestSupport.h"
#include "framework/utils/SmoothFollow.h"
#include "framework/utils/UtilsTypes.h"

namespace BrumelGameEngine::tests {
namespace {

using Utils::SmoothFollow;

// Each test places a camera and a target, runs a known number of physics steps and compares the
// camera's place with a value worked out by hand. A step builds a wanted place from the target,
// the axis offsets, the pull-back and the shake, then moves by the approach factor, which is
// damping times step time, limited to 1. Tests that care about the wanted place raise the damping
// until one step reaches it; tests that care about the movement pick binary fractions such as
// 0.125. Shakes are predicted with a second generator started from the same seed.
constexpr float kTolerance = 1e-4f;

class SmoothFollowTest : public FollowCameraTest {
protected:
    // The scene file test needs the types registered by name; the other tests add their components
    // directly.
    SmoothFollowTest() { registerFrameworkUtilsTypes(); }

    // A camera that lands on its wanted place in one step (the approach factor is clamped
    // to 1), so one step shows the wanted place itself.
    SmoothFollow& snappingCamera(glm::vec3 at) {
        auto& camera = makeCamera<SmoothFollow>(at);
        // With a step of 0.02 s the factor would be 100 * 0.02 = 2, well over the limit of 1.
        camera.movementDamping = 100.0f;
        camera.useLookAt = false;
        return camera;
    }
};

TEST_F(SmoothFollowTest, PullsBackByTheSquaredLagOverFiveCappedByTheDeltaMax) {
    struct Row {
        const char* name;
        glm::vec2 lag;  // target plus offset, minus the camera, at the start of the step
        float zAxisDeltaMax;
        bool useZOffsetIncreaseBySpeed;
        float expectedPullBack;
    };
    // The pull-back is (x * x + y * y) / 5: a lag of 10 gives 100 / 5 = 20, and (3, 4) gives 25 /
    // 5 = 5. A lag of 20 would give 80, so the cap decides. Squaring drops the sign, which is why
    // a target behind pulls back just as far.
    const Row rows[] = {
        {"lag of 10 in x", {10, 0}, -30, true, 20},
        {"lag of 10 in y", {0, 10}, -30, true, 20},
        {"diagonal lag", {3, 4}, -30, true, 5},
        {"capped", {20, 0}, -30, true, 30},
        {"a positive cap counts by its size", {20, 0}, 12, true, 12},
        {"target behind counts the same", {-10, 0}, -30, true, 20},
        {"switched off", {10, 0}, -30, false, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        auto& camera = snappingCamera({1, 2, 3});
        camera.zAxis = -9.0f;
        camera.SetZAxisExtra(-1.0f);
        camera.zAxisDeltaMax = row.zAxisDeltaMax;
        camera.useZOffsetIncreaseBySpeed = row.useZOffsetIncreaseBySpeed;
        // Worked backwards from the lag: target plus offset minus the camera's start at (1, 2)
        // must give row.lag, whatever the default offsets are.
        const glm::vec3 targetAt{1 + row.lag.x - camera.xAxis, 2 + row.lag.y - camera.yAxis, 7};
        camera.SetTarget(&makeTarget(targetAt));
        steps(1);
        const glm::vec3 placed = camera.transform().position();
        EXPECT_NEAR(placed.x, targetAt.x + camera.xAxis, kTolerance);
        EXPECT_NEAR(placed.y, targetAt.y + camera.yAxis, kTolerance);
        // The target's z of 7 plus zAxis -9 plus the extra -1, less the pull-back; the first row
        // ends at -23.
        EXPECT_NEAR(placed.z, 7.0f - 9.0f - 1.0f - row.expectedPullBack, kTolerance);
        // The target goes first because it is reached through the camera, which is destroyed on
        // the next line.
        engine::destroyImmediate(*camera.target);
        engine::destroyImmediate(camera.sceneObject());
    }
}

TEST_F(SmoothFollowTest, DoNotGoBackHoldsThePlaceAndTheLagAgainstATargetMovingBack) {
    struct Row {
        const char* name;
        bool doNotGoBack;
        glm::vec3 moveDirection;
        glm::vec3 targetAt;
        glm::vec3 expected;  // zAxis -10, no x or y offset, camera starting at (10, 0, -10)
    };
    // A free camera 6 units ahead of its target counts the lag, 36 / 5 = 7.2. In the row ahead,
    // the lag of 4 in x gives 3.2; had the 5 in y counted too, it would be 41 / 5 = 8.2. With no x
    // direction the camera follows back but gets no pull-back. A negative direction sends x to 0,
    // not to the target's 4.
    const Row rows[] = {
        {"target behind: x held, no pull-back", true, {1, 0, 0}, {4, 0, 0}, {10, 0, -10}},
        {"free camera follows it back and pulls back",
         false,
         {1, 0, 0},
         {4, 0, 0},
         {4, 0, -10 - 36 / 5.0f}},
        // Ahead in x: followed, lag counted; y followed but its lag ignored (no y direction).
        {"target ahead", true, {1, 0, 0}, {14, 5, 0}, {14, 5, -10 - 16 / 5.0f}},
        {"no x direction follows either way", true, {0, 0, 0}, {4, 0, 0}, {4, 0, -10}},
        {"a negative direction aims at 0", true, {-1, 0, 0}, {4, 0, 0}, {0, 0, -10}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        auto& camera = snappingCamera({10, 0, -10});
        camera.xAxis = 0.0f;
        camera.yAxis = 0.0f;
        camera.zAxis = -10.0f;
        camera.doNotGoBack = row.doNotGoBack;
        camera.moveDirection = row.moveDirection;
        camera.SetTarget(&makeTarget(row.targetAt));
        steps(1);
        const glm::vec3 placed = camera.transform().position();
        EXPECT_NEAR(placed.x, row.expected.x, kTolerance);
        EXPECT_NEAR(placed.y, row.expected.y, kTolerance);
        EXPECT_NEAR(placed.z, row.expected.z, kTolerance);
        engine::destroyImmediate(*camera.target);
        engine::destroyImmediate(camera.sceneObject());
    }
}

TEST_F(SmoothFollowTest, FrozenAxesStayPutAndAutoMoveDriftsAlongTheDirection) {
    engine::Time::setFixedDeltaTime(0.125f);
    auto& camera = makeCamera<SmoothFollow>({1, 2, 0});
    camera.movementDamping = 4.0f;  // approach factor 0.5
    camera.useZOffsetIncreaseBySpeed = false;
    camera.freezeYAxis = true;
    camera.autoMove = true;
    camera.autoMoveSpeed = 2.0f;  // drift 2 * 4 * 0.125 = 1 per unit of direction
    camera.moveDirection = {1, 3, 0};
    camera.SetTarget(&makeTarget({5, 10, 0}));
    steps(1);
    const glm::vec3 placed = camera.transform().position();
    // The wanted x is 5 plus the default offset of 5. Half of the way from 1 to 10 is 4.5, and the
    // drift adds 1, giving 6.5.
    EXPECT_NEAR(placed.x, 1 + (10 - 1) * 0.5f + 1, kTolerance);
    // Freezing stops the approach in y but not the drift, which is 3 here because the direction's
    // y is 3.
    EXPECT_NEAR(placed.y, 2 + 3, kTolerance) << "frozen y only drifts";
}

TEST_F(SmoothFollowTest, ShakeLastsUpToTheFirstStepThatEndsBelowZeroAndDrawsXThenY) {
    engine::Time::setFixedDeltaTime(0.125f);  // exact in binary: the remaining time hits 0
    auto& camera = makeCamera<SmoothFollow>({0, 0, 0});
    camera.movementDamping = 8.0f;  // approach factor 1: each step lands on the shaken place
    camera.xAxis = 0.0f;
    camera.yAxis = 0.0f;
    camera.zAxis = -1.0f;
    camera.useZOffsetIncreaseBySpeed = false;
    camera.SetTarget(&makeTarget({0, 0, 0}));
    engine::Random::initState(1234);
    // The same seed gives the same sequence, so each draw here must match one made inside the
    // camera, in the same order. Swapping x and y, or one extra draw, would upset every later
    // comparison.
    engine::RandomGenerator reference(1234);

    camera.Shake(0.5f);
    // Remaining after each step: 0.375, 0.25, 0.125, 0 (still shaking), -0.125 (last shake).
    for (int step = 1; step <= 5; ++step) {
        SCOPED_TRACE(step);
        steps(1);
        const float dx = reference.range(-2.0f, 2.0f);
        const float dy = reference.range(-2.0f, 2.0f);
        EXPECT_NEAR(camera.transform().position().x, dx, kTolerance);
        EXPECT_NEAR(camera.transform().position().y, dy, kTolerance);
        // A remaining time of exactly 0 does not end the shake. The fifth step goes below 0 and
        // clears the flag, yet it still draws and applies its own offset.
        EXPECT_EQ(camera.isShaken, step < 5);
        EXPECT_TRUE(camera.haveReachTarget()) << "the wanted place includes the shake";
    }
    EXPECT_FLOAT_EQ(camera.timerShake, -0.125f);
    steps(1);
    EXPECT_NEAR(camera.transform().position().x, 0.0f, kTolerance);
    EXPECT_NEAR(camera.transform().position().y, 0.0f, kTolerance);
    // Equal states after the sixth step show that it took nothing from the shared generator, which
    // other code may depend on.
    EXPECT_EQ(engine::Random::state(), reference.state()) << "no draw once the shake is over";
}

TEST_F(SmoothFollowTest, InstantPositionJumpsAtOnceAndAgainInTheNextStepWithoutTurning) {
    auto& camera = makeCamera<SmoothFollow>({0, 0, 0});
    // The factor is just 1 * 0.02, so an ordinary step covers a fiftieth of the way and cannot be
    // mistaken for a jump.
    camera.movementDamping = 1.0f;
    camera.xAxis = 1.0f;
    camera.yAxis = 2.0f;
    camera.zAxis = -3.0f;
    camera.SetZAxisExtra(0.5f);
    engine::SceneObject& target = makeTarget({20, 0, 0});

    // The request is remembered although nothing moves yet. The first step with a target then
    // jumps to 20 + 1, 0 + 2 and -3 + 0.5, and clears the flag.
    camera.InstantPosition();  // no target yet: only the flag
    EXPECT_EQ(camera.transform().position(), glm::vec3(0, 0, 0));
    camera.SetTarget(&target);
    steps(1);
    EXPECT_EQ(camera.transform().position(), glm::vec3(21, 2, -2.5f));
    EXPECT_FALSE(camera.instantPosition);

    target.transform().setPosition({30, 0, 0});
    steps(1);  // an ordinary, slow step: far from the wanted place, turned to the target
    EXPECT_FALSE(camera.haveReachTarget());
    const glm::quat turned = camera.transform().rotation();

    // With a target set, the jump happens inside the call. The flag stays up as well, so the next
    // step jumps again to wherever the target is by then.
    camera.InstantPosition();
    EXPECT_EQ(camera.transform().position(), glm::vec3(31, 2, -2.5f));
    target.transform().setPosition({40, 1, 0});
    steps(1);
    EXPECT_EQ(camera.transform().position(), glm::vec3(41, 3, -2.5f));
    EXPECT_EQ(camera.transform().rotation(), turned) << "the jump does not turn";
    // The false value is left over from the slow step above, although the camera now stands on its
    // wanted place.
    EXPECT_FALSE(camera.haveReachTarget()) << "the jump does not update it";

    steps(1);
    EXPECT_TRUE(camera.haveReachTarget()) << "a normal step from the jumped place";
}

TEST_F(SmoothFollowTest, StepsOnlyInPhysicsStepsOverTheIntervalTimesTheScaleAndNeverClamps) {
    auto& camera = makeCamera<SmoothFollow>({0, 0, 0});
    camera.useZOffsetIncreaseBySpeed = false;
    camera.useLookAt = false;
    camera.SetTarget(&makeTarget({5, -5, 0}));  // wanted place (10, 0, -90)

    // Two frames of 0.01 s together fill one interval of 0.02 s, so the first moves nothing and
    // the second makes the step.
    frames(1, 0.01f);  // half an interval: no physics step
    EXPECT_EQ(camera.transform().position(), glm::vec3(0, 0, 0));
    frames(1, 0.01f);  // one step over 0.02 s: factor 3 * 0.02
    EXPECT_NEAR(camera.transform().position().x, 10 * 0.06f, kTolerance);
    EXPECT_NEAR(camera.transform().position().z, -90 * 0.06f, kTolerance)
        << "no clamping: below -2 at once";

    engine::Time::setTimeScale(0.5f);
    const glm::vec3 before = camera.transform().position();
    // Scaled by 0.5, the frame is worth 0.02 s and triggers one step. The step multiplies its
    // interval by the scale once more, so the factor is 3 * 0.02 * 0.5 = 0.03.
    frames(1, 0.04f);  // one scaled interval: one step over 0.02 * 0.5 s
    // The expected place holds for a single step; with another number of steps the next check
    // would say nothing useful.
    ASSERT_EQ(loop.lastPhysicsSteps(), 1);
    EXPECT_NEAR(camera.transform().position().x, before.x + (10 - before.x) * 0.03f, kTolerance);
}

TEST_F(SmoothFollowTest, FollowsTheFirstObjectWithItsTagFromTheFirstFrame) {
    struct Row {
        const char* followByTag;
        bool expectTagged;
    };
    // An object tagged "Player" exists in each round. "none" and "Bullet" find no match, so the
    // target set beforehand has to survive.
    for (const Row& row : {Row{"Player", true}, Row{"none", false}, Row{"Bullet", false}}) {
        SCOPED_TRACE(row.followByTag);
        engine::SceneObject& tagged = makeTarget({0, 0, 0});
        tagged.setTag("Player");
        engine::SceneObject& preset = makeTarget({0, 0, 0});
        auto& camera = makeCamera<SmoothFollow>({0, 0, 0});
        camera.followByTag = row.followByTag;
        // Set before the first frame, so the first row shows the tag winning over a target already
        // given.
        camera.SetTarget(&preset);
        steps(1);
        EXPECT_EQ(camera.target.get(), row.expectTagged ? &tagged : &preset);
        // Leftovers would spoil the next round, where an older tagged object could be found first.
        engine::destroyImmediate(camera.sceneObject());
        engine::destroyImmediate(tagged);
        engine::destroyImmediate(preset);
    }
}

TEST_F(SmoothFollowTest, WithoutATargetItStaysWhereItIs) {
    auto& camera = makeCamera<SmoothFollow>({1, 2, 3});
    camera.Shake(1.0f);
    // Neither the follow nor the shake moves the camera, and the shake keeps its full time for
    // when a target arrives.
    steps(3);
    EXPECT_EQ(camera.transform().position(), glm::vec3(1, 2, 3));
    EXPECT_FLOAT_EQ(camera.timerShake, 1.0f) << "no step, no countdown";
}

TEST_F(SmoothFollowTest, LogsWhenTheCameraNamedLaveIsDeactivated) {
    auto& lave = makeCamera<SmoothFollow>({0, 0, 0});
    lave.sceneObject().setName("Lave");
    auto& other = makeCamera<SmoothFollow>({0, 0, 0});
    // Another camera is switched off first, to show that the message depends on the name and not
    // on deactivation alone.
    other.sceneObject().setActive(false);
    EXPECT_FALSE(log.contains("Desactivate"));
    lave.sceneObject().setActive(false);
    const auto lines = log.plain();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "Desactivate"), 1);
}

TEST_F(SmoothFollowTest, LoadsItsSettingsAndTargetFromASceneFile) {
    auto scene = engine::SceneLoader::loadText(R"({ "objects": [
        { "name": "Runner" },
        { "name": "Camera", "components": [
            { "type": "BrumelGameEngine::Utils::SmoothFollow", "target": "/Runner",
              "zAxis": -9, "moveDirection": [1, 0, 0], "followByTag": "Player",
              "doNotGoBack": true } ] } ] })",
                                               "camera.scene.json", "Level");
    engine::Scene& loaded = world().addLoadedScene(std::move(scene));
    auto* camera = loaded.findByPath("/Camera")->getComponent<SmoothFollow>();
    ASSERT_NE(camera, nullptr);
    // No frame has run since the load, so this is the target from the file and not the result of a
    // search by tag.
    EXPECT_EQ(camera->target.get(), loaded.findByPath("/Runner"));
    EXPECT_EQ(camera->zAxis, -9.0f);
    EXPECT_EQ(camera->yAxis, 5.0f) << "defaults stay where the file is silent";
    EXPECT_EQ(camera->moveDirection, glm::vec3(1, 0, 0));
    EXPECT_EQ(camera->followByTag, "Player");
    EXPECT_TRUE(camera->doNotGoBack);
}

}  // namespace
}  // namespace BrumelGameEngine::tests
