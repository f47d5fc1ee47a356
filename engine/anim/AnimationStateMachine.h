#pragma once

#include <vector>

#include "engine/anim/AnimationControllerAsset.h"

namespace engine {

// The running state of one controller's layer: parameter values, the current state and its
// played time, and the transition in progress. Knows nothing of scene objects.
//
// Each advance with a positive delta:
//   - during a transition, both states play on; when the transition's duration has passed the
//     next state becomes the current one (until then currentState() is the state being left);
//   - otherwise the current state plays on, then the first transition whose conditions and
//     exit time hold fires: any-state transitions first, then the state's own, in file order.
//     It consumes the triggers its conditions use. A zero-duration transition switches at once.
// At most one transition starts per advance, and a transition is never interrupted. A zero
// delta changes nothing, so a game-time controller stands still while the game is paused.
class AnimationStateMachine {
public:
    // Starts over in the asset's default state with its parameters' initial values
    // (nullptr: no states, nothing happens).
    void reset(const AnimationControllerAsset* asset);
    const AnimationControllerAsset* asset() const { return asset_; }

    AnimationParameterValue& parameter(int index) {
        return values_[static_cast<std::size_t>(index)];
    }
    const AnimationParameterValue& parameter(int index) const {
        return values_[static_cast<std::size_t>(index)];
    }

    void advance(float deltaTime);

    // -1 without an asset.
    int currentState() const { return current_; }
    // The state being entered, or -1 outside a transition.
    int nextState() const { return transition_ >= 0 ? next_ : -1; }
    bool isInTransition() const { return transition_ >= 0; }
    // Seconds played in the current / next state.
    float stateTime() const { return stateTime_; }
    float nextStateTime() const { return nextStateTime_; }
    // 0 at the start of the transition, 1 at its end.
    float transitionProgress() const;
    // Played time over the state's length: past 1 once a state has played through (a looping
    // state's integer part counts its loops). A zero-length state reads 1.
    float normalizedTime() const;

private:
    bool conditionsHold(const AnimationTransitionDef& transition) const;
    bool canFire(const AnimationTransitionDef& transition) const;
    int findTransition() const;
    void start(int transition);

    const AnimationControllerAsset* asset_ = nullptr;
    std::vector<AnimationParameterValue> values_;
    int current_ = -1;
    int next_ = -1;
    int transition_ = -1;
    float stateTime_ = 0.0f;
    float nextStateTime_ = 0.0f;
    float transitionTime_ = 0.0f;
};

}  // namespace engine
