/*
 * Plays an animation controller asset on a scene object: a state machine picks the state and its
 * clock, and the tracks of that state are sampled and written to the object or its children. While
 * enabled, the component is registered with AnimationSystem. Each advance first syncs with the
 * assigned asset, then moves the machine on, then applies the tracks. Parameter access and state
 * queries sync too, so they work on a newly assigned asset even before the next advance. Track
 * targets are looked up once per asset and matched to the tracks by index.
 */
#include "engine/anim/AnimationController.h"

#include <algorithm>
#include <cmath>

#include <glm/common.hpp>

#include "engine/anim/AnimationSystem.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeInfo.h"

namespace engine {

namespace {

// Words for the log message in reportOnce. The final "?" covers a value outside the enumerators.
std::string_view typeWord(AnimationParameterType type) {
    switch (type) {
        case AnimationParameterType::Bool:
            return "bool";
        case AnimationParameterType::Integer:
            return "int";
        case AnimationParameterType::Float:
            return "float";
        case AnimationParameterType::Trigger:
            return "trigger";
    }
    return "?";
}

// currentStateName returns a reference, so its empty answer needs a string that outlives the call.
const std::string kNoState;

}  // namespace

void AnimationController::describe(TypeInfo<AnimationController>& t) {
    t.field("controller", &AnimationController::controller)
        .field("updateMode", &AnimationController::updateMode)
        .field("restartOnEnable", &AnimationController::restartOnEnable);
}

// onDisabled clears registered_, so removal happens here only if the component is destroyed while
// still registered.
AnimationController::~AnimationController() {
    if (registered_)
        AnimationSystem::remove(*this);
}

void AnimationController::onEnabled() {
    // sync resets the machine only when the asset changed, so a restart needs its own reset.
    // Without restartOnEnable the machine carries on from where it was when disabled.
    if (restartOnEnable) {
        sync();
        machine_.reset(playing_);
    }
    if (!registered_) {
        AnimationSystem::add(*this);
        registered_ = true;
    }
}

void AnimationController::onDisabled() {
    if (registered_) {
        AnimationSystem::remove(*this);
        registered_ = false;
    }
}

// Reads the assigned controller rather than playing_, so a new asset's mode counts before the next
// sync. The component's own setting wins over the asset's, and with no asset the result is
// GameTime.
AnimationUpdateMode AnimationController::effectiveUpdateMode() const {
    if (updateMode != AnimationUpdateMode::FromController)
        return updateMode;
    return controller ? controller->updateMode : AnimationUpdateMode::GameTime;
}

// Compares pointers, so assigning the same asset again keeps the running state. A different asset,
// or null, resets the machine and drops the track targets, which belong to the old track list.
void AnimationController::sync() {
    if (controller.get() == playing_)
        return;
    playing_ = controller.get();
    machine_.reset(playing_);
    trackTargets_.clear();
    tracksBound_ = false;
}

// ---- parameters ----

AnimationParameterValue* AnimationController::find(std::string_view name,
                                                   AnimationParameterType type) {
    sync();
    const int index = playing_ ? playing_->findParameter(name) : -1;
    // The type must match exactly: setFloat on an Integer parameter is logged and ignored, not
    // converted. The asset and the machine use the same parameter index.
    if (index >= 0 && playing_->parameters[static_cast<std::size_t>(index)].type == type)
        return &machine_.parameter(index);
    reportOnce(name, type);
    return nullptr;
}

// Remembers names only, so a name first reported as a bool stays quiet when later asked for as a
// trigger. The list survives a change of controller.
void AnimationController::reportOnce(std::string_view name, AnimationParameterType type) {
    if (std::find(reported_.begin(), reported_.end(), name) != reported_.end())
        return;
    reported_.emplace_back(name);
    const std::string source = playing_ ? "anim:" + playing_->assetName() : "no controller";
    logError("AnimationController on " + sceneObject().path() + ": no " +
             std::string(typeWord(type)) + " parameter \"" + std::string(name) + "\" (" + source +
             ")");
}

void AnimationController::setBool(std::string_view name, bool value) {
    if (auto* p = find(name, AnimationParameterType::Bool))
        p->b = value;
}

// A missing parameter reads as false here, and as 0 in getInteger and getFloat, so callers can't
// tell it from a stored value.
bool AnimationController::getBool(std::string_view name) {
    const auto* p = find(name, AnimationParameterType::Bool);
    return p && p->b;
}

void AnimationController::setInteger(std::string_view name, int value) {
    if (auto* p = find(name, AnimationParameterType::Integer))
        p->i = value;
}

int AnimationController::getInteger(std::string_view name) {
    const auto* p = find(name, AnimationParameterType::Integer);
    return p ? p->i : 0;
}

void AnimationController::setFloat(std::string_view name, float value) {
    if (auto* p = find(name, AnimationParameterType::Float))
        p->f = value;
}

float AnimationController::getFloat(std::string_view name) {
    const auto* p = find(name, AnimationParameterType::Float);
    return p ? p->f : 0.0f;
}

// Triggers share the field b with Bool parameters; the type check in find keeps setBool from
// changing a trigger.
void AnimationController::setTrigger(std::string_view name) {
    if (auto* p = find(name, AnimationParameterType::Trigger))
        p->b = true;
}

void AnimationController::resetTrigger(std::string_view name) {
    if (auto* p = find(name, AnimationParameterType::Trigger))
        p->b = false;
}

// ---- queries ----

const std::string& AnimationController::currentStateName() {
    // The state index points into playing_->states, so machine and asset must agree before it is
    // used. A negative index means there is no current state.
    sync();
    const int state = machine_.currentState();
    return state >= 0 ? playing_->states[static_cast<std::size_t>(state)].name : kNoState;
}

float AnimationController::currentStateLength() {
    sync();
    const int state = machine_.currentState();
    return state >= 0 ? playing_->states[static_cast<std::size_t>(state)].length : 0.0f;
}

bool AnimationController::isInTransition() {
    sync();
    return machine_.isInTransition();
}

float AnimationController::normalizedTime() {
    sync();
    return machine_.normalizedTime();
}

// applyState comes here on every pass for such a track, so each slot is remembered to log it once.
// Needs playing_ to be set.
void AnimationController::reportMissingKind(int slot, const std::string& kindName) {
    if (std::find(reportedKinds_.begin(), reportedKinds_.end(), slot) != reportedKinds_.end())
        return;
    reportedKinds_.push_back(slot);
    logError("AnimationController on " + sceneObject().path() + ": anim:" + playing_->assetName() +
             " has a \"" + kindName +
             "\" track, but no module registered that track kind; the track is skipped");
}

// ---- playing ----

void AnimationController::advance(float deltaTime) {
    sync();
    // Written as a negation so that NaN is refused along with zero and negative steps. In those
    // cases the tracks are not applied either, so the targets keep their values.
    if (!playing_ || !(deltaTime > 0.0f))
        return;
    machine_.advance(deltaTime);
    applyTracks();
}

void AnimationController::bindTracks() {
    tracksBound_ = true;
    trackTargets_.reserve(playing_->tracks.size());
    SceneObject& self = sceneObject();
    for (const AnimationTrack& track : playing_->tracks) {
        // An empty path means this object itself. A path that is not found still adds a null entry
        // below, because applyState uses the track's index for trackTargets_ too.
        SceneObject* target = track.path.empty() ? &self : self.findChild(track.path);
        if (!target)
            logError("AnimationController on " + self.path() + ": anim:" + playing_->assetName() +
                     " animates \"" + track.path + "\", which is not below this object");
        trackTargets_.emplace_back(target);
    }
}

void AnimationController::applyTracks() {
    if (playing_->tracks.empty())
        return;
    // Binding runs once per asset, so a child added afterwards under a missing path is not picked
    // up until the controller changes.
    if (!tracksBound_)
        bindTracks();
    // The current state goes first at full weight, as the next state blends over what it wrote.
    // With 10 written here, 20 sampled from the next state and progress 0.25, the result is 12.5.
    applyState(machine_.currentState(), machine_.stateTime(), 1.0f);
    if (machine_.isInTransition())
        applyState(machine_.nextState(), machine_.nextStateTime(), machine_.transitionProgress());
}

void AnimationController::applyState(int stateIndex, float time, float weight) {
    const AnimationStateDef& state = playing_->states[static_cast<std::size_t>(stateIndex)];
    // Tracks run on the state's own clock: wrapped for a loop, held at the end otherwise.
    float local = time;
    // At time 5 with length 2, a looping state samples at 1 and any other at 2. A zero length
    // skips this, since fmod by zero gives NaN.
    if (state.length > 0.0f)
        local = state.loop ? std::fmod(time, state.length) : std::min(time, state.length);
    // A state owns a contiguous run of the asset's tracks: firstTrack 3 with trackCount 2 covers
    // tracks 3 and 4.
    const int end = state.firstTrack + state.trackCount;
    for (int i = state.firstTrack; i < end; ++i) {
        const AnimationTrack& track = playing_->tracks[static_cast<std::size_t>(i)];
        SceneObject* target = trackTargets_[static_cast<std::size_t>(i)].get();
        if (!target)
            continue;
        // Looked up on each pass, so a kind registered later starts working without binding again.
        const TrackKind* kind = TrackKinds::instance().kind(track.kindSlot);
        if (!kind) {
            reportMissingKind(track.kindSlot, track.kindName);
            continue;
        }
        glm::vec4 value = track.sample(local);
        // A state being blended in moves from wherever the property is now.
        if (weight < 1.0f)
            value = glm::mix(kind->read(*target), value, weight);
        kind->write(*target, value);
    }
}

}  // namespace engine
