/*
 * Turns a carrier's fire requests into pooled bullets at a limited rate. UpdateTimer counts
 * timerCadenceShoot down each time the carrier calls it, and Shoot fires only once it has reached
 * zero, then sets it back to the full cadence. Shoot raises currentPitch with each shot, and
 * UpdateTimer resets it after a long enough pause. Without calls to UpdateTimer, a weapon that has
 * fired with a positive cadence stays blocked.
 */
#include "game/weapons/Weapon.h"

#include <cmath>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "framework/resources/PoolObjectManager.h"
#include "framework/sound/SoundManager.h"
#include "game/weapons/Bullet.h"

namespace BrumelGame {

namespace {
constexpr float kPitchStep = 0.05f;
constexpr float kHighestPitch = 1.5f;
}  // namespace

void Weapon::describe(engine::TypeInfo<Weapon>& t) {
    t.field("cadenceShoot", &Weapon::cadenceShoot)
        .field("shootMoveSpeed", &Weapon::shootMoveSpeed)
        .field("nbBullets", &Weapon::nbBullets)
        .field("bulletTemplate", &Weapon::bulletTemplate)
        .field("timerCadenceShoot", &Weapon::timerCadenceShoot, engine::Usage::Runtime)
        .field("shootSfx", &Weapon::shootSfx)
        .field("bulletStartPosition", &Weapon::bulletStartPosition)
        .field("currentPitch", &Weapon::currentPitch, engine::Usage::Runtime)
        .field("pitchUp", &Weapon::pitchUp)
        .field("reduceMoveSpeedPercent", &Weapon::reduceMoveSpeedPercent)
        .field("bulletLostAfterSecondes", &Weapon::bulletLostAfterSecondes)
        .field("angleCoverage", &Weapon::angleCoverage)
        .field("damage", &Weapon::damage);
}

void Weapon::onFirstFrame() {
    if (nbBullets <= 0)
        nbBullets = 1;
}

// The timer keeps running below zero to measure the pause. With a cadence of 0.34 it starts at
// 0.34 after a shot, allows the next one 0.34 s later, and resets the pitch once it passes -0.34,
// about 0.68 s after the shot. Beyond that the early return stops the count.
void Weapon::UpdateTimer() {
    if (timerCadenceShoot <= -cadenceShoot)
        return;
    timerCadenceShoot -= engine::Time::deltaTime();
    if (pitchUp && timerCadenceShoot < -cadenceShoot)
        currentPitch = 1.0f;
}

bool Weapon::Shoot(glm::vec3 /*_direction*/, engine::SceneObject* _owner, eCOLOR_POINT _color) {
    const engine::Transform& muzzle =
        bulletStartPosition ? bulletStartPosition->transform() : transform();
    const glm::vec3 forward = muzzle.forward();
    // A refused shot leaves both the timer and the pitch as they were.
    if (timerCadenceShoot > 0.0f)
        return false;
    const glm::vec3 start = muzzle.position();
    // A weapon that never had its first frame (switched on this frame) still fires one.
    const int bullets = nbBullets < 1 ? 1 : nbBullets;
    if (bullets < 2) {
        fireBullet(start, forward, _owner, _color);
    } else {
        // The fan starts at -coverage/2 and steps by coverage/n, so it leans to one side of
        // the aim: its last bullet stops one step short of +coverage/2.
        const float aim = glm::degrees(std::atan2(forward.z, forward.x));
        // With a coverage of 70 and 7 bullets the step is 10, so the angles run from -35 to +25
        // degrees around the aim.
        const float step = angleCoverage / static_cast<float>(bullets);
        for (int i = 0; i < bullets; ++i) {
            const float angle = glm::radians(aim - angleCoverage / 2.0f + i * step);
            // The cosine and sine already form a unit vector in the x-z plane, so any height from
            // forward.y makes it longer than 1. Without normalizing, such bullets would fly faster
            // than shootMoveSpeed.
            fireBullet(start,
                       glm::normalize(glm::vec3{std::cos(angle), forward.y, std::sin(angle)}),
                       _owner, _color);
        }
    }
    // Set, not added to: time overshot below zero is not credited to the next shot.
    timerCadenceShoot = cadenceShoot;
    BrumelGameEngine::SoundManager* sound = BrumelGameEngine::SoundManager::Instance();
    const int channel = sound->PlaySound(&shootSfx);
    // PlaySound answers -1 when there is no channel to adjust. The pitch is applied before it is
    // raised, so the first shot plays at 1 and the second at 1.05.
    if (channel != -1)
        sound->PitchChannel(channel, currentPitch);
    currentPitch += kPitchStep;
    // Ten float steps of 0.05 land a hair above 1.5; the eleventh shot must still play at 1.5.
    if (currentPitch > kHighestPitch + 1e-4f)
        currentPitch = 1.0f;
    return true;
}

void Weapon::fireBullet(glm::vec3 muzzle, glm::vec3 direction, engine::SceneObject* owner,
                        eCOLOR_POINT color) {
    BrumelGameEngine::PoolObjectManager* pool = BrumelGameEngine::PoolObjectManager::Instance();
    const engine::Template* bulletKind = bulletTemplate.get();
    engine::SceneObject* clone =
        pool && bulletKind ? pool->GetObjectForType(bulletKind->name(), false) : nullptr;
    Bullet* bullet = clone ? clone->getComponent<Bullet>() : nullptr;
    if (!bullet) {
        engine::logError(bulletKind ? "No BrumelGame::Bullet in the pool for " + bulletKind->name()
                                    : "A weapon without a bullet template cannot fire");
        return;
    }
    // The bullet must be in place and carry its settings before its Shoot runs: that call clears
    // the trail at the current position and reads the life time for the pool timer. The damage is
    // written each time because an off-centre hit lowers it on the clone.
    clone->transform().setPosition(muzzle);
    clone->transform().setForward(direction);
    bullet->damage = damage;
    bullet->bulletLostAfterSecondes = bulletLostAfterSecondes;
    bullet->Shoot(color, direction, shootMoveSpeed, owner);
}

}  // namespace BrumelGame
