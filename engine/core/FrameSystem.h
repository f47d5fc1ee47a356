#pragma once

namespace engine {

// An engine module that takes part in the frame (physics, animation, drawing, scene
// loading). The frame loop calls each registered system at fixed points; see
// engine/app/FrameLoop.h for the order.
class FrameSystem {
public:
    // Where a system stands among the others at each point of the frame: lower first. The
    // frame's contract (3D physics events before 2D ones, drawing after the UI has laid
    // out) rests on these.
    enum Order : int {
        kPhysics3D = 0,
        kPhysics2D = 10,
        kNavigation = 20,
        kAnimation = 30,
        kAudio = 40,
        kUi = 50,
        kDrawing = 60,
        kSceneLoading = 70,
        kDefault = 100,
    };

    virtual ~FrameSystem() = default;
    virtual int frameOrder() const { return kDefault; }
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
