#pragma once

#include <string>

#include "engine/core/TypeInfo.h"
#include "engine/core/WiredEvent.h"
#include "framework/level/LevelObjectBase.h"
#include "framework/level/TouchActions.h"

namespace engine {
class SceneObject;
}

namespace BrumelGameEngine {

// What the 3D and 2D trigger actions share: the designer's settings and calls, the one-shot
// state and the rules of framework/level/TouchActions.h. The subclasses only turn their
// physics hooks into touch().
//
// Runs designer-wired calls when an object tagged tagToTest touches the object's colliders:
// `actions` as it comes in, `actionsStay` every physics step it stays, `actionsOut` as it
// leaves. touchFrom picks trigger overlaps, solid contacts or both. A one-shot action fires
// `actions` once until Reset (or Respawn); staying and leaving fire regardless. The race
// controller never resets it on its own: it does not register.
class TouchActionBase : public LevelObjectBase {
    ENGINE_TYPE("BrumelGameEngine::TouchActionBase", BrumelGameEngine::LevelObjectBase)
public:
    using eTouchFrom = TouchFrom;

    static void describe(engine::TypeInfo<TouchActionBase>& t);

    engine::WiredEvent actions;
    std::string tagToTest = "default";
    bool oneShotAction = false;
    bool _triggered = false;  // a one-shot action has fired
    engine::WiredEvent actionsOut;
    engine::WiredEvent actionsStay;
    eTouchFrom touchFrom = eTouchFrom::TRIGGER_AND_COLLIDER;

    virtual void Reset() { _triggered = false; }

    void ModifyOneShotAction(bool _value) { oneShotAction = _value; }
    void ModifyTriggered(bool _value) { _triggered = _value; }
    void Init() override {}
    void Respawn() override { Reset(); }

protected:
    // A touch by `other` (null when its collider is gone: ignored).
    void touch(TouchKind kind, TouchPhase phase, const engine::SceneObject* other);
};

}  // namespace BrumelGameEngine
