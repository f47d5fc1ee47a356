// Line and trail renderers: the points the drawing reads, how trails lay and drop them, and the
// effect components' settings in scene files.

#include <string>

#include "engine/core/MathUtil.h"
#include "engine/core/World.h"
#include "engine/render/effects/LineRenderer.h"
#include "engine/render/effects/ParticleEffect.h"
#include "engine/render/effects/TrailRenderer.h"
#include "engine/scene/SceneLoader.h"
#include "support/EngineTest.h"

namespace engine::tests {
namespace {

// Seconds per frame. Ages in these tests are multiples of it.
constexpr float kStep = 0.1f;

class LineAndTrailTest : public EngineTest {
protected:
    LineAndTrailTest() { world().createScene("Main"); }

    // A trail on an object that moves `speed` units along +X after each frame.
    TrailRenderer& trailMovingAt(float speed) {
        // Also sets the object and speed that move() works with, so it has to be called before
        // move().
        SceneObject& o = createObject("Bullet");
        auto& trail = o.addComponent<TrailRenderer>();
        trail.time = 0.45f;  // clear of the 0.1 s frame ticks
        trail.minVertexDistance = 0.1f;
        speed_ = speed;
        object_ = &o;
        return trail;
    }
    void move(int count) {
        // The frame runs before the step, so the trail sees the object where the previous round
        // left it. At speed 1, move(10) shows it x = 0 to 9 and leaves it at 10.
        for (int i = 0; i < count; ++i) {
            frames(1, kStep);
            object_->transform().translate({speed_, 0.0f, 0.0f}, Space::World);
        }
    }

