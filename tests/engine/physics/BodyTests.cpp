// 3D bodies: falling and resting, constraints, forces, sleeping, gravity, shapes and scale.

#include <cmath>
#include <memory>

#include <glm/gtc/quaternion.hpp>

#include "PhysicsTestSupport.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsSettings.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Raycast.h"

namespace engine::tests {
namespace {

// The dot product of two unit quaternions is the cosine of half the angle between them. The
// absolute value is needed because q and -q are the same rotation, and the clamp because rounding
// can push the dot just above 1, where acos gives NaN. For a quarter turn the dot is 0.7071, acos
// gives 0.7854, and doubling gives 1.5708 rad, or 90 degrees.
float angleBetween(glm::quat a, glm::quat b) {
    return glm::degrees(2.0f * std::acos(std::min(1.0f, std::abs(glm::dot(a, b)))));
}

using BodyMotion = PhysicsTest;

TEST_F(BodyMotion, BoxFallsOntoAKinematicPlankRestsThereAndFollowsItsTransform) {
    SceneObject& plank = box("Plank", {0.0f, 0.0f, 0.0f}, {6.0f, 0.2f, 2.0f});  // top at 0.1
    addBody(plank, true);
    auto& plankLog = plank.addComponent<PhysicsRecorder>();
    SceneObject& falling = box("Box", {1.0f, 3.0f, 0.5f}, {1.0f, 1.0f, 1.0f});
    Body& body = addBody(falling);
    auto& boxLog = falling.addComponent<PhysicsRecorder>();

    // Fifty frames make one second here, so ten are 0.2 s: a free fall of about 0.2 units,
    // reaching about 2 m/s.
    frames(10);
    EXPECT_LT(falling.transform().position().y, 3.0f - 0.1f);
    EXPECT_LT(body.velocity().y, -1.0f);
    frames(140);

    const glm::vec3 p = falling.transform().position();
    // The plank's top at 0.1 plus half the box's height, 0.5.
    EXPECT_NEAR(p.y, 0.6f, 0.02f);
    EXPECT_NEAR(p.x, 1.0f, 1e-3f);
    EXPECT_NEAR(p.z, 0.5f, 1e-3f);
    EXPECT_LT(angleBetween(falling.transform().rotation(), glm::quat(1, 0, 0, 0)), 0.5f);
    EXPECT_NEAR(glm::length(body.velocity()), 0.0f, 0.02f);
    // Nothing pushes a kinematic body.
    EXPECT_EQ(plank.transform().position(), glm::vec3(0.0f));
    EXPECT_EQ(boxLog.count("began:Plank"), 1);
    EXPECT_EQ(plankLog.count("began:Box"), 1);
    EXPECT_EQ(boxLog.count("ended:Plank"), 0);
    // One began, no ended and many stayed events together show a contact that holds without
    // flickering.
    EXPECT_GT(boxLog.count("stayed:Plank"), 50);

    // Lifted by its transform, the body follows, falls and lands again.
    falling.transform().setPosition({-2.0f, 2.0f, 0.0f});
    frames(120);
    EXPECT_NEAR(falling.transform().position().x, -2.0f, 1e-3f);
    EXPECT_NEAR(falling.transform().position().y, 0.6f, 0.02f);
    EXPECT_EQ(boxLog.count("ended:Plank"), 1);
    EXPECT_EQ(boxLog.count("began:Plank"), 2);

    // Moving the kinematic plank down by physics moves carries the box down with it.
    auto& driver = plank.addComponent<PhysicsDriver>();
    // Fifty steps of -0.01 bring the plank to -0.5, and the box's resting height drops by the same
    // amount, from 0.6 to 0.1.
    driver.step = {0.0f, -0.01f, 0.0f};
    frames(50);
    EXPECT_NEAR(plank.transform().position().y, -0.5f, 1e-4f);
    EXPECT_NEAR(falling.transform().position().y, 0.1f, 0.05f);
}

TEST_F(BodyMotion, FrozenRotationStaysFrozenWhenAPusherHitsTheTop) {
    struct Row {
        BodyConstraints constraints;
        bool tips;
    };
    // The unconstrained row is the control: it shows that the push is strong enough to tip the
    // box, so the two upright rows mean something.
    for (const Row& row :
         {Row{BodyConstraints::FreezeRotation, false}, Row{BodyConstraints::FreezeRotationZ, false},
          Row{BodyConstraints::None, true}}) {
        SCOPED_TRACE(static_cast<int>(row.constraints));
        SceneObject& ground = box("Ground", {0.0f, -0.5f, 0.0f}, {40.0f, 1.0f, 40.0f});
        SceneObject& target = box("Target", {0.0f, 1.0f, 0.0f}, {0.5f, 2.0f, 0.5f});
        Body& body = addBody(target);
        body.setConstraints(row.constraints);
        // A heavy kinematic bar sweeps through the top of the tall box along +X.
        SceneObject& pusher = box("Pusher", {-1.0f, 1.8f, 0.0f}, {0.2f, 0.2f, 2.0f});
        addBody(pusher, true);
        // The bar's front face starts at -0.9 and the box's side is at -0.25, so they meet after
        // about 13 steps. The other 27 or so of the 40 steps do the pushing.
        pusher.addComponent<PhysicsDriver>().step = {0.05f, 0.0f, 0.0f};

        frames(40);
        const float tilt = angleBetween(target.transform().rotation(), glm::quat(1, 0, 0, 0));
        if (row.tips) {
            EXPECT_GT(tilt, 20.0f);
        } else {
            EXPECT_LT(tilt, 0.01f);
            EXPECT_GT(target.transform().position().x, 0.3f);  // pushed along, upright
        }
        // Every row rebuilds the same layout at the same place, so leftovers would collide with
        // the next row's objects.
        destroyImmediate(ground);
        destroyImmediate(target);
        destroyImmediate(pusher);
    }
}

TEST_F(BodyMotion, HingedPlankTiltsTowardsAnOffCentreLoad) {
    struct Row {
        float loadX;
        int side;  // -1: the +X end goes down, +1: it goes up, 0: stays level
    };
    for (const Row& row : {Row{2.0f, -1}, Row{-2.0f, 1}, Row{0.0f, 0}}) {
        SCOPED_TRACE(row.loadX);
        SceneObject& plank = box("Plank", {0.0f, 1.0f, 0.0f}, {6.0f, 0.2f, 1.0f});
        // With position and two rotation axes frozen, the dynamic plank can only turn about Z
        // through its centre, like a seesaw.
        Body& hinge = addBody(plank);
        hinge.setConstraints(BodyConstraints::FreezePosition | BodyConstraints::FreezeRotationX |
                             BodyConstraints::FreezeRotationY);
        hinge.setCanSleep(false);
        // The plank's top is at 1.1 and the load's underside at 1.45, so the load drops 0.35
        // before it lands.
        SceneObject& load = box("Load", {row.loadX, 1.7f, 0.0f}, {0.5f, 0.5f, 0.5f});
        addBody(load).setMass(3.0f);

        frames(30);
        // Height of the +X end, half of the 6-unit length from the pivot, relative to the pivot's
        // height of 1.
        const float endHeight = plank.transform().transformPoint({3.0f, 0.0f, 0.0f}).y - 1.0f;
        if (row.side == 0) {
            EXPECT_NEAR(endHeight, 0.0f, 0.02f);
        } else {
            // Multiplying by side folds both directions into one check: an end at -0.5 with side
            // -1 gives 0.5, while a tilt the wrong way gives a negative number.
            EXPECT_GT(endHeight * static_cast<float>(row.side), 0.3f);
        }
        // Only the turn about Z is free: the pivot and the other axes hold.
        EXPECT_NEAR(glm::length(plank.transform().position() - glm::vec3(0, 1, 0)), 0.0f, 1e-4f);
        // The plank's own Z axis must still point along world Z, which any turn about X or Y would
        // spoil.
        const glm::vec3 axis = plank.transform().rotation() * glm::vec3(0.0f, 0.0f, 1.0f);
        EXPECT_NEAR(axis.z, 1.0f, 1e-4f);
        destroyImmediate(plank);
        destroyImmediate(load);
    }
}

TEST_F(BodyMotion, ForceModesChangeVelocityByTheirUnits) {
    struct Row {
        ForceMode mode;
        bool everyStep;
        float expectedSpeed;  // after one second, for an amount of 4 on a 2 kg body
    };
    // The 2 kg mass separates the modes. A force of 4 gives 2 m/s² and so 2 m/s after a second,
    // while an acceleration of 4 ignores mass and gives 4 m/s. An impulse of 4 gives 4 / 2 = 2 m/s
    // at once, and a velocity change gives 4.
    for (const Row& row :
         {Row{ForceMode::Force, true, 2.0f}, Row{ForceMode::Acceleration, true, 4.0f},
          Row{ForceMode::Impulse, false, 2.0f}, Row{ForceMode::VelocityChange, false, 4.0f}}) {
        SCOPED_TRACE(static_cast<int>(row.mode));
        SceneObject& o = box("Box", {0.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 1.0f});
        Body& body = addBody(o);
        body.setMass(2.0f);
        body.setUseGravity(false);
        SceneObject& still = box("Still", {0.0f, 10.0f, 0.0f}, {1.0f, 1.0f, 1.0f});
        Body& kinematic = addBody(still, true);
        for (int i = 0; i < 50; ++i) {
            // The two continuous modes are applied on each of the 50 steps; the two instant ones
            // act in full on the first step and must not be repeated.
            if (row.everyStep || i == 0) {
                body.addForce({4.0f, 0.0f, 0.0f}, row.mode);
                // The kinematic body gets the same calls and must not move under any mode.
                kinematic.addForce({4.0f, 0.0f, 0.0f}, row.mode);
            }
            frames(1);
        }
        EXPECT_NEAR(body.velocity().x, row.expectedSpeed, 0.02f);
        EXPECT_NEAR(body.velocity().y, 0.0f, 1e-5f);
        EXPECT_EQ(still.transform().position(), glm::vec3(0.0f, 10.0f, 0.0f));
        destroyImmediate(o);
        destroyImmediate(still);
    }
}

TEST_F(BodyMotion, TorqueTurnsOnlyAboutFreeAxes) {
    SceneObject& o = box("Spinner", {0.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 1.0f});
    Body& body = addBody(o);
    body.setUseGravity(false);
    // Without drag the turning speed stays constant, which the one-radian check below relies on.
    body.setAngularDrag(0.0f);
    body.setConstraints(BodyConstraints::FreezeRotationX | BodyConstraints::FreezeRotationZ);
    body.addTorque({3.0f, 2.0f, 3.0f}, ForceMode::VelocityChange);  // rad/s
    frames(1);
    EXPECT_NEAR(body.angularVelocity().x, 0.0f, 1e-4f);
    // The torque is given in radians but angularVelocity reports degrees per second: 2 rad/s is
    // about 114.6.
    EXPECT_NEAR(body.angularVelocity().y, glm::degrees(2.0f), 0.01f);
    EXPECT_NEAR(body.angularVelocity().z, 0.0f, 1e-4f);
    frames(24);  // about 0.5 s at 2 rad/s: one radian about Y
    const glm::vec3 forward = o.transform().forward();
    EXPECT_NEAR(forward.y, 0.0f, 1e-4f);
    // The angle of the forward vector about Y, measured from +Z: 25 frames of 0.02 s at 2 rad/s
    // make 1 radian.
    EXPECT_NEAR(std::atan2(forward.x, forward.z), 1.0f, 0.03f);
}

TEST_F(BodyMotion, RestingBodiesSleepOnlyWhenAllowed) {
    box("Ground", {0.0f, -0.5f, 0.0f}, {20.0f, 1.0f, 20.0f});
    SceneObject& sleeper = box("Sleeper", {-2.0f, 0.5f, 0.0f}, {1.0f, 1.0f, 1.0f});
    Body& mayRest = addBody(sleeper);
    SceneObject& awake = box("Awake", {2.0f, 0.5f, 0.0f}, {1.0f, 1.0f, 1.0f});
    Body& neverRests = addBody(awake);
    neverRests.setCanSleep(false);

    frames(200);
    EXPECT_TRUE(mayRest.isSleeping());
    EXPECT_FALSE(neverRests.isSleeping());

    // A push wakes a sleeper.
    mayRest.addForce({0.0f, 0.0f, 5.0f}, ForceMode::VelocityChange);
    frames(1);
    EXPECT_FALSE(mayRest.isSleeping());
    // One step at 5 m/s moves the box about 0.1.
    EXPECT_GT(sleeper.transform().position().z, 0.05f);
}

TEST_F(BodyMotion, GravityAndSolverPassesComeFromTheSceneSettings) {
    box("Floor", {0.0f, -0.5f, 0.0f}, {20.0f, 1.0f, 20.0f});
    SceneObject& resting = box("Resting", {0.0f, 0.5f, 0.0f}, {1.0f, 1.0f, 1.0f});
    Body& body = addBody(resting);
    frames(200);
    // The rest of the test depends on this: the new gravity has to reach a body that is already
    // asleep.
    ASSERT_TRUE(body.isSleeping());

    SceneObject& settings = createObject("Settings");
    // Inactive while it is being filled in, so the settings take effect together on activation.
    // The default iteration count still holds here.
    settings.setActive(false);
    EXPECT_EQ(physics::solverIterations(), physics::kDefaultSolverIterations);
    auto& values = settings.addComponent<PhysicsSettings>();
    values.gravity = {0.0f, 5.0f, 0.0f};
    values.solverIterations = 12;
    settings.setActive(true);
    EXPECT_EQ(physics::gravity(), glm::vec3(0.0f, 5.0f, 0.0f));
    EXPECT_EQ(physics::solverIterations(), 12);
    physics::setSolverIterations(0);
    EXPECT_EQ(physics::solverIterations(), 1) << "the solver needs at least one pass";

    // It hangs above the rising box without being hit: in one second at 5 m/s² the box climbs
    // about 2.5, its top reaching about 3.5, while this one's underside is at 4.5.
    SceneObject& floating = box("Floating", {0.0f, 5.0f, 0.0f}, {1.0f, 1.0f, 1.0f});
    addBody(floating).setUseGravity(false);
    frames(50);
    EXPECT_NEAR(body.velocity().y, 5.0f, 0.05f);  // the sleeper rises
    EXPECT_EQ(floating.transform().position(), glm::vec3(0.0f, 5.0f, 0.0f));
}

TEST_F(BodyMotion, CollidersRestAtTheirScaledShapeHeight) {
    auto cube = std::make_shared<Mesh>();
    // The three low bits of i choose the sign of x, y and z, which gives all eight corners of a
    // unit cube. For i = 5 the corner is (0.5, -0.5, 0.5).
    for (int i = 0; i < 8; ++i)
        cube->positions.push_back(
            {(i & 1) ? 0.5f : -0.5f, (i & 2) ? 0.5f : -0.5f, (i & 4) ? 0.5f : -0.5f});
    AssetLibrary::instance().add("mesh", "Cube", cube);

    struct Row {
        const char* name;
        std::function<void(SceneObject&)> shape;
        glm::vec3 scale;
        float restY;  // of the object, on ground whose top is at 0
        float tolerance;
    };
    // The resting height is the distance from the object's origin down to the collider's lowest
    // point, after scaling. With the centre at 1 and half-height 0.5 that point is 0.5 above the
    // origin, so the origin ends at -0.5; a Y scale of 2 doubles this to -1. The sphere takes the
    // largest scale axis, so radius 0.5 becomes 1 although Y is unscaled.
    const Row rows[] = {
        {"box",
         [](SceneObject& o) {
             o.addComponent<BoxCollider>().setSize({1, 2, 1});
         },
         {1, 1, 1},
         1.0f,
         0.02f},
        {"box offset",
         [](SceneObject& o) {
             auto& c = o.addComponent<BoxCollider>();
             c.setCenter({0, 1, 0});
         },
         {1, 1, 1},
         -0.5f,
         0.02f},
        {"scaled box offset",
         [](SceneObject& o) {
             auto& c = o.addComponent<BoxCollider>();
             c.setCenter({0, 1, 0});
         },
         {1, 2, 1},
         -1.0f,
         0.02f},
        {"sphere",
         [](SceneObject& o) { o.addComponent<SphereCollider>(); },
         {2, 1, 1},
         1.0f,
         0.02f},
        {"upright capsule",
         [](SceneObject& o) { o.addComponent<CapsuleCollider>(); },
         {1, 1, 1},
         1.0f,
         0.02f},
        {"lying capsule",
         [](SceneObject& o) {
             o.addComponent<CapsuleCollider>().setDirection(CapsuleDirection::X);
         },
         {1, 1, 1},
         0.5f,
         0.02f},
        {"mesh hull",
         [](SceneObject& o) {
             o.addComponent<MeshCollider>().setMesh(AssetLibrary::instance().load<Mesh>("Cube"));
         },
         {1, 3, 1},
         1.51f,
         0.03f},
    };
    SceneObject& ground = box("Ground", {0.0f, -0.5f, 0.0f}, {20.0f, 1.0f, 20.0f});
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        SceneObject& o = createObject(row.name);
        o.transform().setPosition({0.0f, 4.0f, 0.0f});
        o.transform().setLocalScale(row.scale);
        // The body exists before its collider here, so the shape must join a body that is already
        // in place.
        Body& body = addBody(o);
        // Keeps the shapes from rolling or tipping over, so that the height depends on the shape
        // alone.
        body.setConstraints(BodyConstraints::FreezeRotation);
        row.shape(o);
        frames(150);
        EXPECT_NEAR(o.transform().position().y, row.restY, row.tolerance);
        destroyImmediate(o);
    }
    (void)ground;
}

TEST_F(BodyMotion, AMeshColliderWithoutAMeshTouchesNothingAndSaysWhy) {
    SceneObject& o = createObject("Hull");
    o.addComponent<MeshCollider>();
    // No frame has run yet, so the error must come from adding the component.
    EXPECT_TRUE(log.containsError("MeshCollider on /Hull has no mesh, so it touches nothing"));
    // The ray runs straight down through the object's position, where a collider with a shape
    // would be hit.
    EXPECT_FALSE(physics::raycast({0, 5, 0}, {0, -1, 0}));
}

}  // namespace
}  // namespace engine::tests
