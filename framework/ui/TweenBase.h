#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeInfo.h"

namespace BrumelGameEngine {

// Base of the small UI tweens that designers drop on menu objects to animate them without an
// animation controller. It counts cycles: with `loop` above 0 a tween stops once `currentLoop`
// has reached it; 0 or less runs for ever.
class TweenBase : public engine::Behaviour {
    ENGINE_TYPE("BrumelGameEngine::TweenBase", engine::Behaviour)
public:
    static void describe(engine::TypeInfo<TweenBase>& t);

    // The object TweenRotate turns. The base stops only when it is set.
    engine::Ref<engine::SceneObject> tweenObj;
    bool isOn = true;
    // Cycles after which the tween stops; 0 or less: never.
    int loop = 0;
    // Cycles completed so far.
    int currentLoop = 0;
    // Advance with the real frame time, so the tween keeps going at time scale 0 (paused game).
    bool useUnscaledTime = false;

    virtual void Reset();
    virtual void Launch();

    void onFrame() override;

protected:
    // This frame's advance in seconds, scaled or real as `useUnscaledTime` asks.
    float frameDelta() const;
    bool loopsDone() const { return loop > 0 && currentLoop == loop; }
};

}  // namespace BrumelGameEngine
