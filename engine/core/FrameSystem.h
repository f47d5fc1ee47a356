#pragma once

namespace engine {

// An engine module that takes part in the frame (physics, animation, drawing, scene
// loading). The frame loop calls each registered system at fixed points; see
// engine/app/FrameLoop.h for the order.
class FrameSystem {
public:
    virtual ~FrameSystem() = default;
    // One fixed physics step, after the behaviours' onPhysicsStep hooks.
    virtual void physicsStep(float /*fixedDelta*/) {}
    // Delivery of the step's buffered trigger and contact events.
    virtual void deliverPhysicsEvents() {}
    // Animation controllers advance, before onAfterFrame hooks.
    virtual void animate(float /*deltaTime*/) {}
    virtual void draw() {}
    // After deferred destruction: scene loads and unloads advance.
    virtual void advanceLoading() {}
};

}  // namespace engine
