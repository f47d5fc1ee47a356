/*
 * Keeps the cycle count and the on/off switch shared by the tweens: a derived class advances
 * currentLoop, and isOn goes off once that count equals loop.
 */
#include "framework/ui/TweenBase.h"

#include "engine/core/Time.h"

namespace BrumelGameEngine {

void TweenBase::describe(engine::TypeInfo<TweenBase>& t) {
    t.field("tweenObj", &TweenBase::tweenObj)
        .field("isOn", &TweenBase::isOn)
        .field("loop", &TweenBase::loop)
        .field("currentLoop", &TweenBase::currentLoop, engine::Usage::Runtime)
        .field("useUnscaledTime", &TweenBase::useUnscaledTime)
        .method("Reset", &TweenBase::Reset)
        .method("Launch", &TweenBase::Launch);
}

void TweenBase::Reset() {
    // isOn is left as it was, so a tween that has stopped stays stopped; Launch also switches it
    // on.
    currentLoop = 0;
}

void TweenBase::Launch() {
    isOn = true;
    currentLoop = 0;
}

void TweenBase::onFrame() {
    if (tweenObj && isOn && loopsDone())
        isOn = false;
}

float TweenBase::frameDelta() const {
    return useUnscaledTime ? engine::Time::unscaledDeltaTime() : engine::Time::deltaTime();
}

}  // namespace BrumelGameEngine
