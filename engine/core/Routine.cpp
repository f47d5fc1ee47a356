/*
 * Runs the coroutine side of routines: who owns a suspended frame, and how each co_await becomes a
 * Wait record. The awaiters reach the RoutineControl through the promise and write there what the
 * routine waits for; the scheduler reads it later to decide when to resume. The promise's control
 * pointer must therefore be set before the coroutine first runs, which RoutineScheduler::start
 * does.
 */
#include "engine/core/Routine.h"

#include "engine/core/HookCall.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace engine {

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (handle_)
            handle_.destroy();
        handle_ = other.handle_;
        other.handle_ = {};
    }
    return *this;
}

Routine::~Routine() {
    if (handle_)
        handle_.destroy();
}

void Routine::promise_type::unhandled_exception() {
    // Ends this routine only; the scheduler sees it done and goes on with the others.
    reportHookException(control ? Object::resolve(control->owner) : nullptr, "a routine");
}

bool RoutineHandle::isRunning() const {
    return control_ && !control_->finished;
}

namespace detail {

void WaitAwaiter::await_suspend(Routine::Handle h) const noexcept {
    RoutineControl* control = h.promise().control;
    control->wait = wait;
    // The awaiter carries a duration; here it becomes a deadline, so seconds(2) awaited at game
    // time 10 is due at 12.
    if (wait.kind == WaitKind::GameSeconds)
        control->wait.until = Time::time() + wait.until;
    if (wait.kind == WaitKind::RealSeconds) {
        control->wait.until = Time::realtimeSinceStartup() + wait.until;
    }
    control->wait.sinceFrame = Time::frameCount();
}

bool RoutineAwaiter::await_ready() const noexcept {
    // An empty or ended handle does not suspend the waiter at all.
    return !child || child->finished;
}

void RoutineAwaiter::await_suspend(Routine::Handle h) {
    RoutineControl* control = h.promise().control;
    control->wait = Wait{WaitKind::Routine, 0.0, Time::frameCount()};
    control->awaited = child;
}

// The child runs up to its first wait inside startChild. If it ends there, finish() passes over
// the parent, which is still marked running, so returning false is what lets the parent go on. A
// null child, when the owner is gone or inactive, also continues.
bool NestedRoutineAwaiter::await_suspend(Routine::Handle h) {
    RoutineControl* parent = h.promise().control;
    child = World::current().routines().startChild(*parent, std::move(routine));
    if (!child || child->finished)
        return false;  // ran to the end at once: go on
    parent->wait = Wait{WaitKind::Routine, 0.0, Time::frameCount()};
    parent->awaited = child;
    return true;
}

void OperationAwaiter::await_suspend(Routine::Handle h) const {
    RoutineControl* control = h.promise().control;
    control->wait = Wait{WaitKind::Operation, 0.0, Time::frameCount()};
    control->operation = operation;
}

}  // namespace detail

detail::WaitAwaiter nextFrame() {
    return {Wait{WaitKind::NextFrame, 0.0, 0}};
}
detail::WaitAwaiter seconds(float gameSeconds) {
    return {Wait{WaitKind::GameSeconds, gameSeconds, 0}};
}
detail::WaitAwaiter realSeconds(float seconds) {
    return {Wait{WaitKind::RealSeconds, seconds, 0}};
}
detail::WaitAwaiter endOfFrame() {
    return {Wait{WaitKind::EndOfFrame, 0.0, 0}};
}

}  // namespace engine
