// Hinge joints: a plank on an axle fixed in the world or to another body, with and without
// limits.

#include <glm/gtc/quaternion.hpp>

#include "PhysicsTestSupport.h"
#include "engine/physics/HingeJoint.h"

namespace engine::tests {
namespace {

using HingeJointTest = PhysicsTest;

// How far the plank's +X end (3 m from the middle) is above the axle.
float endHeight(SceneObject& plank, glm::vec3 axle) {
    return plank.transform().transformPoint({3.0f, 0.0f, 0.0f}).y - axle.y;
}

TEST_F(HingeJointTest, PlankOnAWorldAxleKeepsItsPivotAndTiltsTowardsTheLoad) {
    struct Row {
        const char* name;
        float loadX;
        bool limits;
        float expectedEndHeight;  // of the plank's +X end, when the tilt settles
        float tolerance;
    };
    const glm::vec3 axle{0.0f, 1.0f, 0.0f};
    // A 10 degree limit stops the 3 m half plank at 3 * sin(10°) ≈ 0.52 m.
    for (const Row& row :
         {Row{"load right", 2.0f, false, -1.0f, 1.0f}, Row{"load left", -2.0f, false, 1.0f, 1.0f},
          Row{"centred", 0.0f, false, 0.0f, 0.02f}, Row{"limited", 2.0f, true, -0.52f, 0.05f}}) {
        SCOPED_TRACE(row.name);
        SceneObject& plank = box("Plank", axle, {6.0f, 0.2f, 1.0f});
        addBody(plank).setCanSleep(false);
        auto& hinge = plank.addComponent<HingeJoint>();
        hinge.axis = {0.0f, 0.0f, 1.0f};
        hinge.useLimits = row.limits;
        hinge.minAngle = -10.0f;
        hinge.maxAngle = 10.0f;
        SceneObject& load = box("Load", {row.loadX, 1.4f, 0.0f}, {0.5f, 0.5f, 0.5f});
        addBody(load).setMass(3.0f);

        frames(60);
        const float height = endHeight(plank, axle);
        if (row.tolerance >= 1.0f) {
            // Free: it goes the load's way, well past any small wobble.
            EXPECT_GT(height * row.expectedEndHeight, 0.3f) << height;
        } else {
            EXPECT_NEAR(height, row.expectedEndHeight, row.tolerance);
        }
        EXPECT_NEAR(glm::length(plank.transform().position() - axle), 0.0f, 0.01f)
            << "the axle must hold the plank's middle";
        const glm::vec3 axis = plank.transform().rotation() * glm::vec3(0.0f, 0.0f, 1.0f);
        EXPECT_NEAR(axis.z, 1.0f, 1e-3f) << "it must turn about the axle only";
        if (row.limits) {
            EXPECT_NEAR(hinge.angle(), row.loadX > 0 ? -10.0f : 10.0f, 1.0f);
        }
        destroyImmediate(plank);
        destroyImmediate(load);
    }
}

TEST_F(HingeJointTest, WithoutABodyTheJointHoldsNothingAndFollowsOneAddedLater) {
    const glm::vec3 axle{0.0f, 1.0f, 0.0f};
    SceneObject& plank = box("Plank", axle, {6.0f, 0.2f, 1.0f});
    auto& hinge = plank.addComponent<HingeJoint>();
    frames(3);
    EXPECT_EQ(hinge.angle(), 0.0f);

    addBody(plank).setCanSleep(false);
    SceneObject& load = box("Load", {2.0f, 1.4f, 0.0f}, {0.5f, 0.5f, 0.5f});
    addBody(load).setMass(3.0f);
    frames(60);
    EXPECT_LT(endHeight(plank, axle), -0.3f);
    EXPECT_NEAR(glm::length(plank.transform().position() - axle), 0.0f, 0.01f);
}

TEST_F(HingeJointTest, AxleOnAConnectedBodyCarriesThePlankWithIt) {
    SceneObject& cart = box("Cart", {0.0f, 0.5f, 0.0f}, {1.0f, 0.2f, 1.0f});
    Body& cartBody = addBody(cart, /*kinematic=*/true);
    SceneObject& plank = box("Plank", {0.0f, 1.0f, 0.0f}, {6.0f, 0.2f, 1.0f});
    addBody(plank).setCanSleep(false);
    auto& hinge = plank.addComponent<HingeJoint>();
    hinge.connectedBody = &cartBody;
    auto& driver = cart.addComponent<PhysicsDriver>();
    driver.step = {0.02f, 0.0f, 0.0f};

    frames(50);  // the cart moves 1 m
    EXPECT_NEAR(plank.transform().position().x, 1.0f, 0.05f);
    EXPECT_NEAR(plank.transform().position().y, 1.0f, 0.05f);
}

}  // namespace
}  // namespace engine::tests
