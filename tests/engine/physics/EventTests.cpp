// 3D trigger and contact events: who gets them, how often, with which data, and what ends them.

#include <glm/geometric.hpp>

#include "PhysicsTestSupport.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics2d/Body2D.h"
#include "engine/physics2d/Collider2D.h"
#include "support/TriggerPassChecks.h"

namespace engine::tests {
namespace {

using PhysicsEvents = PhysicsTest;

TEST_F(PhysicsEvents, KinematicBodyMovedThroughATriggerEntersStaysAndLeavesOnce) {
    SceneObject& zone = box("Zone", {0.0f, 0.0f, 0.0f}, {2.0f, 2.0f, 2.0f});
    zone.getComponent<BoxCollider>()->setTrigger(true);
    auto& zoneLog = zone.addComponent<PhysicsRecorder>();

    // The collider sits on a child: its events reach the child and the body's object.
    SceneObject& mover = createObject("Mover");
    mover.transform().setPosition({-3.0f, 0.0f, 0.0f});
    addBody(mover, true);
    // Sixty steps of 0.1 carry the mover from -3 to 3. The position check allows 0.11, a little
    // over one step.
    mover.addComponent<PhysicsDriver>().step = {0.1f, 0.0f, 0.0f};
    auto& moverLog = mover.addComponent<PhysicsRecorder>();
    SceneObject& shape = createObject("Shape", &mover.transform());
    shape.addComponent<SphereCollider>().setRadius(0.25f);
    auto& shapeLog = shape.addComponent<PhysicsRecorder>();
    // The collider must have found the body on its parent; otherwise the mover would get no
    // events.
    ASSERT_EQ(shape.getComponent<Collider>()->attachedBody(), mover.getComponent<Body>());

    frames(60);
    EXPECT_NEAR(mover.transform().position().x, 3.0f, 0.11f);
    EXPECT_NEAR(shape.transform().position().x, mover.transform().position().x, 1e-5f);

    struct Row {
        const char* who;
        const PhysicsRecorder* log;
        const char* other;
    };
    // Events name the object that holds the other collider, so the zone sees Shape and not Mover,
    // while both the mover and its child see Zone.
    for (const Row& row : {Row{"zone", &zoneLog, "Shape"}, Row{"mover", &moverLog, "Zone"},
                           Row{"shape", &shapeLog, "Zone"}}) {
        SCOPED_TRACE(row.who);
        // About 2.5 units of overlap at 0.1 per step.
        expectOnePassThrough(row.log->seen, row.other, 20, 27);
    }
}

// Each side: a static collider, a kinematic body or a dynamic one; solid or a trigger.
enum class Side { Static, Kinematic, Dynamic };

TEST_F(PhysicsEvents, TriggersNeedABodyOnOneSideAndContactsADynamicBody) {
    struct Row {
        Side a;
        bool aTrigger;
        Side b;
        bool bTrigger;
        const char* expected;  // the first event each side gets, or "" for none
    };
    // The rows show two rules. A pair with a trigger reports as soon as one side has a body, even
    // a kinematic one; a solid pair reports just when one side is dynamic, so kinematic against
    // static or kinematic stays silent.
    const Row rows[] = {
        {Side::Kinematic, true, Side::Kinematic, false, "entered"},  // a bullet and a runner
        {Side::Kinematic, true, Side::Static, false, "entered"},     // a bullet and a wall
        {Side::Static, true, Side::Kinematic, false, "entered"},     // a pickup and a runner
        {Side::Kinematic, true, Side::Kinematic, true, "entered"},
        {Side::Static, true, Side::Static, false, ""},
        {Side::Kinematic, false, Side::Static, false, ""},
        {Side::Kinematic, false, Side::Kinematic, false, ""},
        {Side::Dynamic, false, Side::Kinematic, false, "began"},
        {Side::Dynamic, false, Side::Static, false, "began"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(row.a) << row.aTrigger << " / "
                                        << static_cast<int>(row.b) << row.bTrigger);
        // Builds one side and returns its recorder, through which the object is reached again for
        // cleanup. A static side is a collider with no body at all.
        auto make = [&](const char* name, Side side, bool trigger, float x) -> PhysicsRecorder& {
            SceneObject& o = box(name, {x, 0.0f, 0.0f}, {1.0f, 1.0f, 1.0f});
            o.getComponent<BoxCollider>()->setTrigger(trigger);
            if (side != Side::Static) {
                Body& body = addBody(o, side == Side::Kinematic);
                // Without gravity a dynamic side stays where it was placed, so the overlap does
                // not depend on falling.
                body.setUseGravity(false);
            }
            return o.addComponent<PhysicsRecorder>();
        };
        PhysicsRecorder& a = make("A", row.a, row.aTrigger, 0.0f);
        PhysicsRecorder& b = make("B", row.b, row.bTrigger, 0.8f);  // overlapping by 0.2
        frames(3);
        const std::string expected = row.expected;
        if (expected.empty()) {
            EXPECT_TRUE(a.seen.empty());
            EXPECT_TRUE(b.seen.empty());
        } else {
            ASSERT_FALSE(a.seen.empty());
            ASSERT_FALSE(b.seen.empty());
            EXPECT_EQ(a.seen.front(), expected + ":B");
            EXPECT_EQ(b.seen.front(), expected + ":A");
            // Three frames have passed with the pair overlapping, yet the first event must not
            // repeat.
            EXPECT_EQ(a.count(expected + ":B"), 1);
        }
        destroyImmediate(a.sceneObject());
        destroyImmediate(b.sceneObject());
    }
}

TEST_F(PhysicsEvents, LandingReportsContactPointsNormalsAndTheMeetingSpeed) {
    SceneObject& ground = box("Ground", {0.0f, -0.5f, 0.0f}, {20.0f, 1.0f, 20.0f});
    auto& groundLog = ground.addComponent<PhysicsRecorder>();
    // The underside starts at 0.5, so the box falls half a unit before it meets the ground.
    SceneObject& falling = box("Box", {2.0f, 0.75f, 1.0f}, {2.0f, 0.5f, 1.0f});
    Body& body = addBody(falling);
    auto& boxLog = falling.addComponent<PhysicsRecorder>();

    frames(40);

    struct Row {
        const char* who;
        const PhysicsRecorder* log;
        glm::vec3 normal;
        const char* other;
    };
    for (const Row& row : {Row{"box", &boxLog, {0.0f, 1.0f, 0.0f}, "Ground"},
                           Row{"ground", &groundLog, {0.0f, -1.0f, 0.0f}, "Box"}}) {
        SCOPED_TRACE(row.who);
        // A bounce or a flickering contact would add a second entry.
        ASSERT_EQ(row.log->began.size(), 1u);
        const Contact& c = row.log->began.front();
        EXPECT_EQ(c.collider->sceneObject().name(), row.other);
        // Converting one side to std::string compares the text; two plain character pointers would
        // compare addresses.
        EXPECT_EQ(c.thisCollider->sceneObject().name(),
                  row.who == std::string("box") ? "Box" : "Ground");
        ASSERT_EQ(c.pointCount, 4);
        // The four bottom corners of the box, on the ground's top.
        for (int i = 0; i < c.pointCount; ++i) {
            const ContactPoint& p = c.points[static_cast<std::size_t>(i)];
            // Each side gets the normal that points towards itself: up for the box, down for the
            // ground.
            EXPECT_NEAR(glm::distance(p.normal, row.normal), 0.0f, 1e-3f);
            // The box is 2 wide and 1 deep around (2, 1), so the corners lie at x = 1 or 3 and z =
            // 0.5 or 1.5.
            EXPECT_NEAR(std::abs(p.point.x - 2.0f), 1.0f, 0.02f);
            EXPECT_NEAR(std::abs(p.point.z - 1.0f), 0.5f, 0.02f);
            EXPECT_NEAR(p.point.y, 0.0f, 0.03f);
            EXPECT_LT(p.separation, 0.03f);
        }
        // The box fell half a unit: it met the ground at about 3 m/s.
        const float closing =
            row.who == std::string("box") ? c.relativeVelocity.y : -c.relativeVelocity.y;
        // The relative velocity is the other side's minus one's own: 0 - (-3) = 3 for the box and
        // -3 for the ground, hence the sign flip above. Falling 0.5 at about 9.8 m/s² gives
        // roughly 3.1 m/s.
        EXPECT_NEAR(closing, 3.0f, 0.35f);
    }
    EXPECT_EQ(boxLog.began.front().body, nullptr);  // the ground has no body
    EXPECT_EQ(boxLog.began.front().thisBody, &body);
    EXPECT_EQ(groundLog.began.front().body, &body);
    ASSERT_FALSE(boxLog.stayed.empty());
    EXPECT_EQ(boxLog.stayed.back().pointCount, 4);
}

TEST_F(PhysicsEvents, DisablingAColliderOrItsObjectEndsItsContactsSilently) {
    struct Row {
        const char* how;
        std::function<void(SceneObject&)> off;
        std::function<void(SceneObject&)> on;
    };
    const Row rows[] = {
        {"collider disabled",
         [](SceneObject& o) { o.getComponent<BoxCollider>()->setEnabled(false); },
         [](SceneObject& o) { o.getComponent<BoxCollider>()->setEnabled(true); }},
        {"object deactivated", [](SceneObject& o) { o.setActive(false); },
         [](SceneObject& o) { o.setActive(true); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.how);
        SceneObject& ground = box("Ground", {0.0f, -0.5f, 0.0f}, {20.0f, 1.0f, 20.0f});
        auto& groundLog = ground.addComponent<PhysicsRecorder>();
        SceneObject& resting = box("Box", {0.0f, 0.5f, 0.0f}, {1.0f, 1.0f, 1.0f});
        addBody(resting);
        auto& boxLog = resting.addComponent<PhysicsRecorder>();
        frames(20);
        ASSERT_EQ(boxLog.count("began:Ground"), 1);

        row.off(ground);
        // The counts are taken after the switch-off, so they measure what the next five frames
        // add. The check for zero ended events at the end of the row also covers the switch-off
        // itself.
        const std::size_t boxSeen = boxLog.seen.size();
        const std::size_t groundSeen = groundLog.seen.size();
        frames(5);
        // No ended event on either side, no stay, and the box falls: the ground is gone.
        EXPECT_EQ(boxLog.seen.size(), boxSeen);
        EXPECT_EQ(groundLog.seen.size(), groundSeen);
        // Five steps are 0.1 s, in which the box drops about 0.06 from its resting height of 0.5.
        EXPECT_LT(resting.transform().position().y, 0.45f);

        // Back on, the pair starts afresh.
        row.on(ground);
        frames(2);
        // The count rises from 1 to 2 with no ended event between, so code that pairs began with
        // ended cannot rely on these matching when a collider is switched off.
        EXPECT_EQ(boxLog.count("began:Ground"), 2);
        EXPECT_EQ(boxLog.count("ended:Ground"), 0);
        destroyImmediate(ground);
        destroyImmediate(resting);
    }
}

// Destroys its target from inside the trigger hook, as game code does when a bullet hits.
class DestroyOnTouch : public Behaviour {
    ENGINE_TYPE("Test::PhysicsDestroyOnTouch", engine::Behaviour)
public:
    Ref<SceneObject> target;
    bool immediate = false;
    void onTriggerEntered(Collider&) override {
        // The reference yields null once the target is gone, so a later trigger event does
        // nothing.
        SceneObject* t = target.get();
        if (!t)
            return;
        // The immediate form removes the object while events are still being delivered, possibly
        // the very object whose hook is running, so nothing may touch it afterwards.
        if (immediate)
            destroyImmediate(*t);
        else
            destroy(*t);
    }
};

TEST_F(PhysicsEvents, DestroyingObjectsInsideAHookIsSafe) {
    struct Row {
        const char* how;
        bool immediate;
        bool destroyRunner;  // else the bullet destroys itself
    };
    for (const Row& row :
         {Row{"deferred, runner", false, true}, Row{"deferred, own", false, false},
          Row{"immediate, runner", true, true}, Row{"immediate, own", true, false}}) {
        SCOPED_TRACE(row.how);
        // Two bullets overlap one runner in the same step; the first one destroys something.
        SceneObject& runner = box("Runner", {0.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 1.0f});
        addBody(runner, true);
        auto& runnerLog = runner.addComponent<PhysicsRecorder>();
        auto bullet = [&](const char* name, float z) -> SceneObject& {
            SceneObject& o = createObject(name);
            o.transform().setPosition({0.0f, 0.0f, z});
            addBody(o, true);
            o.addComponent<SphereCollider>().setTrigger(true);
            return o;
        };
        // A sphere of radius 0.5 at z = 0.7 reaches 0.3 into the runner, whose face is at 0.5. The
        // bullets are 1.4 apart, so they do not touch each other.
        SceneObject& first = bullet("First", 0.7f);
        SceneObject& second = bullet("Second", -0.7f);
        auto& destroyer = first.addComponent<DestroyOnTouch>();
        destroyer.target = row.destroyRunner ? &runner : &first;
        destroyer.immediate = row.immediate;
        // Plain C++ references would dangle once an object is destroyed; these can be asked
        // afterwards whether it still exists.
        const Ref<SceneObject> runnerRef(runner);
        const Ref<SceneObject> firstRef(first);

        frames(3);
        EXPECT_EQ(static_cast<bool>(runnerRef), !row.destroyRunner);
        EXPECT_EQ(static_cast<bool>(firstRef), row.destroyRunner);
        // The recorder belongs to the runner, so it may be read only while the runner lives. When
        // the first bullet removes itself, the second one's event must still arrive.
        if (!row.destroyRunner) {
            EXPECT_EQ(runnerLog.count("entered:Second"), 1);
        }
        // Removes whichever of the two is still alive; the second bullet is never a target and is
        // destroyed separately below.
        for (const Ref<SceneObject>& left : {runnerRef, firstRef}) {
            if (SceneObject* o = left.get())
                destroyImmediate(*o);
        }
        destroyImmediate(second);
    }
}

// Notes the order in which 3D and planar trigger hooks arrive.
class OrderRecorder : public Behaviour {
    ENGINE_TYPE("Test::PhysicsOrderRecorder", engine::Behaviour)
public:
    // Both hooks append to one list, which is what keeps their relative order.
    std::vector<std::string> seen;
    void onTriggerEntered(Collider&) override { seen.push_back("3d"); }
    void onTrigger2DEntered(Collider2D&) override { seen.push_back("2d"); }
};

TEST_F(PhysicsEvents, ThreeDimensionalEventsComeBeforePlanarOnesInAStep) {
    // The planar world is made first; the 3D world still delivers first.
    SceneObject& probe = createObject("Probe");
    // The probe carries a planar body and a 3D body at once, and meets one zone of each kind at
    // the origin, so a single step brings both events.
    probe.addComponent<Body2D>().setBodyType(BodyType2D::Kinematic);
    probe.addComponent<CircleCollider2D>().setTrigger(true);
    createObject("PlanarZone").addComponent<BoxCollider2D>();
    addBody(probe, true);
    probe.addComponent<SphereCollider>().setTrigger(true);
    box("Zone", {0.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 1.0f});
    auto& order = probe.addComponent<OrderRecorder>();

    frames(1);
    // Comparing the whole list also catches a missing or repeated event, not just a wrong order.
    EXPECT_EQ(order.seen, (std::vector<std::string>{"3d", "2d"}));
}

}  // namespace
}  // namespace engine::tests
