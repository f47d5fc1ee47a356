/*
 * Runs particle emitters on the CPU: each step ages and moves the live particles, emits new ones
 * from the bursts and the steady rate, then works out the world position, colour and size that the
 * drawing reads. Play, stop and clear walk the object tree and act on each effect found, while
 * simulate advances one effect. Two flags carry the state: emitting_ ends with the cycle of a
 * non-looping effect, and playing_ lasts until its particles are gone too. The pool is reserved
 * before emission, and hasRoom keeps push_back within it.
 */
#include "engine/render/effects/ParticleEffect.h"

#include <algorithm>
#include <cmath>

#include <glm/common.hpp>
#include <glm/gtc/constants.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/trigonometric.hpp>

#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/render/EnabledList.h"

namespace engine {

namespace {

render::EnabledList<ParticleEffect>& enabledList() {
    return render::enabledListOf<ParticleEffect, 256>();
}

// A cycle of 0 would use up no time in simulate's loop, so a looping effect would never leave it.
constexpr float kMinDuration = 0.05f;
// With an interval of 0, a burst without a repeat limit would stay due for ever and emitBursts
// would not return.
constexpr float kMinBurstInterval = 0.001f;

// Visits `root`'s effects, then (with children) those of every object below it, depth first.
template <typename Fn>
void forEachEffect(SceneObject& root, bool withChildren, Fn&& fn) {
    for (const auto& component : root.components()) {
        if (auto* effect = dynamic_cast<ParticleEffect*>(component.get()))
            fn(*effect);
    }
    if (!withChildren)
        return;
    for (Transform* child : root.transform().children())
        forEachEffect(*child->sceneObject(), true, fn);
}

Color mix(const Color& a, const Color& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
            a.a + (b.a - a.a) * t};
}

Color multiply(const Color& a, const Color& b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

}  // namespace

void ParticleEffect::describe(TypeInfo<ParticleEffect>& t) {
    t.field("duration", &ParticleEffect::duration, FieldHints{.unit = "s"})
        .field("looping", &ParticleEffect::looping)
        .field("playOnAwake", &ParticleEffect::playOnAwake)
        .field("useUnscaledTime", &ParticleEffect::useUnscaledTime)
        .field("startLifetime", &ParticleEffect::startLifetime)
        .field("startSpeed", &ParticleEffect::startSpeed)
        .field("startSize", &ParticleEffect::startSize)
        .field("startRotation", &ParticleEffect::startRotation)
        .field("startColorMin", &ParticleEffect::startColorMin)
        .field("startColorMax", &ParticleEffect::startColorMax)
        .field("endColor", &ParticleEffect::endColor)
        .field("endSize", &ParticleEffect::endSize)
        .field("gravityModifier", &ParticleEffect::gravityModifier)
        .field("simulationSpace", &ParticleEffect::simulationSpace)
        .field("maxParticles", &ParticleEffect::maxParticles,
               FieldHints{.min = 0, .max = kMaxParticlesLimit})
        .field("rateOverTime", &ParticleEffect::rateOverTime)
        .field("bursts", &ParticleEffect::bursts)
        .field("shape", &ParticleEffect::shape)
        .field("shapeRadius", &ParticleEffect::shapeRadius)
        .field("coneAngle", &ParticleEffect::coneAngle)
        .field("autoRandomSeed", &ParticleEffect::autoRandomSeed)
        .field("randomSeed", &ParticleEffect::randomSeed)
        .field("material", &ParticleEffect::material)
        .method("Play", &ParticleEffect::play)
        .method("Clear", &ParticleEffect::clear);
}

// ---- lifecycle ----

void ParticleEffect::onCreate() {
    reservePool();
}

ParticleEffect::~ParticleEffect() {
    enabledList().remove(this);
}

std::span<ParticleEffect* const> ParticleEffect::enabledEffects() {
    return enabledList().items();
}

void ParticleEffect::onEnabled() {
    enabledList().add(this);
    // Starts this effect alone; effects on child objects follow their own playOnAwake.
    if (playOnAwake)
        play(false);
}

void ParticleEffect::onDisabled() {
    enabledList().remove(this);
    stopSelf(ParticleStopBehavior::StopEmittingAndClear);
}

void ParticleEffect::onAfterFrame() {
    simulate(useUnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime());
}

void ParticleEffect::reservePool() {
    // The limit is a public field that code can set to anything, so it is brought into range
    // before each reserve. The pool grows but does not shrink: lowering the limit only makes
    // hasRoom refuse sooner. Growing it moves the particles, so a span from particles() does not
    // survive that.
    maxParticles = std::clamp(maxParticles, 0, kMaxParticlesLimit);
    if (particles_.capacity() < static_cast<std::size_t>(maxParticles))
        particles_.reserve(static_cast<std::size_t>(maxParticles));
}

// ---- playing ----

void ParticleEffect::play(bool withChildren) {
    forEachEffect(sceneObject(), withChildren, [](ParticleEffect& e) { e.playSelf(); });
}

void ParticleEffect::stop(bool withChildren, ParticleStopBehavior behavior) {
    forEachEffect(sceneObject(), withChildren,
                  [behavior](ParticleEffect& e) { e.stopSelf(behavior); });
}

void ParticleEffect::clear(bool withChildren) {
    // Only the particles go: the cycle time, the fraction owed and the burst counters carry on.
    forEachEffect(sceneObject(), withChildren, [](ParticleEffect& e) { e.particles_.clear(); });
}

bool ParticleEffect::isAlive(bool withChildren) const {
    if (emitting_ || !particles_.empty())
        return true;
    return withChildren && anyAliveBelow(sceneObject());
}

bool ParticleEffect::anyAliveBelow(const SceneObject& object) {
    for (Transform* child : object.transform().children()) {
        const SceneObject& below = *child->sceneObject();
        // An inactive object's effects are frozen: they would keep the effect alive for good.
        if (!below.activeInHierarchy())
            continue;
        // Each object is asked without children, because the recursion below already visits its
        // descendants.
        for (const auto& component : below.components()) {
            const auto* effect = dynamic_cast<const ParticleEffect*>(component.get());
            if (effect && effect->isAlive(false))
                return true;
        }
        if (anyAliveBelow(below))
            return true;
    }
    return false;
}

void ParticleEffect::playSelf() {
    // Without this a repeated call would restart the cycle and reseed the generator in the middle
    // of a play.
    if (playing_)
        return;
    reservePool();
    playing_ = true;
    emitting_ = true;
    time_ = 0.0f;
    emissionDebt_ = 0.0f;
    // One counter per burst, all back to zero, so that every burst can fire again from the start
    // of the cycle.
    burstsFired_.resize(bursts.size());
    std::fill(burstsFired_.begin(), burstsFired_.end(), 0);
    // The play count is added before it is incremented, so the first play uses 0. The arithmetic
    // is unsigned and wraps without harm. A fixed randomSeed ignores both the count and the
    // creation order.
    const std::uint32_t seed =
        autoRandomSeed
            ? mixBits(static_cast<std::uint32_t>(creationOrder()) * 0x9E3779B9u + playCount_)
            : randomSeed;
    random_.initState(seed);
    ++playCount_;
}

void ParticleEffect::stopSelf(ParticleStopBehavior behavior) {
    playing_ = false;
    emitting_ = false;
    if (behavior == ParticleStopBehavior::StopEmittingAndClear)
        particles_.clear();
}

void ParticleEffect::emit(int count) {
    reservePool();
    for (int i = 0; i < count && hasRoom(); ++i)
        emitOne();
    // Gives the new particles their world position and look at once, without waiting for the next
    // step.
    refreshLooks();
}

bool ParticleEffect::hasRoom() const {
    // The capacity check keeps a limit raised while playing from reallocating the pool.
    return particles_.size() < static_cast<std::size_t>(std::max(maxParticles, 0)) &&
           particles_.size() < particles_.capacity();
}

// ---- simulation ----

void ParticleEffect::simulate(float deltaTime) {
    // Written as a negation so that a NaN step is turned away along with zero and negative ones.
    if (!(deltaTime > 0.0f))
        return;
    // Moving comes before emission, so particles born in this step start at age 0 and are first
    // moved in the next one.
    ageAndMove(deltaTime);
    if (emitting_) {
        // Bursts set after play still fire; sizing the counters allocates only then.
        if (burstsFired_.size() != bursts.size())
            burstsFired_.resize(bursts.size(), 0);
        const float cycle = std::max(duration, kMinDuration);
        emissionDebt_ += std::max(rateOverTime, 0.0f) * deltaTime;
        float remaining = deltaTime;
        // A long frame may cross several cycle ends; each one fires its bursts.
        while (emitting_ && remaining > 0.0f) {
            // The step is cut at the cycle's end. With a cycle of 1 s, time_ at 0.9 and a step of
            // 0.3, the first pass runs to 1.0 and leaves 0.2; a looping effect then restarts at 0
            // and the second pass runs to 0.2.
            const float to = std::min(time_ + remaining, cycle);
            remaining -= to - time_;
            time_ = to;
            emitBursts(to);
            if (time_ < cycle)
                break;
            if (looping) {
                time_ = 0.0f;
                std::fill(burstsFired_.begin(), burstsFired_.end(), 0);
            } else {
                emitting_ = false;
            }
        }
        // The whole part is emitted and the fraction waits: 25 per second over 0.1 s owes 2.5, so
        // 2 go out and 0.5 is kept. Particles that find no room are dropped, not owed.
        const auto owed = static_cast<int>(emissionDebt_);
        emissionDebt_ -= static_cast<float>(owed);
        for (int i = 0; i < owed && hasRoom(); ++i)
            emitOne();
    }
    // A non-looping effect counts as playing until its last particle dies; only then can play
    // start it again.
    if (playing_ && !emitting_ && particles_.empty())
        playing_ = false;
    refreshLooks();
}

void ParticleEffect::emitBursts(float to) {
    const std::size_t count = std::min(bursts.size(), burstsFired_.size());
    for (std::size_t i = 0; i < count; ++i) {
        const ParticleBurst& burst = bursts[i];
        const float interval = std::max(burst.interval, kMinBurstInterval);
        int& fired = burstsFired_[i];
        // A burst at 0.5 s with 3 cycles and an interval of 0.25 is due at 0.5, 0.75 and 1.0. In a
        // 1 s cycle the third does not fire, because a repeat due exactly at the end is not before
        // it.
        while (burst.cycles <= 0 || fired < burst.cycles) {
            // Steps cover the cycle in adjoining spans [from, to): each repeat fires once.
            if (burst.time + static_cast<float>(fired) * interval >= to)
                break;
            // Counted even when the pool is full, so a burst without room is lost and not put off.
            ++fired;
            for (int n = 0; n < burst.count && hasRoom(); ++n)
                emitOne();
        }
    }
}

void ParticleEffect::emitOne() {
    // Direction and offset in the effect's own frame (+Z forward).
    glm::vec3 direction{0.0f, 0.0f, 1.0f};
    glm::vec3 offset{0.0f};
    const float radius = std::max(shapeRadius, 0.0f);
    if (shape == ParticleShape::Cone) {
        const float along = std::sqrt(random_.value());  // uniform over the disc
        const float around = random_.range(0.0f, glm::two_pi<float>());
        const glm::vec2 rim{std::cos(around), std::sin(around)};
        offset = glm::vec3(rim * (along * radius), 0.0f);
        // The tilt grows with the distance from the axis, so paths spread without crossing. A
        // random value of 0.25 gives along = 0.5: half the radius and, for a 25 degree cone, a
        // tilt of 12.5 degrees.
        const float tilt = glm::radians(std::clamp(coneAngle, 0.0f, 90.0f)) * along;
        direction = {rim * std::sin(tilt), std::cos(tilt)};
    } else {
        // An even height together with an even angle around the axis spreads directions evenly
        // over the sphere; two even angles would crowd them at the poles.
        float z = random_.range(-1.0f, 1.0f);
        if (shape == ParticleShape::Hemisphere)
            z = std::fabs(z);
        const float around = random_.range(0.0f, glm::two_pi<float>());
        const float ring = std::sqrt(std::max(0.0f, 1.0f - z * z));
        direction = {ring * std::cos(around), ring * std::sin(around), z};
        // The cube root fills the volume evenly: half the radius holds an eighth of the volume,
        // and 0.125 maps to 0.5.
        offset = direction * (radius * std::cbrt(random_.value()));
    }

    Particle p;
    // The floor keeps refreshLooks from dividing by zero. The order of the random draws matters
    // here: changing it changes what a fixed seed produces.
    p.lifetime = std::max(random_.range(startLifetime.min, startLifetime.max), 1e-3f);
    const float speed = random_.range(startSpeed.min, startSpeed.max);
    p.startSize = random_.range(startSize.min, startSize.max);
    p.size = p.startSize;
    p.rotation = random_.range(startRotation.min, startRotation.max);
    p.startColor = mix(startColorMin, startColorMax, random_.value());
    p.color = p.startColor;
    if (simulationSpace == ParticleSpace::Local) {
        p.localPosition = offset;
        p.velocity = direction * speed;
        p.position = transform().transformPoint(offset);
    } else {
        const Transform& t = transform();
        p.position = t.transformPoint(offset);
        // In world space both positions hold the same value, so ageAndMove can advance
        // localPosition in either space.
        p.localPosition = p.position;
        p.velocity = t.transformDirection(direction) * speed;
    }
    particles_.push_back(p);
}

void ParticleEffect::ageAndMove(float deltaTime) {
    glm::vec3 gravity{0.0f, -kGravity * gravityModifier, 0.0f};
    // Local particles fall towards world down, whatever the effect's rotation.
    if (simulationSpace == ParticleSpace::Local && gravityModifier != 0.0f)
        gravity = glm::inverse(transform().rotation()) * gravity;
    for (std::size_t i = 0; i < particles_.size();) {
        Particle& p = particles_[i];
        p.age += deltaTime;
        // The index stays put after a removal, because the particle moved in from the back has not
        // been aged yet. If the dead one is itself the last, it is copied onto itself and popped.
        if (p.age >= p.lifetime) {
            // Order does not matter to the drawing: fill the hole from the back.
            p = particles_.back();
            particles_.pop_back();
            continue;
        }
        // Velocity changes before position, so this step's gravity already counts in this step's
        // move.
        p.velocity += gravity * deltaTime;
        p.localPosition += p.velocity * deltaTime;
        ++i;
    }
}

void ParticleEffect::refreshLooks() {
    const bool local = simulationSpace == ParticleSpace::Local;
    const glm::mat4 toWorld = local ? transform().localToWorldMatrix() : glm::mat4(1.0f);
    for (Particle& p : particles_) {
        const float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
        // Both factors start at 1 and reach endColor and endSize at the end of life: with endSize
        // 3, a particle halfway through is twice its start size.
        p.color = multiply(p.startColor, mix(Color::white(), endColor, t));
        p.size = p.startSize * (1.0f + (endSize - 1.0f) * t);
        p.position =
            local ? glm::vec3(toWorld * glm::vec4(p.localPosition, 1.0f)) : p.localPosition;
    }
}

}  // namespace engine
