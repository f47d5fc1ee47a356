/*
 * Declares the 3D physics callbacks that feed the shared touch handling of the base class; what a
 * touch then does is decided there, not here.
 */
#pragma once

#include "framework/level/TouchActionBase.h"

namespace BrumelGame {

// The trigger action of 3D colliders (see BrumelGameEngine::TouchActionBase); the 2D twin is
// BrumelGameEngine::ActionOnTrigger2D.
class ActionOnTrigger : public BrumelGameEngine::TouchActionBase {
    ENGINE_TYPE("BrumelGame::ActionOnTrigger", BrumelGameEngine::TouchActionBase)
public:
    // Adds no fields of its own.
    static void describe(engine::TypeInfo<ActionOnTrigger>&) {}

    void onTriggerEntered(engine::Collider& other) override;
    void onTriggerLeft(engine::Collider& other) override;
    void onTriggerStayed(engine::Collider& other) override;
    void onContactBegan(const engine::Contact& contact) override;
    void onContactEnded(const engine::Contact& contact) override;
    void onContactStayed(const engine::Contact& contact) override;

private:
    // Common end of all six callbacks; `other` may be null and is only read during the call.
    void touch3D(BrumelGameEngine::TouchKind kind, BrumelGameEngine::TouchPhase phase,
                 const engine::Collider* other);
};

}  // namespace BrumelGame
