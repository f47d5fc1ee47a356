#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Asset.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Color.h"
#include "engine/core/Random.h"
#include "engine/core/TypeInfo.h"
#include "engine/render/Material.h"
#include "engine/render/effects/ParticleSettings.h"

namespace engine {

// One live particle, as the drawing reads it.
struct Particle {
    glm::vec3 position{0.0f};       // world space, whatever the simulation space
    glm::vec3 velocity{0.0f};       // units per second, in the simulation space
    glm::vec3 localPosition{0.0f};  // in the simulation space (equal to position for World)
    float age = 0.0f;               // seconds since it was emitted
    float lifetime = 1.0f;          // seconds it lives in all
    float size = 1.0f;              // world units across, now
    float startSize = 1.0f;
    float rotation = 0.0f;  // degrees about the view direction (billboards)
    Color color;            // now
    Color startColor;
};

// A particle emitter driven by gameplay code; the drawing reads particles() and `material`.
//
// A cycle lasts `duration` seconds: particles are emitted at `rateOverTime` per second plus
// the `bursts`, and a looping effect starts the next cycle at once, while a non-looping one
// stops emitting. Each particle starts with values drawn from the start ranges, flies in a
// straight line pulled by gravity (9.81 units/s^2 down, times `gravityModifier`), fades from
// its start colour towards startColor * `endColor` and grows by `endSize` over its lifetime,
// and dies after its lifetime. The effect advances after every frame's updates, on game time
// (or real time with `useUnscaledTime`), only while its object is active and it is enabled.
//
// Playing: with `playOnAwake` it plays each time it becomes enabled (a pooled effect starts
// over when its object is activated again). Disabling stops it and clears its particles.
// "With children" calls also act on the effects of every descendant object, active or not.
//
// Randomness: each play seeds the effect's own generator (engine/core/Random.h), so an effect
// never touches the game's shared sequence. With `autoRandomSeed` (the default) the seed mixes
// the behaviour's creation order and how often it was played, so clones differ and a run
// repeats exactly; otherwise every play uses `randomSeed` and repeats the same particles.
//
// Memory: `maxParticles` particles are reserved when the effect is created (and when the
// limit grows before a play); emission beyond the limit is dropped. Nothing is allocated
// while it plays.
class ParticleEffect : public Behaviour {
    ENGINE_TYPE("engine::ParticleEffect", engine::Behaviour)
public:
    static constexpr int kMaxParticlesLimit = 100000;
    static constexpr float kGravity = 9.81f;

    ~ParticleEffect() override;
    static void describe(TypeInfo<ParticleEffect>& t);
    // The active and enabled effects, in enabling order, for drawing.
    static std::span<ParticleEffect* const> enabledEffects();

    // ---- settings ----

    float duration = 5.0f;  // seconds of one cycle; values below 0.05 are read as 0.05
    bool looping = true;
    bool playOnAwake = true;
    bool useUnscaledTime = false;
    ParticleRange startLifetime{5.0f, 5.0f};  // seconds
    ParticleRange startSpeed{5.0f, 5.0f};     // units per second
    ParticleRange startSize{1.0f, 1.0f};      // world units
    ParticleRange startRotation{0.0f, 0.0f};  // degrees
    // Each particle's start colour is a uniform blend between these two.
    Color startColorMin = Color::white();
    Color startColorMax = Color::white();
    Color endColor = Color::white();  // multiplies the start colour at the end of life
    float endSize = 1.0f;             // multiplies the start size at the end of life
    float gravityModifier = 0.0f;
    ParticleSpace simulationSpace = ParticleSpace::Local;
    int maxParticles = 1000;     // 0 to kMaxParticlesLimit
    float rateOverTime = 10.0f;  // particles per second
    std::vector<ParticleBurst> bursts;
    ParticleShape shape = ParticleShape::Cone;
    float shapeRadius = 1.0f;
    float coneAngle = 25.0f;  // degrees
    bool autoRandomSeed = true;
    std::uint32_t randomSeed = 0;
    AssetRef<Material> material;

    // ---- playing ----

    // Starts a stopped effect from the beginning of its cycle (particles still alive stay);
    // an effect already playing goes on.
    void play(bool withChildren = true);
    // Stops emitting; the particles already out live on unless the behaviour clears them.
    void stop(bool withChildren = true,
              ParticleStopBehavior behavior = ParticleStopBehavior::StopEmitting);
    // Removes every particle; playing goes on.
    void clear(bool withChildren = true);
    // Emits `count` particles at once (within maxParticles), playing or not.
    void emit(int count);

    // Played and not stopped: true until a non-looping effect has emitted its cycle and its
    // last particle has died.
    bool isPlaying() const { return playing_; }
    bool isEmitting() const { return emitting_; }
    bool isStopped() const { return !playing_ && particles_.empty(); }
    // Still emitting or with particles left; with children, any descendant effect whose object
    // is active counts too.
    bool isAlive(bool withChildren = true) const;

    // Seconds into the current cycle.
    float time() const { return time_; }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    std::span<const Particle> particles() const { return particles_; }

    // Advances the effect by `deltaTime` seconds: the frame loop does this after each frame.
    void simulate(float deltaTime);

    void onCreate() override;
    void onEnabled() override;
    void onDisabled() override;
    void onAfterFrame() override;

private:
    void playSelf();
    void stopSelf(ParticleStopBehavior behavior);
    void reservePool();
    static bool anyAliveBelow(const SceneObject& object);
    bool hasRoom() const;
    // Fires the bursts due before `to` seconds into the cycle.
    void emitBursts(float to);
    void emitOne();
    void ageAndMove(float deltaTime);
    void refreshLooks();

    std::vector<Particle> particles_;
    std::vector<int> burstsFired_;  // per burst, how often it fired in this cycle
    RandomGenerator random_;
    std::uint32_t playCount_ = 0;
    float time_ = 0.0f;
    float emissionDebt_ = 0.0f;  // fractional particles owed by rateOverTime
    bool playing_ = false;
    bool emitting_ = false;
};

}  // namespace engine
