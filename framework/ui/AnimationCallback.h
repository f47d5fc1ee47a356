#pragma once

#include <vector>

#include "engine/anim/AnimationController.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeInfo.h"
#include "engine/core/WiredEvent.h"

namespace BrumelGameEngine {

// Lets an animation call actions set up in data: AnimEnded runs `action`, OnFrameAction(i)
// runs the i-th entry of `frameActions`. Our animation controllers have no keyed events, so
// these are called by code (a menu that knows its animation is over) or by wired events.
class AnimationCallback : public engine::Behaviour {
    ENGINE_TYPE("BrumelGameEngine::AnimationCallback", engine::Behaviour)
public:
    static void describe(engine::TypeInfo<AnimationCallback>& t);

    // For reference only: which controller's animations call this.
    engine::Ref<engine::AnimationController> animator;
    engine::WiredEvent action;
    std::vector<engine::WiredEvent> frameActions;

    void AnimEnded();
    // An index outside [0, frameActions.size()) does nothing.
    void OnFrameAction(int iFrame);
};

}  // namespace BrumelGameEngine
