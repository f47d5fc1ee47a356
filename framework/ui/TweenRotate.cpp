/*
 * Turns the target by frameDelta times speed degrees each frame; when rocking, it reads the angle
 * back after the turn and flips rotUp at a bound.
 */
#include "framework/ui/TweenRotate.h"

namespace BrumelGameEngine {

void TweenRotate::describe(engine::TypeInfo<TweenRotate>& t) {
    t.field("minRotZ", &TweenRotate::minRotZ)
        .field("maxRotZ", &TweenRotate::maxRotZ)
        .field("speed", &TweenRotate::speed)
        .field("loopValue", &TweenRotate::loopValue)
        .field("rotUp", &TweenRotate::rotUp);
}

void TweenRotate::onFrame() {
    engine::SceneObject* target = tweenObj.get();
    if (!target || !isOn)
        return;
    // The base onFrame is not called from this override, so the stop test is made here, ahead of
    // the turn: the frame after the last counted cycle no longer moves the object.
    if (loopsDone()) {
        isOn = false;
        return;
    }
    engine::Transform& turned = target->transform();
    const float step = frameDelta() * speed;
    if (loopValue) {
        turned.rotate(glm::vec3(0.0f, 0.0f, step));
        return;
    }
    if (rotUp) {
        turned.rotate(glm::vec3(0.0f, 0.0f, step));
        if (turned.eulerAngles().z >= maxRotZ) {
            rotUp = false;
            if (loop > 0)
                ++currentLoop;
        }
    } else {
        turned.rotate(glm::vec3(0.0f, 0.0f, -step));
        if (turned.eulerAngles().z <= minRotZ)
            rotUp = true;
    }
}

}  // namespace BrumelGameEngine
