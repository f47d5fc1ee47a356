#pragma once

#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Asset.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeInfo.h"
#include "engine/render/Material.h"
#include "framework/sound/AudioClipAttribute.h"
#include "game/props/PointColor.h"

namespace engine {
class Body;
class Collider;
class MeshRenderer;
class TrailRenderer;
}  // namespace engine

namespace BrumelGameEngine {
class PoolObject;
}

namespace BrumelGame {

// A pooled bullet. It flies straight without physics (a kinematic trigger moved after the
// frame's updates), hurts the first other runner it touches (less when it hits off-centre),
// scores a kill for the player, shows the damage, then falls and goes back to the pool.
// Anything else but vegetables, bullets and money stops it the same way, its own shooter too.
class Bullet : public engine::Behaviour {
    ENGINE_TYPE("BrumelGame::Bullet", engine::Behaviour)
public:
    static void describe(engine::TypeInfo<Bullet>& t);

    engine::Ref<engine::Body> body;
    engine::Ref<engine::Collider> collider;
    engine::Ref<engine::MeshRenderer> meshRenderer;
    std::vector<engine::AssetRef<engine::Material>> colorMat;  // one per eCOLOR_POINT
    engine::Ref<engine::TrailRenderer> trail;                  // may be unset
    eCOLOR_POINT pointColor = eCOLOR_POINT::YELLOW;
    // Times the return to the pool; the clone's own PoolObject when the file leaves it empty.
    engine::Ref<BrumelGameEngine::PoolObject> poolObject;
    BrumelGameEngine::AudioClipAttribute impactSfx;
    int damage = 1;                             // set by the weapon at each shot
    float bulletLostAfterSecondes = 2.0f;       // back to the pool this long after the shot
    float bulletDisapearTimeAfterTouch = 0.5f;  // and this long after a hit

    void onCreate() override;
    void onAfterFrame() override;
    void onTriggerEntered(engine::Collider& other) override;

    // Launches the bullet from where it stands along `_shootDirection` (unit length).
    void Shoot(eCOLOR_POINT color, glm::vec3 _shootDirection, float speed,
               engine::SceneObject* _owner);
    void ChangeColor(eCOLOR_POINT color);

    bool destroying() const { return isDestroying; }

protected:
    glm::vec3 moveDirection{0.0f};
    float moveSpeed = 0.0f;
    bool isDestroying = false;
    engine::Ref<engine::SceneObject> owner;

private:
    BrumelGameEngine::PoolObject* pooled();
    // Stops flying: falls under gravity as a solid body, trail off.
    void drop();
    void hit(engine::Collider& runnerCollider);
};

}  // namespace BrumelGame
