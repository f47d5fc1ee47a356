#pragma once

#include <glm/vec3.hpp>

#include "engine/core/Asset.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeInfo.h"
#include "engine/scene/Template.h"
#include "framework/sound/AudioClipAttribute.h"
#include "game/props/PointColor.h"

namespace BrumelGame {

// A runner's gun, on a child of the runner. It fires pooled bullets of its template (one, or
// a fan) from its muzzle no more often than its cadence, and its shot sound climbs in pitch
// while it keeps firing: +0.05 a shot from 1 up to 1.5, then 1 again, and back to 1 after a
// pause of one cadence beyond the wait.
class Weapon : public engine::Behaviour {
    ENGINE_TYPE("BrumelGame::Weapon", engine::Behaviour)
public:
    static void describe(engine::TypeInfo<Weapon>& t);

    float cadenceShoot = 0.34f;    // seconds between shots
    float shootMoveSpeed = 0.23f;  // bullet speed, metres per second
    int nbBullets = 1;             // per shot; 0 or less becomes 1 at the first frame
    // Its root's name selects the pooled bullets.
    engine::AssetRef<engine::Template> bulletTemplate;
    BrumelGameEngine::AudioClipAttribute shootSfx;
    // The muzzle: bullets start at its position and fly along its forward direction.
    engine::Ref<engine::SceneObject> bulletStartPosition;
    bool pitchUp = true;                   // the pitch starts again from 1 after a pause
    float reduceMoveSpeedPercent = 1.0f;   // factor on the carrier's speed
    float bulletLostAfterSecondes = 2.0f;  // life time of each bullet
    float angleCoverage = 70.0f;           // degrees of the fan of several bullets
    int damage = 5;                        // given to each bullet

    void onFirstFrame() override;

    // Runs the cadence timer on the frame time; the carrier calls it every frame it races.
    void UpdateTimer();
    // Fires if the cadence allows and returns whether it did. Bullets follow the muzzle's
    // forward direction; `_direction` is ignored (callers pass the weapon's forward).
    bool Shoot(glm::vec3 _direction, engine::SceneObject* _owner, eCOLOR_POINT _color);

    float cadenceTimer() const { return timerCadenceShoot; }
    float nextShotPitch() const { return currentPitch; }

protected:
    float timerCadenceShoot = 0.0f;  // may fire while 0 or less

private:
    // Takes one bullet from the pool at the muzzle and launches it along `direction`.
    void fireBullet(glm::vec3 muzzle, glm::vec3 direction, engine::SceneObject* owner,
                    eCOLOR_POINT color);

    float currentPitch = 1.0f;
};

}  // namespace BrumelGame
