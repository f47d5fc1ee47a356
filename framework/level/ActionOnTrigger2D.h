/*
 * Declares the 2D front end of the touch actions: it overrides the six 2D physics hooks and
 * inherits its settings, state and rules.
 */
#pragma once

#include "framework/level/TouchActionBase.h"

namespace BrumelGameEngine {

// The trigger action of 2D colliders (see TouchActionBase); the 3D twin is
// BrumelGame::ActionOnTrigger.
class ActionOnTrigger2D : public TouchActionBase {
    ENGINE_TYPE("BrumelGameEngine::ActionOnTrigger2D", BrumelGameEngine::TouchActionBase)
public:
    // Adds no fields of its own. It hides the inherited describe, which takes a TypeInfo of the
    // base type instead.
    static void describe(engine::TypeInfo<ActionOnTrigger2D>&) {}

    void onTrigger2DEntered(engine::Collider2D& other) override;
    void onTrigger2DLeft(engine::Collider2D& other) override;
    void onTrigger2DStayed(engine::Collider2D& other) override;
    void onContact2DBegan(const engine::Contact2D& contact) override;
    void onContact2DEnded(const engine::Contact2D& contact) override;
    void onContact2DStayed(const engine::Contact2D& contact) override;

private:
    void touch2D(TouchKind kind, TouchPhase phase, const engine::Collider2D* other);
};

}  // namespace BrumelGameEngine
