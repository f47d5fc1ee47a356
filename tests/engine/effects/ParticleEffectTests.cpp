// Particle effects: emission by rate and bursts, cycles, stopping and clearing, aliveness with
// children, motion in local and world space, and repeatable randomness.

#include <cmath>
#include <vector>

#include "engine/core/MathUtil.h"
#include "engine/core/World.h"
#include "engine/render/effects/ParticleEffect.h"
#include "support/EngineTest.h"

namespace engine::tests {
namespace {

// Seconds per frame for seconds() and most single frames.
constexpr float kStep = 0.1f;

class ParticleEffectTest : public EngineTest {
protected:
    ParticleEffectTest() { world().createScene("Main"); }

    // Emits nothing on its own and keeps its particles for a long time.
    ParticleEffect& quietEffect(const char* name = "Effect", Transform* parent = nullptr) {
        // With no rate and a lifetime of 100 s, the particle count equals the number emitted so
        // far, which is what most tests compare. The effect plays without a call to play().
        SceneObject& o = createObject(name, parent);
        auto& effect = o.addComponent<ParticleEffect>();
        effect.rateOverTime = 0.0f;
        effect.startLifetime = {100.0f, 100.0f};
        return effect;
    }
    // Rounds to the nearest frame count. The division can land just under a whole number, and
    // cutting it off would lose a frame.
    void seconds(float total) { frames(static_cast<int>(std::lround(total / kStep)), kStep); }
};

TEST_F(ParticleEffectTest, BurstsEmitTheirCountOncePerRepeatAndCycle) {
    struct Row {
        const char* name;
        bool looping;
        float duration;
        // Each burst is given as start time, particle count, number of repeats and seconds between
        // repeats.
        std::vector<ParticleBurst> bursts;
        int maxParticles;
        float seconds;
        int expected;
    };
    // The expected counts add up as follows. Repeats: 30 + 3 * 5 = 45. Not yet due: bursts fall at
    // 0.45, 0.55 and 0.65, and two of them lie within 0.6 s, so 10. Loop: cycles begin at 0, 1 and
    // 2 s, so 3 * 10 = 30. Cycles of 0.2 s: five in one second, with one particle each. Pool
    // limit: 50 are asked for and 20 fit.
    const Row rows[] = {
        {"one burst at the start", false, 2.0f, {{0.0f, 30, 1, 0.01f}}, 1000, 3.0f, 30},
        {"repeats", false, 2.0f, {{0.0f, 30, 1, 0.01f}, {0.5f, 5, 3, 0.1f}}, 1000, 3.0f, 45},
        {"repeats not yet due", false, 2.0f, {{0.45f, 5, 3, 0.1f}}, 1000, 0.6f, 10},
        {"every cycle of a loop", true, 1.0f, {{0.0f, 10, 1, 0.01f}}, 1000, 2.5f, 30},
        {"a long frame crosses cycles", true, 0.2f, {{0.1f, 1, 1, 0.01f}}, 1000, 1.0f, 5},
        {"the pool limit", false, 1.0f, {{0.0f, 50, 1, 0.01f}}, 20, 1.0f, 20},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ParticleEffect& effect = quietEffect();
        effect.playOnAwake = false;
        effect.looping = row.looping;
        effect.duration = row.duration;
        effect.bursts = row.bursts;
        effect.maxParticles = row.maxParticles;
        // Comes after the settings, so the cycle runs with the row's values from its start.
        effect.play();
        seconds(row.seconds);
        EXPECT_EQ(effect.particleCount(), row.expected);
        // Removes the row's effect before the next row creates one with the same name.
        destroyImmediate(effect.sceneObject());
    }

    // One frame of a whole second covers five cycles of 0.2 s.
    ParticleEffect& effect = quietEffect();
    effect.duration = 0.2f;
    effect.bursts = {{0.1f, 1, 1, 0.01f}};
    // Drops what the effect started with its earlier settings, so that play() begins a cycle at
    // time zero with the new duration and burst.
    effect.stop(false, ParticleStopBehavior::StopEmittingAndClear);
    effect.play();
    // The bursts due at 0.1, 0.3, 0.5, 0.7 and 0.9 s all fall into this frame, and none may be
    // skipped. Looping is not set here, so the result also depends on it being the default.
    frames(1, 1.0f);
    EXPECT_EQ(effect.particleCount(), 5);
}

TEST_F(ParticleEffectTest, TheRateEmitsParticlesPerSecondOfGameTime) {
    ParticleEffect& effect = quietEffect();
    effect.rateOverTime = 10.0f;
    // Ten frames of 0.1 s at 10 particles per second bring one particle each.
    seconds(1.0f);
    EXPECT_EQ(effect.particleCount(), 10);
    Time::setTimeScale(0.0f);
    seconds(1.0f);
    EXPECT_EQ(effect.particleCount(), 10) << "paused game time emits nothing";
    // The time scale is still zero, so the next ten particles can only come from unscaled time.
    effect.useUnscaledTime = true;
    seconds(1.0f);
    EXPECT_EQ(effect.particleCount(), 20);
    Time::setTimeScale(1.0f);
}

TEST_F(ParticleEffectTest, StopLetsParticlesLiveOnAndStopWithClearRemovesThem) {
    ParticleEffect& parent = quietEffect("Parent");
    ParticleEffect& child = quietEffect("Child", &parent.transform());
    for (ParticleEffect* e : {&parent, &child}) {
        // One second gives 10 from the rate and 5 from the start burst, 15 in all.
        e->rateOverTime = 10.0f;
        e->bursts = {{0.0f, 5, 1, 0.01f}};
    }
    seconds(1.0f);
    ASSERT_EQ(parent.particleCount(), 15);
    ASSERT_EQ(child.particleCount(), 15);

    // Without arguments, stop() reaches the child effects and leaves living particles alone.
    parent.stop();
    EXPECT_FALSE(parent.isPlaying());
    EXPECT_FALSE(child.isEmitting());
    seconds(1.0f);
    EXPECT_EQ(parent.particleCount(), 15) << "no new particles, the old ones stay";
    EXPECT_EQ(child.particleCount(), 15);
    EXPECT_TRUE(parent.isAlive());

    // Without children the child is left alone.
    child.play();
    // No frame has run since the child was started again, so it still has exactly its 15 old
    // particles.
    parent.stop(false, ParticleStopBehavior::StopEmittingAndClear);
    EXPECT_EQ(parent.particleCount(), 0);
    EXPECT_EQ(child.particleCount(), 15);
    EXPECT_TRUE(child.isPlaying());

    // The parent is empty already; the call matters for the child, which it reaches through the
    // first argument.
    parent.stop(true, ParticleStopBehavior::StopEmittingAndClear);
    EXPECT_EQ(child.particleCount(), 0);
    EXPECT_FALSE(parent.isAlive());
    EXPECT_TRUE(parent.isStopped());

    // Playing again starts a new cycle: the start burst fires again.
    parent.play();
    frames(1, kStep);
    // The burst of 5 plus one particle from 0.1 s at a rate of 10. The child has the same count
    // because play() starts the children too.
    EXPECT_EQ(parent.particleCount(), 6);
    EXPECT_EQ(child.particleCount(), 6);
}

TEST_F(ParticleEffectTest, AnEffectIsAliveWhileItOrAnActiveDescendantStillHasWork) {
    ParticleEffect& root = quietEffect("Root");
    // With no rate and no bursts the root never has a particle, so it is alive only while its
    // half-second cycle lasts.
    root.looping = false;
    root.duration = 0.5f;
    // The child effect sits below an object that has no effect of its own.
    SceneObject& holder = createObject("Holder", &root.transform());
    ParticleEffect& grandchild = quietEffect("Grandchild", &holder.transform());
    grandchild.bursts = {{0.0f, 1, 1, 0.01f}};
    grandchild.looping = false;
    grandchild.duration = 0.5f;
    // Longer than the cycle, so there is a time when emission is over but the particle still
    // lives.
    grandchild.startLifetime = {2.0f, 2.0f};

    EXPECT_TRUE(root.isAlive(false)) << "it is still emitting its cycle";
    seconds(1.0f);
    // With false only the root itself is asked. Without an argument the descendants count too,
    // even across the holder that has no effect.
    EXPECT_FALSE(root.isAlive(false));
    EXPECT_FALSE(root.isPlaying());
    EXPECT_TRUE(root.isAlive());
    EXPECT_TRUE(grandchild.isPlaying()) << "done emitting, but a particle is left";

    holder.setActive(false);
    EXPECT_FALSE(root.isAlive()) << "an inactive descendant cannot finish";
    holder.setActive(true);  // reactivated, it plays on awake again
    EXPECT_TRUE(root.isAlive());
    // The particle emitted after reactivation lives 2 s, so 2.5 s is enough to outlast it.
    seconds(2.5f);
    EXPECT_FALSE(root.isAlive());
    EXPECT_FALSE(grandchild.isPlaying());
}

TEST_F(ParticleEffectTest, ReactivationPlaysAgainFromAFreshStart) {
    ParticleEffect& effect = quietEffect();
    effect.bursts = {{0.0f, 7, 1, 0.01f}};
    effect.looping = false;
    seconds(0.5f);
    ASSERT_EQ(effect.particleCount(), 7);
    effect.sceneObject().setActive(false);
    // No frame has run in between: deactivating removes the particles at once.
    EXPECT_EQ(effect.particleCount(), 0);
    EXPECT_FALSE(effect.isAlive());
    effect.sceneObject().setActive(true);
    EXPECT_TRUE(effect.isPlaying());
    frames(1, kStep);
    // A count of 7 and not 14 shows that nothing from the first run came back.
    EXPECT_EQ(effect.particleCount(), 7);

    effect.playOnAwake = false;
    // With playOnAwake off, the same off-and-on leaves the effect idle.
    effect.sceneObject().setActive(false);
    effect.sceneObject().setActive(true);
    EXPECT_FALSE(effect.isAlive());
}

TEST_F(ParticleEffectTest, LocalParticlesFollowTheirObjectAndWorldParticlesStayBehind) {
    struct Row {
        const char* name;
        ParticleSpace space;
        // World position after the move. Local: the particle's 2 units now point along +Z from (0,
        // 0, -10), which gives z = -8. World: it stays at (2, 0, 0), where it had flown.
        glm::vec3 expected;
    };
    // A particle flies 2 units along the object's forward (+X at first); then the object moves
    // to (0, 0, -10) and turns to face +Z.
    const Row rows[] = {
        {"local", ParticleSpace::Local, {0.0f, 0.0f, -8.0f}},
        {"world", ParticleSpace::World, {2.0f, 0.0f, 0.0f}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ParticleEffect& effect = quietEffect();
        effect.transform().setEulerAngles({0.0f, 90.0f, 0.0f});
        effect.simulationSpace = row.space;
        effect.shape = ParticleShape::Cone;
        // No radius and no angle: the particle starts at the object's origin and flies straight
        // forward, so its path is known exactly.
        effect.shapeRadius = 0.0f;
        effect.coneAngle = 0.0f;
        effect.startSpeed = {2.0f, 2.0f};
        effect.emit(1);
        seconds(1.0f);
        effect.transform().setPosition({0.0f, 0.0f, -10.0f});
        effect.transform().setEulerAngles({0.0f, 0.0f, 0.0f});
        // Lets the effect run once after the object moved. The particle itself flies only 2 *
        // 0.0001 units in it, far below the tolerance.
        frames(1, 0.0001f);
        ASSERT_EQ(effect.particleCount(), 1);
        const glm::vec3 p = effect.particles()[0].position;
        EXPECT_TRUE(approxEqual(p, row.expected, 1e-2f)) << p.x << ", " << p.y << ", " << p.z;
        destroyImmediate(effect.sceneObject());
    }
}

TEST_F(ParticleEffectTest, GravityPullsWorldDownAndLooksChangeOverLifetime) {
    ParticleEffect& effect = quietEffect();
    effect.transform().setEulerAngles({0.0f, 0.0f, 90.0f});  // rolled: local down is not -Y
    effect.startSpeed = {0.0f, 0.0f};
    effect.shapeRadius = 0.0f;
    effect.gravityModifier = 1.0f;
    effect.startLifetime = {2.0f, 2.0f};
    effect.startColorMin = effect.startColorMax = {1.0f, 0.5f, 0.0f, 1.0f};
    effect.endColor = {1.0f, 1.0f, 1.0f, 0.0f};
    effect.endSize = 3.0f;
    effect.emit(1);
    seconds(1.0f);
    ASSERT_EQ(effect.particleCount(), 1);
    const Particle& p = effect.particles()[0];
    // Falling for a second from rest: about g / 2, more with steps that move after speeding up.
    EXPECT_NEAR(p.position.x, 0.0f, 1e-3f);
    // Ten steps of 0.1 s that speed up first and then move fall g * 0.01 * (1 + 2 + ... + 10) =
    // 0.55 g, between the two limits.
    EXPECT_LT(p.position.y, -0.5f * ParticleEffect::kGravity);
    EXPECT_GT(p.position.y, -0.6f * ParticleEffect::kGravity);
    EXPECT_NEAR(p.color.a, 0.5f, 1e-3f);
    // The start color is multiplied by a tint that goes from white to endColor. Green stays at 0.5
    // * 1; a plain blend from 0.5 to 1 would give 0.75 at half the lifetime.
    EXPECT_NEAR(p.color.g, 0.5f, 1e-3f);
    // Halfway from 1 to endSize 3. The start size is not set here, so this relies on a default of
    // 1.
    EXPECT_NEAR(p.size, 2.0f, 1e-3f);
    // Brings the age to 2.5 s, past the lifetime of 2 s.
    seconds(1.5f);
    EXPECT_EQ(effect.particleCount(), 0) << "it dies at the end of its lifetime";
}

TEST_F(ParticleEffectTest, AFixedSeedRepeatsItsParticlesAndClonesDifferOtherwise) {
    // Builds effects that differ only in how they are seeded. Direction, speed and size all vary
    // from particle to particle, so another random sequence shows in the values.
    auto spray = [&](bool autoSeed) -> ParticleEffect& {
        ParticleEffect& e = quietEffect();
        e.shape = ParticleShape::Sphere;
        e.startSpeed = {1.0f, 4.0f};
        e.startSize = {0.1f, 0.5f};
        e.autoRandomSeed = autoSeed;
        e.randomSeed = 1234;
        e.bursts = {{0.0f, 8, 1, 0.01f}};
        // The restart lets the seed settings apply from the first particle on.
        e.stop(true, ParticleStopBehavior::StopEmittingAndClear);
        e.play();  // with the settings above
        return e;
    };
    auto positions = [](const ParticleEffect& e) {
        std::vector<float> values;
        for (const Particle& p : e.particles())
            values.insert(values.end(), {p.position.x, p.position.y, p.position.z, p.size});
        return values;
    };

    ParticleEffect& fixed = spray(false);
    frames(3, kStep);
    const std::vector<float> first = positions(fixed);
    // Eight particles with four values each.
    ASSERT_EQ(first.size(), 32u);
    fixed.stop(true, ParticleStopBehavior::StopEmittingAndClear);
    fixed.play();
    frames(3, kStep);
    // Compared without a tolerance: the same seed and the same three frame steps must give
    // identical values.
    EXPECT_EQ(positions(fixed), first);

    ParticleEffect& a = spray(true);
    ParticleEffect& b = spray(true);
    frames(3, kStep);
    // Both have the same randomSeed, which must not matter while autoRandomSeed is on.
    EXPECT_NE(positions(a), positions(b));
    EXPECT_NE(positions(a), first);
}

TEST_F(ParticleEffectTest, ThePoolIsReservedUpFrontAndNeverMovesWhilePlaying) {
    ParticleEffect& effect = quietEffect();
    effect.maxParticles = 200;
    effect.rateOverTime = 100.0f;
    effect.startLifetime = {0.5f, 1.5f};
    effect.bursts = {{0.0f, 150, 1, 0.01f}};
    // Restarts with the larger limit, so the pool is set up for 200 particles before its address
    // is taken.
    effect.stop(true, ParticleStopBehavior::StopEmittingAndClear);
    effect.play();
    frames(1, kStep);
    // After one frame about 160 particles exist, 150 from the burst and 10 from the rate. A pool
    // that grew on demand would have to move later on its way to 200.
    const Particle* pool = effect.particles().data();
    for (int i = 0; i < 40; ++i) {
        // Four seconds are longer than any lifetime here, so particles die and are replaced while
        // the address is checked.
        frames(1, kStep);
        EXPECT_LE(effect.particleCount(), 200);
        EXPECT_EQ(effect.particles().data(), pool);
    }
}

}  // namespace
}  // namespace engine::tests
