#pragma once

#include <span>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeInfo.h"
#include "framework/sound/AudioClipAttribute.h"
#include "game/props/PropRunner.h"

namespace engine {
class AnimationController;
class Body;
class NavAgent;
}  // namespace engine

namespace BrumelGame {

class HealthBar;
class Medic;
class Target;
class Weapon;

// What every runner of a race shares, the player's as well as the CPU runners: the body and
// animation controller, life and its bar, the carried weapons, the opponents and medics it
// knows about, and the operations that bullets, medics and the race controller call on any
// runner. Moving, aiming and shooting are the subclasses' work.
class BasePlayerEntity : public engine::Behaviour, public PropRunner {
    ENGINE_TYPE("BrumelGame::BasePlayerEntity", engine::Behaviour)
public:
    static void describe(engine::TypeInfo<BasePlayerEntity>& t);
    // Coins and other trigger props read the runner's life through this.
    int lifeLeft() const override { return life; }

    engine::Ref<engine::Body> body;
    float maxPhysicSpeed = 40.0f;         // metres per second
    float maxPhysicSpeedSpeedUp = 60.0f;  // the cap while sped up
    float boostWhenLast = 10.0f;          // added to the cap while boosted
    // Booleans "RUN" and "SHOOT", trigger "DIE". May be unset.
    engine::Ref<engine::AnimationController> characterAnimator;
    float distanceToShoot = 2.0f;  // metres; subclasses may change it during the race
    int life = 0;                  // maxLife from the first frame on
    int maxLife = 5;
    engine::Ref<HealthBar> healthBar;  // may be unset
    // The equipped weapon: the only one of weaponNode whose object is active.
    engine::Ref<Weapon> weapon;
    std::vector<engine::Ref<Weapon>> weaponNode;  // every carried weapon, by weapon id
    BrumelGameEngine::AudioClipAttribute medicSfx;
    BrumelGameEngine::AudioClipAttribute dieWallSfx;
    engine::Ref<Target> target;  // the aim marker (the player's runner turns it)
    engine::Ref<engine::NavAgent> agent;

    // Hooks, in the order subclasses override them. The first-frame hook fills life, the bar
    // and the weapons; overrides call it first. The physics-step hook snaps the runner onto
    // the ground below it (layer 11); overrides replace it.
    void onFirstFrame() override;
    void onPhysicsStep() override;

    // Speed caps (squared), for wired events.
    virtual void SpeedUp(float force);
    virtual void StopSpeedUp();
    virtual void BoostBecauseNotFirst();
    virtual void StopBoostBecauseNotFirst();
    // The race begins: the runner is racing at full life. Overrides do not call the base.
    virtual void StartRace();
    // The runner is out: stops racing, sound, "DIE", a soul burst from the pool, and the race
    // is told (RunnerDeathListener). Overrides call the base first.
    virtual void Die();

    // Disables this behaviour (for wired events).
    void StopMovement();
    // Remembers an opponent to aim at: a living one, once.
    void AddPlayer(BasePlayerEntity* _player);
    void AddMedic(std::span<Medic* const> _medic);
    // Takes `value` life and returns what is left; a runner at 0 or below takes nothing and
    // does not die again.
    int Damage(int value);
    // Back to full life, with sound and a "+Energy" label (a dead runner is not restarted).
    void RefillLife();

    bool running() const { return isRunning; }
    bool alive() const { return life > 0; }
    float squaredSpeedCap() const { return sqrMaxVelocity; }
    // What a weapon's carrier may aim at, and the medics it may seek. Entries read as empty
    // once their runner's scene is gone.
    const std::vector<engine::Ref<BasePlayerEntity>>& opponents() const { return detectedPlayers; }
    const std::vector<engine::Ref<Medic>>& knownMedics() const { return medics; }

protected:
    float sqrMaxVelocity = 100.0f;
    bool isRunning = false;
    bool wantToShoot = false;
    std::vector<engine::Ref<BasePlayerEntity>> detectedPlayers;
    std::vector<engine::Ref<Medic>> medics;
    float distanceToShootSaved = 6.2f;  // the file's distanceToShoot, for subclasses to restore
};

// Told by a runner that has just died, after its own death has played. The level's race
// controller implements it beside LevelRace (and registers as usual); without one nothing is
// told.
class RunnerDeathListener {
public:
    virtual ~RunnerDeathListener() = default;
    virtual void RunnerDied(BasePlayerEntity& runner) = 0;
};

}  // namespace BrumelGame
