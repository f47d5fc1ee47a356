/*
 * Flies a pooled bullet from launch to its return. Shoot resets what the clone's last use left
 * behind and starts the pool timer; onAfterFrame then moves the transform by hand while the body
 * stays kinematic. onTriggerEntered ends the flight through hit for another runner or through drop
 * for other obstacles. Both set isDestroying, which stops that movement and blocks a second hit
 * until the next Shoot, and both make the body dynamic so that physics carries the bullet from
 * there.
 */
#include "game/weapons/Bullet.h"

#include <cmath>
#include <cstdlib>

#include <glm/gtc/quaternion.hpp>
#include <glm/trigonometric.hpp>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Body.h"
#include "engine/physics/Collider.h"
#include "engine/platform/Haptics.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/effects/TrailRenderer.h"
#include "framework/resources/PoolObject.h"
#include "framework/resources/PoolObjectManager.h"
#include "framework/sound/SoundManager.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelRace.h"
#include "game/runners/BasePlayerEntity.h"
#include "game/runners/RunnerTags.h"
#include "game/weapons/DamageText.h"

namespace BrumelGame {

namespace {
constexpr std::string_view kLeafBurstTemplate = "ParticlesLeaf";
constexpr glm::vec3 kLabelOffset{0.0f, 1.0f, 0.0f};

// Compares object identity, not tags. The result is false for a null object, without a race or
// while the race has no player runner, so hit can pass the owner unchecked.
bool isPlayersRunner(const engine::SceneObject* object) {
    LevelRace* race = LevelRace::Instance();
    engine::Behaviour* player = race ? race->playerRunner() : nullptr;
    return object && player && &player->sceneObject() == object;
}
}  // namespace

// The four fields marked Runtime are flight state that Shoot sets afresh at each launch.
void Bullet::describe(engine::TypeInfo<Bullet>& t) {
    t.field("body", &Bullet::body)
        .field("collider", &Bullet::collider)
        .field("meshRenderer", &Bullet::meshRenderer)
        .field("colorMat", &Bullet::colorMat)
        .field("trail", &Bullet::trail)
        .field("pointColor", &Bullet::pointColor)
        .field("poolObject", &Bullet::poolObject)
        .field("impactSfx", &Bullet::impactSfx)
        .field("moveDirection", &Bullet::moveDirection, engine::Usage::Runtime)
        .field("moveSpeed", &Bullet::moveSpeed, engine::Usage::Runtime)
        .field("isDestroying", &Bullet::isDestroying, engine::Usage::Runtime)
        .field("owner", &Bullet::owner, engine::Usage::Runtime)
        .field("damage", &Bullet::damage)
        .field("bulletLostAfterSecondes", &Bullet::bulletLostAfterSecondes)
        .field("bulletDisapearTimeAfterTouch", &Bullet::bulletDisapearTimeAfterTouch)
        .method("ChangeColor", &Bullet::ChangeColor);
}

void Bullet::onCreate() {
    pooled();
}

// Looks the component up once and keeps it. A failed lookup is not remembered, so the call in
// onCreate may find nothing and the later ones from Shoot and hit try again; callers must still
// handle nullptr.
BrumelGameEngine::PoolObject* Bullet::pooled() {
    // The pool adds a PoolObject to clones whose template has none, after their creation.
    if (!poolObject)
        poolObject = sceneObject().getComponent<BrumelGameEngine::PoolObject>();
    return poolObject.get();
}

void Bullet::ChangeColor(eCOLOR_POINT color) {
    pointColor = color;
    const auto index = static_cast<std::size_t>(colorIndex(color));
    // A colour without an entry in colorMat keeps the previous material, though pointColor has
    // already changed.
    if (engine::MeshRenderer* renderer = meshRenderer.get(); renderer && index < colorMat.size())
        renderer->setSharedMaterial(colorMat[index]);
}

void Bullet::Shoot(eCOLOR_POINT color, glm::vec3 _shootDirection, float speed,
                   engine::SceneObject* _owner) {
    ChangeColor(color);
    BrumelGameEngine::PoolObject* pool = pooled();
    // A reused clone was left dynamic and under gravity by drop or hit, perhaps still moving. Its
    // speed is cleared and the body made kinematic again, or onAfterFrame would refuse to move it.
    if (engine::Body* b = body.get()) {
        b->setVelocity(glm::vec3{0.0f});
        b->setAngularVelocity(glm::vec3{0.0f});
        b->setKinematic(true);
        b->setUseGravity(false);
    }
    // Automatic return stays off until the new delay is set below, so the flag is never raised
    // here with the delay of an earlier flight or hit still in place.
    if (pool)
        pool->autoPool = false;
    // Bullets are round: the turn only keeps their trail's and mesh's roll in step with the
    // heading.
    const float heading = glm::degrees(std::atan2(_shootDirection.z, _shootDirection.x));
    // The path does not depend on this rotation: onAfterFrame follows moveDirection. A direction
    // of (0, 0, 1) gives a heading of 90 degrees, applied about z.
    transform().setRotation(glm::angleAxis(glm::radians(heading), glm::vec3{0.0f, 0.0f, 1.0f}));
    // The clone has already been moved to the muzzle, so clearing now keeps the trail from joining
    // its last resting place to the new start.
    if (engine::TrailRenderer* t = trail.get())
        t->clear();
    moveDirection = _shootDirection;
    if (pool) {
        pool->setAutoPoolAfter(bulletLostAfterSecondes);
        pool->autoPool = true;
    }
    moveSpeed = speed;
    isDestroying = false;
    owner = _owner;
    if (engine::Collider* c = collider.get())
        c->setTrigger(true);
    if (engine::TrailRenderer* t = trail.get())
        t->emitting = true;
}

void Bullet::onAfterFrame() {
    if (isDestroying)
        return;
    // Once the body is dynamic, physics owns the position and writing it here would fight the
    // fall. A bullet without a body still flies.
    if (const engine::Body* b = body.get(); b && !b->isKinematic())
        return;
    transform().setPosition(transform().position() +
                            moveDirection * moveSpeed * engine::Time::deltaTime());
}

void Bullet::onTriggerEntered(engine::Collider& other) {
    const engine::SceneObject& touched = other.sceneObject();
    if (!isDestroying) {
        if (touched.compareTag(kPlayerTag) && &touched != owner.get())
            hit(other);
        else if (!touched.compareTag(kVegetableTag) && !touched.compareTag(kBulletTag) &&
                 !touched.compareTag(kMoneyTag))
            drop();
    }
    // Kept outside the isDestroying test: vegetables never stop a bullet, and one that is already
    // falling still throws up leaves if it enters another.
    if (touched.compareTag(kVegetableTag)) {
        BrumelGameEngine::PoolObjectManager* pool = BrumelGameEngine::PoolObjectManager::Instance();
        if (engine::SceneObject* leaves =
                pool ? pool->GetObjectForType(kLeafBurstTemplate, false) : nullptr)
            leaves->transform().setPosition(transform().position());
        else
            engine::logError("No \"ParticlesLeaf\" in the object pool");
    }
}

// Leaves the pool timer alone, so a dropped bullet goes back when the delay set by Shoot runs out,
// counted from the shot and not from the impact.
void Bullet::drop() {
    if (engine::Body* b = body.get()) {
        b->setKinematic(false);
        b->setUseGravity(true);
        b->setVelocity(glm::vec3{0.0f});
    }
    isDestroying = true;
    if (engine::Collider* c = collider.get())
        c->setTrigger(false);
    if (engine::TrailRenderer* t = trail.get())
        t->emitting = false;
}

void Bullet::hit(engine::Collider& runnerCollider) {
    // Replaces the flight delay from Shoot with the shorter or longer one meant for a touch.
    if (BrumelGameEngine::PoolObject* pool = pooled()) {
        pool->autoPool = true;
        pool->setAutoPoolAfter(bulletDisapearTimeAfterTouch);
    }
    if (engine::Body* b = body.get()) {
        b->setKinematic(false);
        b->setUseGravity(true);
    }
    BrumelGameEngine::SoundManager::Instance()->PlaySound(&impactSfx);
    isDestroying = true;

    // A grazing hit does less: the cut grows with the distance between the centres along x.
    const float offCentre =
        std::abs(runnerCollider.sceneObject().transform().position().x - transform().position().x);
    // The cast drops the fraction of the cut: with damage 5, an offset of 0.5 gives 1.25, so 1 is
    // taken off and 4 remains; an offset of 0.2 gives 0.5 and costs nothing. The field itself is
    // changed so that the runner and the label get the same number, and the weapon must set it
    // again before the next shot.
    damage -= static_cast<int>(offCentre * static_cast<float>(damage) / 2.0f);

    BasePlayerEntity* runner = runnerOf(runnerCollider);
    // A runner already at zero life is not hurt again and cannot score twice, but the bullet still
    // stops and shows its label.
    if (runner && runner->life > 0) {
        const int left = runner->Damage(damage);
        if (isPlayersRunner(owner.get())) {
            // Damage returns the life left, so zero or less counts as the kill. Only shots owned
            // by the player's runner score or vibrate.
            if (left <= 0) {
                if (GameManager* game = GameManager::Existing())
                    game->IncreaseScore(1);
                engine::platform::haptics().play(engine::platform::HapticFeedback::Success);
            } else {
                engine::platform::haptics().play(engine::platform::HapticFeedback::LightImpact);
            }
        }
    }

    if (engine::Body* b = body.get())
        b->setVelocity(glm::vec3{0.0f});
    if (engine::Collider* c = collider.get())
        c->setTrigger(false);
    if (engine::TrailRenderer* t = trail.get())
        t->emitting = false;
    if (DamageText* label = DamageText::SpawnDamage(damage, transform().position() + kLabelOffset))
        label->transform().setParent(nullptr, true);
}

}  // namespace BrumelGame
