#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace engine {

class Collider;
struct Contact;
class Collider2D;
struct Contact2D;
class World;
template <typename T>
class TypeInfo;

// A component the engine calls back. Hook contracts (all on the main thread):
//
// - onCreate: once, when the behaviour first exists on an active object of a loaded scene:
//   at once inside addComponent (so it may run re-entrantly inside another hook), or when
//   the object first becomes active. Runs even if the behaviour is disabled. May create,
//   find and destroy objects.
// - onEnabled / onDisabled: each time the behaviour becomes active-and-enabled or stops
//   being so (enabled flag, object activation down the hierarchy, destruction).
//   onEnabled follows onCreate in the same call.
// - onFirstFrame: once, at the start of the first frame in which the behaviour is active
//   and enabled, before any onFrame of it. A behaviour created during a frame gets it in
//   the next frame.
// - onPhysicsStep: every fixed physics step, before the world steps.
// - onFrame: every frame, in creation order. Behaviours created during the pass start in
//   the next frame; behaviours destroyed during it stay callable until the frame ends.
// - onAfterFrame: every frame, after all onFrame hooks, routines and animation.
// - onDestroyed: once, at the end of the frame in which destruction was requested (or at
//   once for destroyImmediate), after onDisabled. References to it still resolve here.
// - trigger and contact hooks: after the physics step, once per pair and step.
// - onAppPaused / onFocusChanged / onAppQuit: app events, for active-and-enabled behaviours.
//
// An exception escaping any hook is logged with the hook and the object, and the engine goes
// on as if the hook had returned (engine/core/HookCall.h); onCreate counts as done.
//
// Only per-frame hooks that a type overrides cost anything: the frame loop visits the
// behaviours whose type has that hook (found when the type is described).
class Behaviour : public Component {
    ENGINE_TYPE("engine::Behaviour", Component)
public:
    Behaviour() { isBehaviour_ = true; }
    ~Behaviour() override;
    static void describe(TypeInfo<Behaviour>& t);

    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    bool isActiveAndEnabled() const;

    virtual void onCreate() {}
    virtual void onEnabled() {}
    virtual void onDisabled() {}
    virtual void onFirstFrame() {}
    virtual void onFrame() {}
    virtual void onPhysicsStep() {}
    virtual void onAfterFrame() {}
    virtual void onDestroyed() {}

    virtual void onTriggerEntered(Collider&) {}
    virtual void onTriggerStayed(Collider&) {}
    virtual void onTriggerLeft(Collider&) {}
    virtual void onContactBegan(const Contact&) {}
    virtual void onContactStayed(const Contact&) {}
    virtual void onContactEnded(const Contact&) {}
    virtual void onTrigger2DEntered(Collider2D&) {}
    virtual void onTrigger2DStayed(Collider2D&) {}
    virtual void onTrigger2DLeft(Collider2D&) {}
    virtual void onContact2DBegan(const Contact2D&) {}
    virtual void onContact2DStayed(const Contact2D&) {}
    virtual void onContact2DEnded(const Contact2D&) {}

    virtual void onAppPaused(bool /*paused*/) {}
    virtual void onFocusChanged(bool /*focused*/) {}
    virtual void onAppQuit() {}

    // Starts a routine owned by this behaviour: it runs at once up to its first wait. It
    // stops when the behaviour's object is deactivated or destroyed, or by stopRoutine.
    // Starting a routine on an inactive object logs an error and does nothing.
    RoutineHandle startRoutine(Routine routine);
    void stopRoutine(const RoutineHandle& handle);
    void stopAllRoutines();

    // Creation order, used to order the frame passes.
    std::uint64_t creationOrder() const { return creationOrder_; }
    bool hasBeenCreated() const { return created_; }

private:
    friend class World;
    friend class SceneObject;

    bool enabled_ = true;
    bool created_ = false;
    bool started_ = false;         // onFirstFrame done (or not needed)
    bool notifiedActive_ = false;  // last state reported through onEnabled/onDisabled
    bool runnable_ = false;        // active, enabled and started: the frame passes check this only
    bool dying_ = false;           // its destruction hooks have run
    std::uint32_t hooks_ = 0;      // the per-frame hooks its type overrides
    std::uint64_t creationOrder_ = 0;
};

inline Behaviour* Component::asBehaviour() {
    return isBehaviour_ ? static_cast<Behaviour*>(this) : nullptr;
}

inline const Behaviour* Component::asBehaviour() const {
    return isBehaviour_ ? static_cast<const Behaviour*>(this) : nullptr;
}

}  // namespace engine
