#pragma once

#include <string>

#include "engine/core/TypeInfo.h"
#include "engine/core/WiredEvent.h"
#include "framework/level/LevelObjectBase.h"
#include "framework/level/TouchActions.h"

namespace BrumelGameEngine {

// Runs designer-wired calls when an object tagged tagToTest touches this object's 2D
// colliders: `actions` as it comes in, `actionsStay` every physics step it stays, `actionsOut`
// as it leaves. touchFrom picks trigger overlaps, solid contacts or both. A one-shot action
// fires `actions` once until Reset (or Respawn); staying and leaving fire regardless.
// The race controller never resets it on its own: it does not register.
class ActionOnTrigger2D : public LevelObjectBase {
    ENGINE_TYPE("BrumelGameEngine::ActionOnTrigger2D", BrumelGameEngine::LevelObjectBase)
public:
    using eTouchFrom = TouchFrom;

    static void describe(engine::TypeInfo<ActionOnTrigger2D>& t);

    engine::WiredEvent actions;
    std::string tagToTest = "default";
    bool oneShotAction = false;
    bool _triggered = false;  // a one-shot action has fired
    engine::WiredEvent actionsOut;
    engine::WiredEvent actionsStay;
    eTouchFrom touchFrom = eTouchFrom::TRIGGER_AND_COLLIDER;

    void onTrigger2DEntered(engine::Collider2D& other) override;
    void onTrigger2DLeft(engine::Collider2D& other) override;
    void onTrigger2DStayed(engine::Collider2D& other) override;
    void onContact2DBegan(const engine::Contact2D& contact) override;
    void onContact2DEnded(const engine::Contact2D& contact) override;
    void onContact2DStayed(const engine::Contact2D& contact) override;
    virtual void Reset();

    void ModifyOneShotAction(bool _value) { oneShotAction = _value; }
    void ModifyTriggered(bool _value) { _triggered = _value; }
    void Init() override {}
    void Respawn() override { Reset(); }

private:
    void touch(TouchKind kind, TouchPhase phase, const engine::Collider2D* other);
};

}  // namespace BrumelGameEngine
