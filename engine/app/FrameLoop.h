#pragma once

#include <memory>

#include "engine/core/World.h"
#include "engine/input/InputSource.h"
#include "engine/scene/SceneManager.h"

namespace engine {

// The game's frame, in a fixed order that behaviours and tests rely on:
//
//   1. Input: the source's state for this frame becomes the frame's touches and keys; app
//      events (pause, focus, quit) reach the behaviours; local notifications that have come
//      due are delivered.
//   2. onFirstFrame of behaviours that are active and enabled and have not had it.
//   3. Physics steps, as many as the accumulated scaled time asks (fixed interval, at most
//      kMaxPhysicsStepsPerFrame): onPhysicsStep hooks, the world step, trigger and contact
//      events (3D, then 2D).
//   4. onFrame hooks, in creation order.
//   5. Routines waiting for the next frame, game or real seconds, a routine or a load resume.
//   6. Animation controllers advance; onAfterFrame hooks run.
//   7. Drawing (skipped headless); end-of-frame routines resume.
//   8. Deferred destruction; scene loads and unloads advance.
//
// Time: frame N starts by advancing real time by the frame's duration and game time by
// that times the time scale.
class FrameLoop {
public:
    static constexpr int kMaxPhysicsStepsPerFrame = 8;

    FrameLoop();
    ~FrameLoop();

    World& world() { return *world_; }
    SceneManager& scenes() { return *scenes_; }

    void setInputSource(input::InputSource* source);
    void setDrawing(bool enabled) { drawing_ = enabled; }

    // Runs one frame that lasted `realDelta` seconds.
    void runFrame(float realDelta);

    // App events, also raised by the input source (headless scripts) or the window.
    void setPaused(bool paused);
    void setFocused(bool focused);
    void requestQuit();
    bool quitRequested() const { return quitRequested_; }

    // Physics steps run during the last frame (for tests and benchmarks).
    int lastPhysicsSteps() const { return lastPhysicsSteps_; }

private:
    void dispatchAppEvents();
    template <typename Fn>
    void forEachSystem(Fn&& fn);
    void stepPhysics();

    std::unique_ptr<World> world_;
    std::unique_ptr<SceneManager> scenes_;
    double physicsAccumulator_ = 0.0;
    int lastPhysicsSteps_ = 0;
    bool drawing_ = false;
    bool paused_ = false;
    bool focused_ = true;
    bool quitRequested_ = false;
    bool quitDelivered_ = false;
};

}  // namespace engine
