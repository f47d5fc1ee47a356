#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/TypeInfo.h"

namespace BrumelGame {

// A zone that loses the race (lava, the flames' burst): a collider tagged "Player" entering
// its trigger or bumping into it, in 3D or 2D, is reported to the race controller as a death
// without a name, and the controller ends the race as lost. A level without a race
// controller that takes such reports ends the race through the game manager at once. Every
// later touch is harmless: the race ends once.
class DieZone : public engine::Behaviour {
    ENGINE_TYPE("BrumelGame::DieZone", engine::Behaviour)
public:
    static void describe(engine::TypeInfo<DieZone>&) {}

    void onTriggerEntered(engine::Collider& other) override;
    void onContactBegan(const engine::Contact& contact) override;
    void onTrigger2DEntered(engine::Collider2D& other) override;
    void onContact2DBegan(const engine::Contact2D& contact) override;

private:
    void touchedBy(const engine::SceneObject* other);
};

}  // namespace BrumelGame
