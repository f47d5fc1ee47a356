#pragma once

#include <string>

#include "engine/core/TypeInfo.h"
#include "engine/core/WiredEvent.h"
#include "framework/level/LevelObjectBase.h"
#include "framework/level/TouchActions.h"

namespace BrumelGame {

// Runs designer-wired calls when an object tagged tagToTest touches this object's colliders:
// `actions` as it comes in, `actionsStay` every physics step it stays, `actionsOut` as it leaves.
// touchFrom picks trigger overlaps, solid contacts or both. A one-shot action fires `actions` once
// until Reset (or Respawn); staying and leaving fire regardless. The race controller never resets
// it on its own: it does not register. The 2D twin is BrumelGameEngine::ActionOnTrigger2D; both
// follow framework/level/TouchActions.h.
class ActionOnTrigger : public BrumelGameEngine::LevelObjectBase {
    ENGINE_TYPE("BrumelGame::ActionOnTrigger", BrumelGameEngine::LevelObjectBase)
public:
    using eTouchFrom = BrumelGameEngine::TouchFrom;

    static void describe(engine::TypeInfo<ActionOnTrigger>& t);

    engine::WiredEvent actions;
    std::string tagToTest = "default";
    bool oneShotAction = false;
    bool _triggered = false;  // a one-shot action has fired
    engine::WiredEvent actionsOut;
    engine::WiredEvent actionsStay;
    eTouchFrom touchFrom = eTouchFrom::TRIGGER_AND_COLLIDER;

    void onTriggerEntered(engine::Collider& other) override;
    void onTriggerLeft(engine::Collider& other) override;
    void onTriggerStayed(engine::Collider& other) override;
    void onContactBegan(const engine::Contact& contact) override;
    void onContactEnded(const engine::Contact& contact) override;
    void onContactStayed(const engine::Contact& contact) override;
    virtual void Reset();

    void ModifyOneShotAction(bool _value) { oneShotAction = _value; }
    void ModifyTriggered(bool _value) { _triggered = _value; }
    void Init() override {}
    void Respawn() override { Reset(); }

private:
    void touch(BrumelGameEngine::TouchKind kind, BrumelGameEngine::TouchPhase phase,
               const engine::Collider* other);
};

}  // namespace BrumelGame