    // Null until trailMovingAt() sets it; move() uses it without a check.
    SceneObject* object_ = nullptr;
    // Units per frame, not per second. Tests change it midway to slow or stop the object.
    float speed_ = 0.0f;
};

TEST_F(LineAndTrailTest, ALineKeepsItsPointsAndReportsBadIndices) {
    SceneObject& path = createObject("Path");
    path.transform().setPosition({0.0f, 0.0f, 5.0f});
    auto& line = path.addComponent<LineRenderer>();
    // Index 1 is left unset on purpose: a new point starts at the origin.
    line.setPositionCount(3);
    line.setPosition(0, {1.0f, 0.0f, 0.0f});
    line.setPosition(2, {0.0f, 2.0f, 0.0f});
    EXPECT_EQ(line.positionCount(), 3);
    EXPECT_TRUE(approxEqual(line.getPosition(1), glm::vec3(0.0f)));
    EXPECT_TRUE(approxEqual(line.worldPosition(0), glm::vec3(1.0f, 0.0f, 0.0f)));
    // The same stored point is now read relative to the object: (1, 0, 0) plus the object's (0, 0,
    // 5) gives (1, 0, 5).
    line.useWorldSpace = false;
    EXPECT_TRUE(approxEqual(line.worldPosition(0), glm::vec3(1.0f, 0.0f, 5.0f)));

    // With three points the valid indices are 0 to 2. A bad index logs an error and neither adds a
    // point nor throws.
    line.setPosition(3, {9.0f, 9.0f, 9.0f});
    line.setPosition(-1, {9.0f, 9.0f, 9.0f});
    EXPECT_EQ(line.positionCount(), 3);
    ASSERT_EQ(log.errors().size(), 2u);
    EXPECT_NE(log.errors()[0].find("/Path"), std::string::npos) << log.errors()[0];
    EXPECT_NE(log.errors()[0].find("index 3"), std::string::npos) << log.errors()[0];

    // Shrinking drops points from the end and keeps the first ones.
    line.setPositionCount(1);
    EXPECT_TRUE(approxEqual(line.getPosition(0), glm::vec3(1.0f, 0.0f, 0.0f)));
    // A negative count is taken as zero.
    line.setPositionCount(-4);
    EXPECT_EQ(line.positionCount(), 0);

    line.startWidth = 0.2f;
    line.endWidth = 0.0f;
    line.startColor = {1.0f, 0.0f, 0.0f, 1.0f};
    line.endColor = {0.0f, 0.0f, 1.0f, 0.0f};
    EXPECT_FLOAT_EQ(line.widthAt(0.5f), 0.1f);
    // Positions past the end are held at 1. Without that, 2.0 would give 0.2 - 2 * 0.2 = -0.2, a
    // negative width.
    EXPECT_FLOAT_EQ(line.widthAt(2.0f), 0.0f);
    // Alpha is blended like the other channels: halfway from 1 to 0 is 0.5.
    EXPECT_EQ(line.colorAt(0.5f), (Color{0.5f, 0.0f, 0.5f, 0.5f}));
}

TEST_F(LineAndTrailTest, TrailPointsAreLaidAsTheObjectMovesAndExpireAfterTheTrailTime) {
    TrailRenderer& trail = trailMovingAt(1.0f);
    // Points are laid at x = 0 to 9 with final ages 0.9 down to 0. Those aged 0 to 0.4 are within
    // 0.45 s, which leaves x = 5 to 9.
    move(10);
    // One point per frame; points of 0.5 s and older are gone.
    ASSERT_EQ(trail.pointCount(), 5);
    EXPECT_NEAR(trail.points().front().age, 0.4f, 1e-4f);
    EXPECT_NEAR(trail.points().back().age, 0.0f, 1e-6f);
    EXPECT_NEAR(trail.points().back().position.x, 9.0f, 1e-4f);
    EXPECT_NEAR(trail.points().front().position.x, 5.0f, 1e-4f);
    // The head is where the object is now, one step beyond the last point, since move() translates
    // after the frame.
    EXPECT_NEAR(trail.headPosition().x, 10.0f, 1e-4f);

    // Standing still adds nothing; the old points run out.
    speed_ = 0.0f;
    // The first of these frames still sees the object one unit past the last point and lays x =
    // 10. Ten frames outlast the trail time, yet one point stays at the object while the trail is
    // emitting.
    move(10);
    ASSERT_EQ(trail.pointCount(), 1);
    EXPECT_NEAR(trail.points().front().position.x, 10.0f, 1e-4f);

    // Steps shorter than minVertexDistance do not lay points.
    trail.time = 100.0f;
    // The trail time is now so long that no point expires, so the count can change only through
    // new points.
    speed_ = 0.04f;
    move(3);  // the frames see the object 0, 0.04 and 0.08 from the point
    EXPECT_EQ(trail.pointCount(), 1);
    // The fourth frame sees the object 0.12 away, which is past the 0.1 minimum.
    move(1);
    EXPECT_EQ(trail.pointCount(), 2);
}

TEST_F(LineAndTrailTest, ATrailThatStopsEmittingOnlyLosesPointsAndClearStartsAfresh) {
    TrailRenderer& trail = trailMovingAt(1.0f);
    move(3);
    ASSERT_EQ(trail.pointCount(), 3);
    trail.emitting = false;
    // The points were aged 0.2, 0.1 and 0. Three more frames make that 0.5, 0.4 and 0.3, so just
    // the first passes 0.45 s.
    move(3);
    EXPECT_EQ(trail.pointCount(), 2) << "no new points, the old ones age out";
    move(3);
    // Unlike an emitting trail at rest, one that has stopped emitting does not hold on to a last
    // point.
    EXPECT_EQ(trail.pointCount(), 0);

    trail.emitting = true;
    move(3);
    trail.clear();
    EXPECT_EQ(trail.pointCount(), 0);
    // Runs a bare frame instead of move(), so the object is still at the point just laid when the
    // two are compared.
    frames(1, kStep);
    ASSERT_EQ(trail.pointCount(), 1) << "after a clear the trail starts where the object is";
    EXPECT_NEAR(trail.points().front().position.x, object_->transform().position().x, 1e-5f);
}

TEST_F(LineAndTrailTest, ATrailKeepsAtMostMaxPointsAndStandsStillWhileTheGameIsPaused) {
    TrailRenderer& trail = trailMovingAt(1.0f);
    // Rules out expiry, so that maxPoints alone limits the trail. Of the points at x = 0 to 9 the
    // oldest are dropped, which leaves 6 to 9.
    trail.time = 100.0f;
    trail.maxPoints = 4;
    move(10);
    ASSERT_EQ(trail.pointCount(), 4);
    EXPECT_NEAR(trail.points().back().position.x, 9.0f, 1e-4f);
    EXPECT_NEAR(trail.points().front().position.x, 6.0f, 1e-4f);

    speed_ = 0.0f;
    move(1);  // the point where the object stopped
    Time::setTimeScale(0.0f);
    // Read after the time scale is set to zero; the five frames below must not add to it.
    const float age = trail.points().front().age;
    move(5);
    EXPECT_EQ(trail.pointCount(), 4);
    EXPECT_FLOAT_EQ(trail.points().front().age, age);
    // The time scale is set through a static call and not on an object of this test, so it is put
    // back.
    Time::setTimeScale(1.0f);
}

TEST_F(LineAndTrailTest, EffectSettingsComeFromSceneFiles) {
    // The loaded scene is handed to the world, so the effects are live when they are checked and
    // not just parsed.
    world().addLoadedScene(SceneLoader::loadText(R"({ "objects": [
        { "name": "Confetti", "components": [
            { "type": "engine::ParticleEffect", "duration": 1.5, "looping": false,
              "playOnAwake": false, "startLifetime": {"min": 1, "max": 2},
              "startColorMax": [1, 0, 0, 1], "simulationSpace": "World", "shape": "Sphere",
              "maxParticles": 64, "rateOverTime": 0,
              "bursts": [ {"time": 0, "count": 40}, {"time": 0.5, "count": 3, "cycles": 2} ],
              "autoRandomSeed": false, "randomSeed": 7 },
            { "type": "engine::LineRenderer", "positions": [[0, 0, 0], [1, 2, 3]],
              "startWidth": 0.15, "loop": true, "numCapVertices": 50, "sortingOrder": -1 },
            { "type": "engine::TrailRenderer", "time": 0.3, "emitting": false } ] } ] })",
                                                 "effects.scene.json", "Effects"));
    SceneObject* object = world().findObject("Confetti");
    ASSERT_NE(object, nullptr);
    const auto* effect = object->getComponent<ParticleEffect>();
    ASSERT_NE(effect, nullptr);
    EXPECT_FLOAT_EQ(effect->duration, 1.5f);
    EXPECT_FALSE(effect->looping);
    // It follows from playOnAwake being false in the file.
    EXPECT_FALSE(effect->isPlaying());
    EXPECT_FLOAT_EQ(effect->startLifetime.max, 2.0f);
    EXPECT_EQ(effect->startColorMax, (Color{1, 0, 0, 1}));
    // Enumerations are written by entry name in the file.
    EXPECT_EQ(effect->simulationSpace, ParticleSpace::World);
    EXPECT_EQ(effect->shape, ParticleShape::Sphere);
    ASSERT_EQ(effect->bursts.size(), 2u);
    EXPECT_EQ(effect->bursts[0].count, 40);
    EXPECT_EQ(effect->bursts[1].cycles, 2);
    EXPECT_EQ(effect->randomSeed, 7u);

    const auto* line = object->getComponent<LineRenderer>();
    ASSERT_NE(line, nullptr);
    // The number of points comes from the length of the "positions" array. Checked first, because
    // index 1 is read next.
    ASSERT_EQ(line->positionCount(), 2);
    EXPECT_TRUE(approxEqual(line->getPosition(1), glm::vec3(1.0f, 2.0f, 3.0f)));
    EXPECT_FLOAT_EQ(line->startWidth, 0.15f);
    EXPECT_TRUE(line->loop);
    EXPECT_EQ(line->numCapVertices, 50);
    EXPECT_EQ(line->sortingOrder, -1);

    const auto* trail = object->getComponent<TrailRenderer>();
    ASSERT_NE(trail, nullptr);
    EXPECT_FLOAT_EQ(trail->time, 0.3f);
    EXPECT_FALSE(trail->emitting);
    // A setting may be refused with a logged error and no exception, so the log has to be empty as
    // well.
    EXPECT_TRUE(log.errors().empty());
}

}  // namespace
}  // namespace engine::tests
