// The 2D physics module: bodies following the solver, colliders, and the events after a step.

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/physics2d/Body2D.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/physics2d/Physics2DWorld.h"
#include "support/EngineTest.h"
#include "support/TriggerPassChecks.h"

namespace engine::tests {
namespace {

// Runs short 2D physics scenes and checks positions, velocities and the hooks that components
// receive. The fixture builds a static ground and boxes with bodies, a Recorder logs hooks as text
// on the object it sits on, and a Driver moves or pushes its body during physics steps. A test
// places its objects, runs frames of 0.02 seconds, so that 50 make one simulated second, and then
// reads transforms, bodies and logs. Tests that build a box for each row destroy it at the end of
// the row, so the next box starts alone.
constexpr float kStep = 0.02f;

// Writes every 2D hook it receives as "hook:otherObjectName", and keeps the contacts.
class Recorder : public Behaviour {
    ENGINE_TYPE("Test::Physics2DRecorder", engine::Behaviour)
public:
    std::vector<std::string> seen;
    // Copied so that points and normals can be examined after the run. The colliders they refer to
    // are usable only while those objects exist.
    std::vector<Contact2D> began;

    void onTrigger2DEntered(Collider2D& c) override { note("entered", c); }
    void onTrigger2DStayed(Collider2D& c) override { note("stayed", c); }
    void onTrigger2DLeft(Collider2D& c) override { note("left", c); }
    void onContact2DBegan(const Contact2D& c) override {
        began.push_back(c);
        note("began", *c.collider);
    }
    void onContact2DStayed(const Contact2D& c) override { note("stayed", *c.collider); }
    void onContact2DEnded(const Contact2D& c) override { note("ended", *c.collider); }

    // Compares whole lines, so both the hook and the object's name must match exactly.
    long count(const std::string& line) const { return std::count(seen.begin(), seen.end(), line); }

private:
    // Stores the name as text at the time of the event, so the log stays readable after the other
    // object is destroyed. Trigger and contact hooks both write "stayed", so that word alone does
    // not tell them apart.
    void note(const char* hook, const Collider2D& other) {
        seen.push_back(std::string(hook) + ":" + other.sceneObject().name());
    }
};

// Moves its kinematic body by `step` along X every physics step, or pushes it with `force`.
class Driver : public Behaviour {
    ENGINE_TYPE("Test::Physics2DDriver", engine::Behaviour)
public:
    // A distance per physics step, not a speed: 0.1 at 0.02 s per step is 5 units a second.
    glm::vec2 step{0.0f};
    glm::vec2 force{0.0f};
    // A zero vector switches that kind of drive off. The force is added again in each step because
    // it acts for one step at a time.
    void onPhysicsStep() override {
        auto* body = getComponent<Body2D>();
        if (step != glm::vec2(0.0f))
            body->movePosition(body->position() + step);
        if (force != glm::vec2(0.0f))
            body->addForce(force);
    }
};

// Destroys its own object at once when something enters its trigger.
class DestroyOnEnter : public Behaviour {
    ENGINE_TYPE("Test::Physics2DDestroyOnEnter", engine::Behaviour)
public:
    // The object goes away while hooks are still being delivered, and this component goes with it,
    // so no member should be used after the call.
    void onTrigger2DEntered(Collider2D&) override { destroyImmediate(sceneObject()); }
};

class Physics2D : public EngineTest {
protected:
    Physics2D() { world().createScene("Main"); }

