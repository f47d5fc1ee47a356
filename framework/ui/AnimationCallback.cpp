/*
 * Passes calls from code or wired events on to the events set up in data, and keeps no state
 * between calls.
 */
#include "framework/ui/AnimationCallback.h"

namespace BrumelGameEngine {

void AnimationCallback::describe(engine::TypeInfo<AnimationCallback>& t) {
    t.field("animator", &AnimationCallback::animator)
        .field("action", &AnimationCallback::action)
        .field("frameActions", &AnimationCallback::frameActions)
        .method("AnimEnded", &AnimationCallback::AnimEnded)
        .method("OnFrameAction", &AnimationCallback::OnFrameAction);
}

void AnimationCallback::AnimEnded() {
    action.invoke();
}

void AnimationCallback::OnFrameAction(int iFrame) {
    // Negative values are ruled out before the unsigned cast. With 3 entries, indexes 0 to 2 run
    // and 3 is ignored.
    if (iFrame < 0 || static_cast<std::size_t>(iFrame) >= frameActions.size())
        return;
    frameActions[static_cast<std::size_t>(iFrame)].invoke();
}

}  // namespace BrumelGameEngine
