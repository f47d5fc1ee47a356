// Physics moves of dynamic bodies: swept along the way, stopped or slid by solid colliders,
// never by triggers or layers they do not collide with.

#include <algorithm>

#include "PhysicsTestSupport.h"
#include "engine/physics/PhysicsLayers.h"

namespace engine::tests {
namespace {

constexpr float kRunnerRadius = 0.4f;
constexpr float kRunnerSpeed = 7.0f;  // m/s
constexpr float kFrame = 1.0f / 60.0f;

// Each physics step: moves its body at `velocity` by physics moves, keeping its height.
class RunnerDriver : public Behaviour {
    ENGINE_TYPE("Test::RunnerDriver", engine::Behaviour)
public:
    glm::vec3 velocity{0.0f};
    void onPhysicsStep() override {
        auto* body = getComponent<Body>();
        body->movePosition(body->position() + velocity * Time::fixedDeltaTime());
    }
};

class SweptMoves : public PhysicsTest {
protected:
    SweptMoves() { box("Ground", {0.0f, -0.5f, 0.0f}, {60.0f, 1.0f, 60.0f}); }

    // A capsule of a runner's size standing on the ground, upright whatever pushes it.
    Body& runner(glm::vec3 at = {0.0f, 0.9f, 0.0f}) {
        SceneObject& o = createObject("Runner");
        o.setLayer(physics::nameToLayer("Runner"));
        o.transform().setPosition(at);
        auto& capsule = o.addComponent<CapsuleCollider>();
        capsule.setRadius(kRunnerRadius);
        capsule.setHeight(1.8f);
        Body& body = addBody(o);
        body.setConstraints(BodyConstraints::FreezeRotation);
        return body;
    }
};

TEST_F(SweptMoves, ARunnerDrivenIntoAThinWallForFiveSecondsStaysOnItsSide) {
    struct Case {
        const char* name;
        glm::vec3 velocity;
        float slideAlongX;  // at least this far along the wall by the end
    };
    const Case cases[] = {
        {"head on", {0.0f, 0.0f, kRunnerSpeed}, -0.01f},
        // Pressed into the wall at 30 degrees it runs along it at the speed's share.
        {"at an angle", {kRunnerSpeed * 0.5f, 0.0f, kRunnerSpeed * 0.866f}, 10.0f},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // A 0.6 m wall whose near face is at z = 2.7, wide enough for the slide.
        SceneObject& wall = box("Wall", {0.0f, 1.0f, 3.0f}, {40.0f, 2.0f, 0.6f});
        wall.setLayer(physics::nameToLayer("FloorObstacle"));
        auto& touches = wall.addComponent<PhysicsRecorder>();
        Body& body = runner();
        body.sceneObject().addComponent<RunnerDriver>().velocity = k.velocity;

        float deepest = -100.0f;
        for (int frame = 0; frame < 300; ++frame) {  // 5 s on the fixed clock
            frames(1, kFrame);
            deepest = std::max(deepest, body.position().z + kRunnerRadius);
        }
        EXPECT_LT(deepest, 2.7f + 0.02f);
        EXPECT_NEAR(body.position().z, 2.7f - kRunnerRadius, 0.05f);
        EXPECT_NEAR(body.position().y, 0.9f, 0.05f);
        EXPECT_GE(body.position().x, k.slideAlongX);
        // Held a skin's width off, it still touches the wall.
        EXPECT_GE(touches.count("began:Runner"), 1);

        destroy(body.sceneObject());
        destroy(wall);
        frames(1, kFrame);
    }
}

TEST_F(SweptMoves, AMoveWithNothingInTheWayArrivesExactly) {
    Body& body = runner();
    frames(30, kStep);  // settled on the ground
    const glm::vec3 start = body.position();
    // Far in one step, along the ground it stands on.
    const glm::vec3 along = start + glm::vec3(6.0f, 0.0f, -4.0f);
    body.movePosition(along);
    frames(1, kStep);
    EXPECT_NEAR(body.position().x, along.x, 1e-5f);
    EXPECT_NEAR(body.position().z, along.z, 1e-5f);

    // Up and over nothing, without gravity: the body is where it was sent.
    body.setUseGravity(false);
    const glm::vec3 up = along + glm::vec3(1.0f, 3.0f, 2.0f);
    body.movePosition(up);
    frames(1, kStep);
    EXPECT_NEAR(body.position().x, up.x, 1e-5f);
    EXPECT_NEAR(body.position().y, up.y, 1e-5f);
    EXPECT_NEAR(body.position().z, up.z, 1e-5f);
}

TEST_F(SweptMoves, TriggersAndLayersThatDoNotCollideLetItThrough) {
    struct Case {
        const char* name;
        bool trigger;
        const char* layer;
    };
    const Case cases[] = {
        {"a trigger", true, "Default"},
        {"a wall on a layer the runner ignores", false, "Bullet"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        physics::setLayersCollide(physics::nameToLayer("Runner"), physics::nameToLayer("Bullet"),
                                  false);
        SceneObject& wall = box("Wall", {0.0f, 1.0f, 3.0f}, {4.0f, 2.0f, 0.6f});
        wall.setLayer(physics::nameToLayer(k.layer));
        wall.getComponent<BoxCollider>()->setTrigger(k.trigger);
        auto& seen = wall.addComponent<PhysicsRecorder>();
        Body& body = runner();
        body.sceneObject().addComponent<RunnerDriver>().velocity = {0.0f, 0.0f, kRunnerSpeed};

        frames(60, kFrame);  // 1 s: 7 m, through the wall
        EXPECT_GT(body.position().z, 5.0f);
        EXPECT_EQ(seen.count("entered:Runner"), k.trigger ? 1 : 0);

        destroy(body.sceneObject());
        destroy(wall);
        frames(1, kFrame);
        physics::reloadLayers();
    }
}

TEST_F(SweptMoves, AnotherBodysColliderStopsIt) {
    // A kinematic crate counts as much as static scenery.
    SceneObject& crate = box("Crate", {0.0f, 0.6f, 2.0f}, {1.2f, 1.2f, 1.2f});
    addBody(crate, true);
    Body& body = runner();
    body.sceneObject().addComponent<RunnerDriver>().velocity = {0.0f, 0.0f, kRunnerSpeed};
    frames(120, kFrame);
    EXPECT_NEAR(body.position().z, 1.4f - kRunnerRadius, 0.05f);
    EXPECT_EQ(crate.transform().position(), glm::vec3(0.0f, 0.6f, 2.0f));
}

}  // namespace
}  // namespace engine::tests
