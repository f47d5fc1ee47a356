/*
 * Carries a runner from its first frame to its death: life and the visible weapon are set up,
 * physics steps keep it on the ground, and Damage leads to Die, which reports to the race
 * controller. The speed operations only rewrite one squared cap, sqrMaxVelocity; applying it to
 * the body is left to subclasses. onFirstFrame has to run before life or the cap is relied on,
 * since it replaces their initial values.
 */
#include "game/runners/BasePlayerEntity.h"

#include <algorithm>

#include "engine/anim/AnimationController.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavAgent.h"
#include "engine/physics/Body.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Raycast.h"
#include "framework/resources/PoolObjectManager.h"
#include "framework/sound/SoundManager.h"
#include "game/flow/LevelRace.h"
#include "game/runners/HealthBar.h"
#include "game/runners/Medic.h"
#include "game/runners/RunnerTags.h"
#include "game/runners/Target.h"
#include "game/weapons/DamageText.h"
#include "game/weapons/Weapon.h"

namespace BrumelGame {

namespace {
// Only bit 11 is set, so the ground ray ignores colliders on other layers.
constexpr std::uint32_t kGroundLayerMask = 1u << 11;
constexpr std::string_view kSoulBurstTemplate = "SoulExplosionCrimson";
constexpr glm::vec3 kLabelOffset{0.0f, 1.0f, 0.0f};
}  // namespace

BasePlayerEntity* runnerOf(const engine::Collider& collider) {
    return collider.sceneObject().getComponentInParent<BasePlayerEntity>(true);
}

void BasePlayerEntity::describe(engine::TypeInfo<BasePlayerEntity>& t) {
    t.field("body", &BasePlayerEntity::body)
        .field("maxPhysicSpeed", &BasePlayerEntity::maxPhysicSpeed)
        .field("sqrMaxVelocity", &BasePlayerEntity::sqrMaxVelocity, engine::Usage::Runtime)
        .field("maxPhysicSpeedSpeedUp", &BasePlayerEntity::maxPhysicSpeedSpeedUp)
        .field("boostWhenLast", &BasePlayerEntity::boostWhenLast)
        .field("isRunning", &BasePlayerEntity::isRunning, engine::Usage::Runtime)
        .field("characterAnimator", &BasePlayerEntity::characterAnimator)
        .field("wantToShoot", &BasePlayerEntity::wantToShoot, engine::Usage::Runtime)
        .field("distanceToShoot", &BasePlayerEntity::distanceToShoot)
        .field("distanceToShootSaved", &BasePlayerEntity::distanceToShootSaved,
               engine::Usage::Runtime)
        .field("life", &BasePlayerEntity::life)
        .field("maxLife", &BasePlayerEntity::maxLife)
        .field("healthBar", &BasePlayerEntity::healthBar)
        .field("weapon", &BasePlayerEntity::weapon)
        .field("weaponNode", &BasePlayerEntity::weaponNode)
        .field("medicSfx", &BasePlayerEntity::medicSfx)
        .field("dieWallSfx", &BasePlayerEntity::dieWallSfx)
        .field("target", &BasePlayerEntity::target)
        .field("agent", &BasePlayerEntity::agent)
        .method("StopMovement", &BasePlayerEntity::StopMovement)
        .method("RefillLife", &BasePlayerEntity::RefillLife)
        .method("Die", &BasePlayerEntity::Die)
        .method("StartRace", &BasePlayerEntity::StartRace)
        .method("SpeedUp", &BasePlayerEntity::SpeedUp)
        .method("StopSpeedUp", &BasePlayerEntity::StopSpeedUp)
        .method("BoostBecauseNotFirst", &BasePlayerEntity::BoostBecauseNotFirst)
        .method("StopBoostBecauseNotFirst", &BasePlayerEntity::StopBoostBecauseNotFirst);
}

void BasePlayerEntity::onFirstFrame() {
    if (!body)
        engine::logError("null body");
    life = maxLife;
    // This only stores the maximum that later fills are divided by; the image is not redrawn until
    // SetHealth.
    if (HealthBar* bar = healthBar.get())
        bar->SetMaxHealth(maxLife);
    // The cap is kept squared, so 40 becomes 1600 and compares directly with a squared speed.
    sqrMaxVelocity = maxPhysicSpeed * maxPhysicSpeed;
    distanceToShootSaved = distanceToShoot;
    if (engine::AnimationController* animator = characterAnimator.get()) {
        animator->setBool("RUN", false);
        animator->setBool("SHOOT", false);
    }
    // Everything carried goes off before the equipped weapon goes on. In the opposite order this
    // loop would switch the equipped one off again, as it is normally in the list.
    for (const engine::Ref<Weapon>& carried : weaponNode)
        if (Weapon* w = carried.get())
            w->sceneObject().setActive(false);
    if (Weapon* equipped = weapon.get())
        equipped->sceneObject().setActive(true);
}

void BasePlayerEntity::onPhysicsStep() {
    engine::Transform& placed = transform();
    const glm::vec3 position = placed.position();
    engine::physics::RaycastHit hit;
    // Starting one unit above the runner lets the ray find ground that the runner has sunk
    // slightly into. Only y is taken from the hit, so x and z stay put, and without a hit the
    // runner keeps its height.
    if (engine::physics::raycast(position + glm::vec3{0.0f, 1.0f, 0.0f}, -placed.up(),
                                 engine::physics::kInfinity, kGroundLayerMask, hit))
        placed.setPosition({position.x, hit.point.y, position.z});
}

void BasePlayerEntity::SpeedUp(float /*force*/) {
    // The force argument has no effect; the cap becomes 60 * 60 = 3600 with the defaults.
    sqrMaxVelocity = maxPhysicSpeedSpeedUp * maxPhysicSpeedSpeedUp;
}

void BasePlayerEntity::StopSpeedUp() {
    // Speed-up and boost share one cap and the last call wins, so this also ends a running boost.
    sqrMaxVelocity = maxPhysicSpeed * maxPhysicSpeed;
}

void BasePlayerEntity::BoostBecauseNotFirst() {
    // The boost is added before squaring: (40 + 10) squared is 2500, whereas adding the squares
    // would give only 1700.
    const float boosted = maxPhysicSpeed + boostWhenLast;
    sqrMaxVelocity = boosted * boosted;
}

void BasePlayerEntity::StopBoostBecauseNotFirst() {
    sqrMaxVelocity = maxPhysicSpeed * maxPhysicSpeed;
}

void BasePlayerEntity::StartRace() {
    isRunning = true;
    life = maxLife;
}

void BasePlayerEntity::Die() {
    isRunning = false;
    BrumelGameEngine::SoundManager::Instance()->PlaySound(&dieWallSfx);
    if (engine::AnimationController* animator = characterAnimator.get()) {
        animator->setBool("RUN", false);
        animator->setBool("SHOOT", false);
        animator->setTrigger("DIE");
    }
    BrumelGameEngine::PoolObjectManager* pool = BrumelGameEngine::PoolObjectManager::Instance();
    if (engine::SceneObject* burst =
            pool ? pool->GetObjectForType(kSoulBurstTemplate, false) : nullptr)
        burst->transform().setPosition(transform().position());
    else
        engine::logError("No \"SoulExplosionCrimson\" in the object pool");
    // The cross-cast finds a controller that also implements the listener, and yields null when
    // there is no race. It comes last, so the listener sees a runner that has already stopped
    // racing.
    if (auto* listener = dynamic_cast<RunnerDeathListener*>(LevelRace::Instance()))
        listener->RunnerDied(*this);
}

void BasePlayerEntity::StopMovement() {
    setEnabled(false);
}

void BasePlayerEntity::AddPlayer(BasePlayerEntity* _player) {
    if (!_player || _player->life <= 0)
        return;
    // A linear search keeps each opponent listed once. Life is checked only on entry, so a runner
    // that dies later stays in the list and readers must test it themselves.
    if (std::find(detectedPlayers.begin(), detectedPlayers.end(), _player) != detectedPlayers.end())
        return;
    engine::log("Add player");
    detectedPlayers.emplace_back(_player);
}

void BasePlayerEntity::AddMedic(std::span<Medic* const> _medic) {
    engine::log("Add Medics");
    for (Medic* medic : _medic)
        medics.emplace_back(medic);
}

int BasePlayerEntity::Damage(int value) {
    if (life <= 0)
        return life;
    // Life is not clamped: 2 minus 5 leaves -3, which is returned after Die has run. A further hit
    // then returns -3 from the check above, without a second death.
    life -= value;
    if (HealthBar* bar = healthBar.get())
        bar->SetHealth(life);
    if (life <= 0)
        Die();
    return life;
}

void BasePlayerEntity::RefillLife() {
    // Life above 0 makes Damage count again, even for a runner that had died, but isRunning is
    // left as it was.
    life = maxLife;
    if (HealthBar* bar = healthBar.get())
        bar->SetHealth(life);
    BrumelGameEngine::SoundManager::Instance()->PlaySound(&medicSfx);
    DamageText::SpawnEnergy(transform().position() + kLabelOffset);
}

}  // namespace BrumelGame
