/*
 * Keeps the started routines in a list and steps them from two passes per frame. A pass asks isDue
 * about each routine, resumes those that are ready, and then sweeps out the finished ones.
 * Stopping only sets flags, and the sweep or clear destroys the frame later. Routine code can
 * start further routines while a pass is walking the list, so the loops go by index and hold their
 * own shared pointer to the current entry.
 */
#include "engine/core/RoutineScheduler.h"

#include <algorithm>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/ComponentPool.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"

namespace engine {

RoutineScheduler::~RoutineScheduler() {
    clear();
}

void RoutineScheduler::clear() {
    for (auto& control : running_) {
        if (control->handle) {
            control->handle.destroy();
            control->handle = {};
        }
        // Handles kept elsewhere share this control, so they must read as no longer running.
        control->finished = true;
    }
    running_.clear();
}

// Runs the routine at once up to its first wait, so the returned handle may already be finished.
// On an inactive object the handle is empty, and the unstarted frame is freed with the parameter.
RoutineHandle RoutineScheduler::start(Behaviour& owner, Routine routine) {
    if (!owner.sceneObject().activeInHierarchy()) {
        logError("Routine not started: object '" + owner.sceneObject().name() + "' is inactive");
        return {};
    }
    auto control = std::allocate_shared<RoutineControl>(componentPool::Allocator<RoutineControl>());
    control->handle = routine.release();
    if (!control->handle)
        return {};
    // Must precede the first resume, because the awaiters write the wait through this raw pointer.
    // The entry in running_ keeps the control alive until the frame is destroyed.
    control->handle.promise().control = control.get();
    control->owner = owner.id();
    running_.push_back(control);
    resume(control);
    return RoutineHandle(control);
}

std::shared_ptr<RoutineControl> RoutineScheduler::startChild(RoutineControl& parent,
                                                             Routine routine) {
    auto* owner = dynamic_cast<Behaviour*>(Object::resolve(parent.owner));
    if (!owner)
        return nullptr;
    return start(*owner, std::move(routine)).control();
}

// Marks only, so a routine can stop itself while its frame is on the call stack. Waiters are not
// resumed here; the next frame pass finds the awaited routine finished.
void RoutineScheduler::stop(const RoutineHandle& handle) {
    if (const auto& control = handle.control()) {
        control->cancelled = true;
        control->finished = true;
    }
}

void RoutineScheduler::stopAllOwnedBy(ObjectId owner) {
    for (auto& control : running_) {
        if (control->owner == owner && !control->finished) {
            control->cancelled = true;
            control->finished = true;
        }
    }
}

bool RoutineScheduler::isDue(RoutineControl& c, bool endOfFramePass) const {
    if (c.finished || c.running)
        return false;
    if (!Object::resolve(c.owner)) {
        // Its behaviour is gone (for instance started from a destruction hook): never resume.
        c.finished = true;
        c.cancelled = true;
        return false;
    }
    if (endOfFramePass)
        return c.wait.kind == WaitKind::EndOfFrame;
    // Holds timed waits back for at least one frame: seconds(0.5) awaited at time 10 in frame 7 is
    // due from frame 8 on, once time reaches 10.5.
    const bool laterFrame = Time::frameCount() > c.wait.sinceFrame;
    switch (c.wait.kind) {
        case WaitKind::NextFrame:
            return laterFrame;
        case WaitKind::GameSeconds:
            return laterFrame && Time::time() >= c.wait.until;
        case WaitKind::RealSeconds:
            return laterFrame && Time::realtimeSinceStartup() >= c.wait.until;
        case WaitKind::Routine:
            // Normal completion resumes the waiter at once; this catches stopped routines.
            return !c.awaited || c.awaited->finished;
        case WaitKind::Operation:
            return !c.operation.valid() || c.operation.isDone();
        case WaitKind::EndOfFrame:
        case WaitKind::None:
            return false;
    }
    return false;
}

void RoutineScheduler::resume(const std::shared_ptr<RoutineControl>& control) {
    control->running = true;
    // The old wait is cleared before the coroutine runs, since its next co_await fills in these
    // same fields.
    control->wait = Wait{};
    control->awaited.reset();
    control->operation = AsyncOperation();
    // Resumes nest when a routine starts or completes another. While the depth is above zero
    // sweep() does nothing, so entries do not shift under an outer loop's index.
    ++passDepth_;
    control->handle.resume();
    --passDepth_;
    control->running = false;
    if (control->handle.done())
        finish(*control);
}

void RoutineScheduler::finish(RoutineControl& control) {
    control.finished = true;
    // A routine waiting for this one goes on in the same frame.
    for (std::size_t i = 0; i < running_.size(); ++i) {
        // A copy, not a reference: the resumed waiter may start routines, and the push_back can
        // reallocate running_. If the waiter ends too, its own waiters follow through the nested
        // finish().
        std::shared_ptr<RoutineControl> waiter = running_[i];
        if (!waiter->finished && !waiter->running && waiter->wait.kind == WaitKind::Routine &&
            waiter->awaited.get() == &control && Object::resolve(waiter->owner)) {
            resume(waiter);
        }
    }
}

void RoutineScheduler::resumeFramePass() {
    resumeDue(false);
}

void RoutineScheduler::resumeEndOfFramePass() {
    resumeDue(true);
}

void RoutineScheduler::resumeDue(bool endOfFramePass) {
    // Routines started during the pass wait for the next one.
    const std::size_t count = running_.size();
    for (std::size_t i = 0; i < count; ++i) {
        std::shared_ptr<RoutineControl> control = running_[i];
        if (isDue(*control, endOfFramePass))
            resume(control);
    }
    sweep();
}

void RoutineScheduler::sweep() {
    if (passDepth_ > 0)
        return;
    // erase_if keeps the order of the remaining entries, so routines go on being stepped in the
    // order they were started.
    std::erase_if(running_, [](const std::shared_ptr<RoutineControl>& c) {
        if (!c->finished || c->running)
            return false;
        if (c->handle) {
            c->handle.destroy();
            c->handle = {};
        }
        return true;
    });
}

std::size_t RoutineScheduler::runningCount() const {
    return static_cast<std::size_t>(std::count_if(running_.begin(), running_.end(),
                                                  [](const auto& c) { return !c->finished; }));
}

}  // namespace engine
