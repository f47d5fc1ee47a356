/*
 * Runs a controller definition: it keeps the parameter values, the current state and its time, and
 * the transition in progress, if any. reset must supply a definition before advance has an effect.
 * Each advance either moves a running transition on or looks for one to start, never both.
 * Starting one uses up the triggers it was conditioned on.
 */
#include "engine/anim/AnimationStateMachine.h"

namespace engine {

void AnimationStateMachine::reset(const AnimationControllerAsset* asset) {
    // A definition without states is treated as none, so code past the asset_ check can index the
    // current state.
    asset_ = asset && !asset->states.empty() ? asset : nullptr;
    values_.clear();
    current_ = -1;
    next_ = -1;
    transition_ = -1;
    stateTime_ = nextStateTime_ = transitionTime_ = 0.0f;
    if (!asset_)
        return;
    values_.reserve(asset_->parameters.size());
    // Same order as the definition's parameters, so a condition's index fits both lists.
    for (const AnimationParameterDef& def : asset_->parameters)
        values_.push_back(def.initial);
    current_ = asset_->defaultState;
}

void AnimationStateMachine::advance(float deltaTime) {
    // A step of 0 returns before transitions are looked at, so a stopped clock fires nothing; the
    // negated test stops NaN as well.
    if (!asset_ || !(deltaTime > 0.0f))
        return;
    stateTime_ += deltaTime;
    if (transition_ >= 0) {
        // The target state's time runs from the start of the blend, so it carries on without a
        // jump when it becomes current.
        nextStateTime_ += deltaTime;
        transitionTime_ += deltaTime;
        if (transitionTime_ >=
            asset_->transitions[static_cast<std::size_t>(transition_)].duration) {
            current_ = next_;
            stateTime_ = nextStateTime_;
            transition_ = -1;
            next_ = -1;
        }
        // No transition is sought during a blend, not even on the step that ends it; this class's
        // advance leaves triggers set meanwhile for a later step.
        return;
    }
    if (const int fired = findTransition(); fired >= 0)
        start(fired);
}

float AnimationStateMachine::transitionProgress() const {
    if (transition_ < 0)
        return 0.0f;
    const float duration = asset_->transitions[static_cast<std::size_t>(transition_)].duration;
    return duration > 0.0f ? transitionTime_ / duration : 1.0f;
}

float AnimationStateMachine::normalizedTime() const {
    if (current_ < 0)
        return 0.0f;
    const float length = asset_->states[static_cast<std::size_t>(current_)].length;
    // Not wrapped for looping states: 3 seconds into a length of 2 gives 1.5, so an exit time
    // above 1 can wait for a later loop. A state of length 0 counts as finished.
    return length > 0.0f ? stateTime_ / length : 1.0f;
}

bool AnimationStateMachine::conditionsHold(const AnimationTransitionDef& transition) const {
    for (const AnimationCondition& c : transition.conditions) {
        const AnimationParameterValue& v = parameter(c.parameter);
        const AnimationParameterType type =
            asset_->parameters[static_cast<std::size_t>(c.parameter)].type;
        const double number = type == AnimationParameterType::Float ? static_cast<double>(v.f)
                                                                    : static_cast<double>(v.i);
        bool holds = false;
        switch (c.op) {
            case ConditionOp::IsTrue:
            case ConditionOp::TriggerSet:
                holds = v.b;
                break;
            case ConditionOp::IsFalse:
                holds = !v.b;
                break;
            case ConditionOp::Greater:
                holds = number > c.threshold;
                break;
            case ConditionOp::Less:
                holds = number < c.threshold;
                break;
            case ConditionOp::Equals:
                // Floats were widened to the threshold's double above, so the comparison is exact,
                // with no tolerance.
                holds = number == c.threshold;
                break;
            case ConditionOp::NotEquals:
                holds = number != c.threshold;
                break;
        }
        if (!holds)
            return false;
    }
    return true;
}

bool AnimationStateMachine::canFire(const AnimationTransitionDef& transition) const {
    // The flag matters only for any-state transitions; one listed under a state may lead back to
    // it regardless.
    if (transition.from == AnimationTransitionDef::kAnyState && transition.to == current_ &&
        !transition.canTransitionToSelf)
        return false;
    if (transition.exitTime && normalizedTime() < *transition.exitTime)
        return false;
    return conditionsHold(transition);
}

// The first match wins: any-state transitions come before the current state's own, each in file
// order.
int AnimationStateMachine::findTransition() const {
    for (const int index : asset_->anyStateTransitions) {
        if (canFire(asset_->transitions[static_cast<std::size_t>(index)]))
            return index;
    }
    for (const int index : asset_->states[static_cast<std::size_t>(current_)].transitions) {
        if (canFire(asset_->transitions[static_cast<std::size_t>(index)]))
            return index;
    }
    return -1;
}

void AnimationStateMachine::start(int index) {
    const AnimationTransitionDef& transition = asset_->transitions[static_cast<std::size_t>(index)];
    // Only triggers named in this transition's conditions are cleared, and at its start, so they
    // cannot fire a second one.
    for (const AnimationCondition& c : transition.conditions) {
        if (c.op == ConditionOp::TriggerSet)
            parameter(c.parameter).b = false;
    }
    if (transition.duration > 0.0f) {
        transition_ = index;
        next_ = transition.to;
        nextStateTime_ = 0.0f;
        transitionTime_ = 0.0f;
        return;
    }
    current_ = transition.to;
    stateTime_ = 0.0f;
}

}  // namespace engine
