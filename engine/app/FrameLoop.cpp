/*
 * Drives the game one frame at a time by calling the world, its systems and its routines in a
 * fixed order. Time and input are process-wide singletons: the constructor resets them, and
 * runFrame advances both before a hook can read them. App events reach the world through the same
 * setters that outside callers use, so a repeated pause or focus state is dropped in one place.
 */
#include "engine/app/FrameLoop.h"

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/platform/LocalNotifications.h"

namespace engine {

// Index loop: a system may register another while it runs.
template <typename Fn>
void FrameLoop::forEachSystem(Fn&& fn) {
    const auto& systems = world_->systems();
    for (std::size_t i = 0; i < systems.size(); ++i)
        fn(*systems[i]);
}

// The clock and input state outlive a loop, so they are reset here and a second loop starts fresh.
FrameLoop::FrameLoop() : world_(std::make_unique<World>()) {
    Time::reset();
    input::Input::instance().reset();
    scenes_ = std::make_unique<SceneManager>(*world_);
}

// The scene manager was built on a reference to the world, so it goes first. The input source is
// not owned here and is detached before either.
FrameLoop::~FrameLoop() {
    input::Input::instance().setSource(nullptr);
    scenes_.reset();
    world_.reset();
}

void FrameLoop::setInputSource(input::InputSource* source) {
    input::Input::instance().setSource(source);
}

void FrameLoop::setPaused(bool paused) {
    if (paused == paused_)
        return;
    // Stored before the broadcast, so a hook that sets the same state again returns at once.
    paused_ = paused;
    world_->broadcastAppPaused(paused);
}

void FrameLoop::setFocused(bool focused) {
    if (focused == focused_)
        return;
    focused_ = focused;
    world_->broadcastFocusChanged(focused);
}

void FrameLoop::requestQuit() {
    quitRequested_ = true;
    if (!quitDelivered_) {
        // Set before the broadcast: a quit hook that calls requestQuit again does not start a
        // second round.
        quitDelivered_ = true;
        world_->broadcastAppQuit();
    }
}

void FrameLoop::dispatchAppEvents() {
    for (input::AppEvent event : input::Input::instance().appEvents()) {
        switch (event) {
            case input::AppEvent::Paused:
                setPaused(true);
                break;
            case input::AppEvent::Resumed:
                setPaused(false);
                break;
            case input::AppEvent::FocusLost:
                setFocused(false);
                break;
            case input::AppEvent::FocusGained:
                setFocused(true);
                break;
            case input::AppEvent::Quit:
                requestQuit();
                break;
        }
    }
}

void FrameLoop::stepPhysics() {
    const float fixed = Time::fixedDeltaTime();
    // What is left over carries to the next frame. With a fixed step of 0.02 s, a frame of 0.05 s
    // runs two steps and leaves 0.01 s.
    physicsAccumulator_ += Time::deltaTime();
    lastPhysicsSteps_ = 0;
    while (physicsAccumulator_ >= fixed) {
        if (lastPhysicsSteps_ == kMaxPhysicsStepsPerFrame) {
            // A long stall: drop the backlog rather than spiral.
            physicsAccumulator_ = 0.0;
            break;
        }
        physicsAccumulator_ -= fixed;
        ++lastPhysicsSteps_;
        Time::enterPhysicsStep();
        world_->runPhysicsStepHooks();
        forEachSystem([fixed](FrameSystem& s) { s.physicsStep(fixed); });
        // A pass of its own, so every system has stepped before the first event handler runs.
        forEachSystem([](FrameSystem& s) { s.deliverPhysicsEvents(); });
        Time::leavePhysicsStep();
    }
}

void FrameLoop::runFrame(float realDelta) {
    Time::beginFrame(realDelta);

    input::Input::instance().beginFrame(Time::frameCount());
    dispatchAppEvents();
    // Notifications whose time came while the game runs arrive with the frame's input.
    platform::localNotifications().poll();

    world_->runFirstFrameHooks();
    stepPhysics();
    world_->runFrameHooks();
    world_->routines().resumeFramePass();

    forEachSystem([](FrameSystem& s) { s.animate(Time::deltaTime()); });
    world_->runAfterFrameHooks();

    if (drawing_) {
        forEachSystem([](FrameSystem& s) { s.draw(); });
    }
    world_->routines().resumeEndOfFramePass();

    world_->flushDestroyed();
    forEachSystem([](FrameSystem& s) { s.advanceLoading(); });
}

}  // namespace engine
