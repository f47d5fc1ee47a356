// Ray casts: layer masks, triggers, distances, and what a hit reports.

#include "PhysicsTestSupport.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/Raycast.h"

namespace engine::tests {
namespace {

using physics::RaycastHit;
using physics::TriggerHits;

// Casts rays at a small fixed scene and checks which collider is hit, how far away, and with what
// point and normal. The constructor lines up a trigger, a solid body and a bodiless wall along +X,
// so the layer mask, the trigger option and the length of the ray alone decide which one answers.
// The table test runs through those choices, calling the overloads with and without a hit result
// side by side. The second test adds a body with two child colliders well off that line, at z = 8,
// and casts down on it before and after a move.
class Raycasts : public PhysicsTest {
protected:
    // The base constructor has already created the scene these objects go into. Near faces as seen
    // from the origin: bullet 2 - 0.5 = 1.5, runner 3 - 0.25 = 2.75, wall 5 - 0.5 = 4.5; the
    // expected distances in the table come from these.
    Raycasts() {
        // Along +X from the origin: a bullet in flight, a runner, then a wall of the line of fire.
        SceneObject& bullet = createObject("Bullet");
        bullet.transform().setPosition({2.0f, 0.0f, 0.0f});
        addBody(bullet, true);
        // Being a trigger, the bullet is nearest on the line yet must be skipped unless the cast
        // asks for TriggerHits::Hit.
        bullet.addComponent<SphereCollider>().setTrigger(true);
        bullet.setLayer(physics::nameToLayer("Bullet"));
        SceneObject& runner = box("Runner", {3.0f, 0.0f, 0.0f}, {0.5f, 2.0f, 0.5f});
        addBody(runner, true);
        runner.setLayer(physics::nameToLayer("Runner"));
        SceneObject& wall = box("Wall", {5.0f, 0.0f, 0.0f}, {1.0f, 3.0f, 3.0f});
        wall.setLayer(physics::nameToLayer("FloorObstacle"));
    }
};

TEST_F(Raycasts, TheLineOfFireStopsOnlyAtFloorObstaclesAndSeesTriggersOnlyWhenAsked) {
    const std::uint32_t lineOfFire = physics::layerMask({"FloorObstacle"});
    struct Row {
        const char* name;
        glm::vec3 origin;
        glm::vec3 direction;
        float maxDistance;
        std::uint32_t mask;
        TriggerHits triggers;
        const char* hit;  // nullptr for none
        // In world units whatever the length of the direction: {7, 0, 0} must still give 4.5, not
        // 4.5 / 7.
        float distance;
    };
    // Each row changes little from the first. A limit of 4.4 ends just short of the wall at 4.5,
    // while an empty mask or a zero direction must report no hit even with an infinite range.
    const Row rows[] = {
        {"line of fire",
         {0, 0, 0},
         {1, 0, 0},
         physics::kInfinity,
         lineOfFire,
         TriggerHits::Ignore,
         "Wall",
         4.5f},
        {"unnormalised direction",
         {0, 0, 0},
         {7, 0, 0},
         10.0f,
         lineOfFire,
         TriggerHits::Ignore,
         "Wall",
         4.5f},
        {"too short", {0, 0, 0}, {1, 0, 0}, 4.4f, lineOfFire, TriggerHits::Ignore, nullptr, 0},
        {"away from it",
         {0, 0, 0},
         {-1, 0, 0},
         physics::kInfinity,
         physics::kAllLayers,
         TriggerHits::Ignore,
         nullptr,
         0},
        {"every layer",
         {0, 0, 0},
         {1, 0, 0},
         physics::kInfinity,
         physics::kAllLayers,
         TriggerHits::Ignore,
         "Runner",
         2.75f},
        {"with triggers",
         {0, 0, 0},
         {1, 0, 0},
         physics::kInfinity,
         physics::kAllLayers,
         TriggerHits::Hit,
         "Bullet",
         1.5f},
        {"triggers, masked out",
         {0, 0, 0},
         {1, 0, 0},
         physics::kInfinity,
         physics::layerMask({"Runner"}),
         TriggerHits::Hit,
         "Runner",
         2.75f},
        {"no layer", {0, 0, 0}, {1, 0, 0}, physics::kInfinity, 0u, TriggerHits::Hit, nullptr, 0},
        {"zero direction",
         {0, 0, 0},
         {0, 0, 0},
         physics::kInfinity,
         physics::kAllLayers,
         TriggerHits::Hit,
         nullptr,
         0},
        {"from far away",
         {-1000, 0, 0},
         {1, 0, 0},
         physics::kInfinity,
         lineOfFire,
         TriggerHits::Ignore,
         "Wall",
         1004.5f},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        RaycastHit hit;
        const bool found = physics::raycast(row.origin, row.direction, row.maxDistance, row.mask,
                                            hit, row.triggers);
        // The overload without a hit result must agree with the one above for the same arguments.
        EXPECT_EQ(
            physics::raycast(row.origin, row.direction, row.maxDistance, row.mask, row.triggers),
            found);
        // Fatal, because a wrongly reported hit or miss would leave nothing sensible to compare or
        // dereference below.
        ASSERT_EQ(found, row.hit != nullptr);
        if (!found)
            continue;
        EXPECT_EQ(hit.collider->sceneObject().name(), row.hit);
        // Hit fractions are floats: far hits are precise to a few parts per million.
        const float tolerance = std::max(1e-3f, row.distance * 1e-5f);
        EXPECT_NEAR(hit.distance, row.distance, tolerance);
        // Adding the distance to x alone works because every row that expects a hit points along
        // +X.
        EXPECT_NEAR(hit.point.x, row.origin.x + row.distance, tolerance);
        EXPECT_NEAR(hit.normal.x, -1.0f, 1e-4f);
    }
}

// The mask is tested against the layer of each collider's own object, not of the body's, so one
// body can be hit at the head or at the legs.
TEST_F(Raycasts, AHitNamesTheColliderOfABodyAndTheBody) {
    // A body of two child colliders on different layers, like a runner's body and head.
    SceneObject& runner = createObject("Tall");
    runner.transform().setPosition({0.0f, 0.0f, 8.0f});
    // Kinematic, so gravity does not shift it during the frame below and the heights stay exact.
    Body& body = addBody(runner, true);
    // Legs span y 0 to 1 and the head 1 to 2, stacked so that a ray from above meets the head
    // first.
    SceneObject& legs = box("Legs", {0.0f, 0.5f, 8.0f}, {1.0f, 1.0f, 1.0f}, &runner.transform());
    SceneObject& head = box("Head", {0.0f, 1.5f, 8.0f}, {1.0f, 1.0f, 1.0f}, &runner.transform());
    head.setLayer(physics::nameToLayer("Runner"));
    (void)legs;

    Ray down{{0.0f, 10.0f, 8.0f}, {0.0f, -1.0f, 0.0f}};
    RaycastHit hit;
    ASSERT_TRUE(physics::raycast(down, hit));
    EXPECT_EQ(hit.collider->sceneObject().name(), "Head");
    EXPECT_EQ(hit.body.get(), &body);
    EXPECT_NEAR(hit.point.y, 2.0f, 1e-3f);
    EXPECT_NEAR(hit.normal.y, 1.0f, 1e-4f);

    // Legs keep the Default layer, so this mask makes the ray pass through the head and stop at y
    // = 1, which is 10 - 1 = 9 away.
    ASSERT_TRUE(physics::raycast(down, hit, physics::kInfinity, physics::layerMask({"Default"})));
    EXPECT_EQ(hit.collider->sceneObject().name(), "Legs");
    EXPECT_NEAR(hit.distance, 9.0f, 1e-3f);

    // The body moved by a step is found where it went.
    runner.getComponent<Body>()->movePosition({0.0f, -3.0f, 8.0f});
    // Runs the one physics step that carries out the move.
    frames(1);
    ASSERT_TRUE(physics::raycast(down, hit));
    // The children went along with the body: the head's top was 2 above the body's origin, so it
    // is now at -3 + 2 = -1.
    EXPECT_NEAR(hit.point.y, -1.0f, 1e-3f);
}

}  // namespace
}  // namespace engine::tests
