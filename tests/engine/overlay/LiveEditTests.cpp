// Inspector edits of physics settings take effect at once: they go through the same setters
// that code uses.

#include <gtest/gtest.h>

#include "engine/app/overlay/FieldModel.h"
#include "engine/physics/PhysicsTestSupport.h"

namespace engine::overlay {
namespace {

class LiveEdit : public tests::PhysicsTest {
protected:
    // Looks the field up by its registered name and writes it through the field model, not through
    // the component's setter. A failed ASSERT leaves this helper but not the test that called it.
    static void edit(Component& component, const char* name, bool value) {
        const FieldDesc* field = component.typeDesc().findField(name);
        ASSERT_NE(field, nullptr) << name;
        // The current value is read first so that v already has the form this field uses; then
        // just the boolean is replaced.
        FieldValue v = readField(*field, fieldOwnerOf(component));
        v.boolean = value;
        std::string problem;
        ASSERT_TRUE(writeField(*field, fieldOwnerOf(component), v, &problem)) << problem;
    }
};

TEST_F(LiveEdit, TurningAFloorIntoATriggerAndABodyKinematicActsAtOnce) {
    SceneObject& floor = box("Floor", {0, 0, 0}, {10, 1, 10});
    SceneObject& ball = createObject("Ball");
    // The floor's top is at 0.5, so a ball of radius 0.5 starts in its resting place at y = 1.0.
    ball.transform().setPosition({0, 1.0f, 0});
    ball.addComponent<SphereCollider>().setRadius(0.5f);
    Body& body = ball.addComponent<Body>();
    auto& seen = ball.addComponent<tests::PhysicsRecorder>();
    frames(25);
    ASSERT_GT(ball.transform().position().y, 0.9f) << "resting on the solid floor";
    ASSERT_GT(seen.count("began:Floor"), 0);

    edit(*floor.getComponent<BoxCollider>(), "isTrigger", true);
    frames(10);
    EXPECT_GT(seen.count("entered:Floor"), 0) << "the floor is a trigger now";
    EXPECT_LT(ball.transform().position().y, 0.9f) << "and the ball falls into it";

    edit(body, "isKinematic", true);
    // Taken before the next frame runs, so even one further step of falling would show.
    const float heldAt = ball.transform().position().y;
    frames(20);
    EXPECT_NEAR(ball.transform().position().y, heldAt, 1e-4f) << "kinematic: gravity stops";
}

}  // namespace
}  // namespace engine::overlay