    // A collider without a body, which the solver treats as fixed scenery.
    SceneObject& ground() {
        SceneObject& o = createObject("Ground");
        o.addComponent<BoxCollider2D>().setSize({20.0f, 1.0f});  // top at y = 0.5
        return o;
    }
    // The collider keeps its default size, one unit high: resting on the ground's top at 0.5, the
    // box has its centre at 1.
    SceneObject& box(glm::vec3 at, BodyType2D type = BodyType2D::Dynamic) {
        SceneObject& o = createObject("Box");
        o.transform().setPosition(at);
        o.addComponent<Body2D>().setBodyType(type);
        o.addComponent<BoxCollider2D>();
        return o;
    }
};

TEST_F(Physics2D, BoxFallsOntoStaticGroundAndRests) {
    ground();
    SceneObject& falling = box({3.0f, 4.0f, 7.0f});
    auto& recorder = falling.addComponent<Recorder>();
    auto& body = *falling.getComponent<Body2D>();

    // After 0.2 s the box must be falling freely, still far above its resting height.
    frames(10, kStep);
    EXPECT_LT(falling.transform().position().y, 4.0f - 0.1f);
    EXPECT_LT(body.velocity().y, -1.0f);
    frames(140, kStep);

    const glm::vec3 p = falling.transform().position();
    EXPECT_NEAR(p.y, 1.0f, 0.02f);  // half a unit above the ground's top
    EXPECT_NEAR(p.x, 3.0f, 1e-3f);
    // The solver works in X and Y only, so the depth given to the transform has to survive the
    // simulation.
    EXPECT_FLOAT_EQ(p.z, 7.0f);
    EXPECT_NEAR(falling.transform().eulerAngles().z, 0.0f, 0.1f);
    EXPECT_NEAR(body.velocity().y, 0.0f, 0.01f);
    EXPECT_EQ(recorder.count("began:Ground"), 1);
    // No end of contact may be logged while the box rests; a bounce or jitter that broke the
    // contact would show up here.
    EXPECT_EQ(recorder.count("ended:Ground"), 0);
    EXPECT_GT(recorder.count("stayed:Ground"), 50);

    // Moving the object moves the body: lifted, it falls and lands again.
    falling.transform().setPosition({-2.0f, 3.0f, 7.0f});
    frames(150, kStep);
    EXPECT_NEAR(falling.transform().position().x, -2.0f, 1e-3f);
    EXPECT_NEAR(falling.transform().position().y, 1.0f, 0.02f);
    // Lifting the box ends the first contact, and the second landing begins a new one.
    EXPECT_EQ(recorder.count("ended:Ground"), 1);
    EXPECT_EQ(recorder.count("began:Ground"), 2);
}

TEST_F(Physics2D, KinematicBodyCrossingATriggerEntersStaysAndLeavesOnce) {
    SceneObject& zone = createObject("Zone");
    zone.addComponent<BoxCollider2D>().setSize({2.0f, 2.0f});
    zone.getComponent<BoxCollider2D>()->setTrigger(true);
    auto& zoneLog = zone.addComponent<Recorder>();

    // The collider sits on a child: its events reach the child and the body's object.
    SceneObject& mover = createObject("Mover");
    mover.transform().setPosition({-3.0f, 0.0f, 0.0f});
    mover.addComponent<Body2D>().setBodyType(BodyType2D::Kinematic);
    mover.addComponent<Driver>().step = {0.1f, 0.0f};
    auto& moverLog = mover.addComponent<Recorder>();
    SceneObject& shape = createObject("Shape", &mover.transform());
    // The zone spans -1 to 1, so a circle of radius 0.25 overlaps it while its centre lies between
    // -1.25 and 1.25. That is 2.5 units, or about 25 steps.
    shape.addComponent<CircleCollider2D>().setRadius(0.25f);
    auto& shapeLog = shape.addComponent<Recorder>();
    ASSERT_EQ(shape.getComponent<Collider2D>()->attachedBody(), mover.getComponent<Body2D>());

    // 60 steps of 0.1 carry the mover from -3 to 3; the tolerance allows for one step more or
    // less.
    frames(60, kStep);
    EXPECT_NEAR(mover.transform().position().x, 3.0f, 0.11f);
    EXPECT_NEAR(shape.transform().position().x, mover.transform().position().x, 1e-5f);

    struct Row {
        const char* who;
        const Recorder* log;
        const char* other;
    };
    // The zone sees "Shape", the object that holds the collider, and not "Mover", which holds the
    // body.
    for (const Row& row : {Row{"zone", &zoneLog, "Shape"}, Row{"mover", &moverLog, "Zone"},
                           Row{"shape", &shapeLog, "Zone"}}) {
        SCOPED_TRACE(row.who);
        // About 2.5 units of overlap at 0.1 per step.
        expectOnePassThrough(row.log->seen, row.other, 15);
    }
}

TEST_F(Physics2D, LandingReportsContactPointsOnTheGroundAndNormalsTowardsEachSide) {
    auto& groundLog = ground().addComponent<Recorder>();
    SceneObject& falling = box({2.0f, 1.5f, 0.0f});
    // The bottom edge starts at 1.25, a drop of 0.75 to the ground, and spans X from 1.5 to 2.5.
    falling.getComponent<BoxCollider2D>()->setSize({1.0f, 0.5f});
    auto& boxLog = falling.addComponent<Recorder>();

    frames(40, kStep);

    struct Row {
        const char* who;
        const Recorder* log;
        glm::vec2 normal;
        const char* other;
    };
    // The normal points from the other collider towards the object that receives the hook: up for
    // the box, down for the ground.
    for (const Row& row : {Row{"box", &boxLog, {0.0f, 1.0f}, "Ground"},
                           Row{"ground", &groundLog, {0.0f, -1.0f}, "Box"}}) {
        SCOPED_TRACE(row.who);
        // Stops the test here if the contact is missing, because front() on an empty vector is
        // undefined.
        ASSERT_EQ(row.log->began.size(), 1u);
        const Contact2D& c = row.log->began.front();
        EXPECT_EQ(c.collider->sceneObject().name(), row.other);
        // `collider` is the far side of the contact and `otherCollider` the receiver's own, so it
        // belongs to the falling box only in the box's row.
        EXPECT_EQ(&c.otherCollider->sceneObject() == &falling, row.other == std::string("Ground"));
        EXPECT_NEAR(c.normal.x, row.normal.x, 1e-4f);
        EXPECT_NEAR(c.normal.y, row.normal.y, 1e-4f);
        ASSERT_EQ(c.pointCount, 2);
        std::vector<float> xs{c.points[0].x, c.points[1].x};
        // The order of the two points is not relied on, so they are sorted before being matched to
        // the left and right corners.
        std::sort(xs.begin(), xs.end());
        EXPECT_NEAR(xs[0], 1.5f, 0.02f);  // the box's bottom corners
        EXPECT_NEAR(xs[1], 2.5f, 0.02f);
        for (int i = 0; i < 2; ++i)
            EXPECT_NEAR(c.points[i].y, 0.5f, 0.05f);
    }
    EXPECT_EQ(boxLog.began.front().body, nullptr);  // the ground has no body
    EXPECT_EQ(groundLog.began.front().body, falling.getComponent<Body2D>());
}

TEST_F(Physics2D, ContinuousForceAcceleratesByForceOverMass) {
    struct Row {
        float mass;
        glm::vec2 force;
    };
    for (const Row& row :
         {Row{1.0f, {4.0f, 0.0f}}, Row{2.0f, {4.0f, 0.0f}}, Row{0.5f, {0.0f, -3.0f}}}) {
        SCOPED_TRACE(row.mass);
        SceneObject& o = box({0.0f, 0.0f, 0.0f});
        // Without gravity the applied force is the only thing that changes the velocity.
        Physics2DWorld::forCurrentWorld().setGravity({0.0f, 0.0f});
        auto& body = *o.getComponent<Body2D>();
        body.setMass(row.mass);
        auto& driver = o.addComponent<Driver>();
        driver.force = row.force;

        frames(50, kStep);  // one second
        // Force 4 on mass 2 gives an acceleration of 2: after one second the velocity is 2 and the
        // distance 1. Advancing velocity before position adds 0.01 times the acceleration, at most
        // 0.06 in these rows, which the 0.1 tolerance covers.
        const glm::vec2 expected = row.force / row.mass;
        EXPECT_NEAR(body.velocity().x, expected.x, 0.05f);
        EXPECT_NEAR(body.velocity().y, expected.y, 0.05f);
        // x = a t^2 / 2, give or take the integration order.
        EXPECT_NEAR(o.transform().position().x, expected.x / 2.0f, 0.1f);
        EXPECT_NEAR(o.transform().position().y, expected.y / 2.0f, 0.1f);

        // The force lasts only as long as it is applied.
        driver.force = {0.0f, 0.0f};
        frames(10, kStep);
        EXPECT_NEAR(body.velocity().x, expected.x, 0.05f);
        EXPECT_NEAR(body.velocity().y, expected.y, 0.05f);
        // The boxes of all rows start at the origin, so one left behind would collide with the
        // next.
        destroyImmediate(o);
    }
}

TEST_F(Physics2D, AnImpulseChangesTheVelocityAtOnceAndOnlyDynamicBodiesRespond) {
    struct Row {
        BodyType2D type;
        float mass;
        glm::vec2 impulse;
        glm::vec2 expected;
    };
    // For dynamic bodies the expected velocity is impulse over mass: (2, -8) over 4 is (0.5, -2).
    // The other types stay at rest.
    const Row rows[] = {
        {BodyType2D::Dynamic, 1.0f, {3.0f, 0.0f}, {3.0f, 0.0f}},
        {BodyType2D::Dynamic, 4.0f, {2.0f, -8.0f}, {0.5f, -2.0f}},
        {BodyType2D::Kinematic, 1.0f, {3.0f, 0.0f}, {0.0f, 0.0f}},
        {BodyType2D::Static, 1.0f, {3.0f, 0.0f}, {0.0f, 0.0f}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << static_cast<int>(row.type) << " " << row.mass);
        SceneObject& o = box({0.0f, 0.0f, 0.0f}, row.type);
        Physics2DWorld::forCurrentWorld().setGravity({0.0f, 0.0f});
        auto& body = *o.getComponent<Body2D>();
        body.setMass(row.mass);
        body.addForce(row.impulse, ForceMode2D::Impulse);
        // Read before any frame has run, so the impulse must not wait for the next step.
        EXPECT_NEAR(body.velocity().x, row.expected.x, 1e-4f);
        EXPECT_NEAR(body.velocity().y, row.expected.y, 1e-4f);
        body.addForce(row.impulse);  // a force, between steps: it acts in the next step
        frames(1, kStep);
        // One step of force adds force / mass * 0.02. For (2, -8) on mass 4 that is (0.01, -0.04),
        // still visible at a tolerance of 0.001.
        const glm::vec2 gained = row.impulse / row.mass * kStep;
        const bool moves = row.type == BodyType2D::Dynamic;
        EXPECT_NEAR(body.velocity().x, row.expected.x + (moves ? gained.x : 0.0f), 1e-3f);
        EXPECT_NEAR(body.velocity().y, row.expected.y + (moves ? gained.y : 0.0f), 1e-3f);
        destroyImmediate(o);
    }
}

TEST_F(Physics2D, AHookThatDestroysItsOwnObjectAtOnceEndsThatObjectsHooks) {
    SceneObject& zone = createObject("Zone");
    zone.addComponent<BoxCollider2D>().setSize({2.0f, 2.0f});
    zone.getComponent<BoxCollider2D>()->setTrigger(true);
    zone.addComponent<DestroyOnEnter>();
    zone.addComponent<Recorder>();  // after the destroyer: must never be called
    // Reads as false once the object is destroyed, so the check after the run does not touch the
    // dead `zone` reference.
    const Ref<SceneObject> zoneRef(zone);

    SceneObject& mover = box({-2.0f, 0.0f, 0.0f}, BodyType2D::Kinematic);
    mover.addComponent<Driver>().step = {0.1f, 0.0f};
    auto& moverLog = mover.addComponent<Recorder>();

    // The box's right edge starts at -1.5 and reaches the zone's edge at -1 after about 5 steps;
    // the rest run with the zone gone.
    frames(20, kStep);
    EXPECT_FALSE(zoneRef) << "the zone destroyed itself on the first touch";
    // Zero or one, as the zone may be destroyed before the mover's own hook is due. A "stayed"
    // would mean the destroyed zone was still reported.
    EXPECT_LE(moverLog.count("entered:Zone"), 1);
    EXPECT_EQ(moverLog.count("stayed:Zone"), 0);
}

}  // namespace
}  // namespace engine::tests
