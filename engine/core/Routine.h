#pragma once

#include <coroutine>
#include <cstdint>
#include <memory>

#include "engine/core/AsyncOperation.h"
#include "engine/core/ComponentPool.h"
#include "engine/core/Object.h"

namespace engine {

class Behaviour;
struct RoutineControl;

// A stepped routine: a coroutine that the frame loop resumes after each wait.
//
//   engine::Routine Blink(engine::Ref<Light> light) {
//       for (;;) {
//           if (!light)
//               co_return;  // destroyed while this routine waited
//           light->toggle();
//           co_await engine::realSeconds(0.5f);
//       }
//   }
//   ...  startRoutine(Blink(light));
//
// Parameters are copied into the routine and live as long as it does, frames after the call
// that started it. Pass objects and components as engine::Ref<T> and test them after every
// wait: a reference or raw pointer would dangle once its target is destroyed (the owner being
// stopped only protects the owner). Values (numbers, strings, callbacks) are copied as they
// are; never pass a reference to a local.
//
// Waits: `co_await nextFrame()`, `seconds(t)` (game time: stands still at time scale 0),
// `realSeconds(t)`, `endOfFrame()`, another routine (`co_await Other()` runs it on the same
// owner and resumes when it ends), a started routine's handle, or an AsyncOperation.
// A Routine value does nothing until it is started on a behaviour; an exception escaping it
// is logged as an error and ends that routine only.
class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    Routine(Routine&& other) noexcept : handle_(other.handle_) { other.handle_ = {}; }
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    // Hands the coroutine over to the scheduler.
    Handle release() {
        Handle h = handle_;
        handle_ = {};
        return h;
    }

    struct promise_type {
        RoutineControl* control = nullptr;
        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();

        // Routine frames come from the component pool, so starting routines in steady play
        // (a pooled clone's return, a menu transition) does not reach the heap.
        static void* operator new(std::size_t size) { return componentPool::allocate(size); }
        static void operator delete(void* frame, std::size_t size) noexcept {
            componentPool::release(frame, size);
        }
    };

private:
    explicit Routine(Handle h) : handle_(h) {}
    Handle handle_;
};

// A started routine. Empty handles are allowed everywhere and mean "no routine".
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::shared_ptr<RoutineControl> c) : control_(std::move(c)) {}

    bool isRunning() const;
    explicit operator bool() const { return control_ != nullptr; }
    const std::shared_ptr<RoutineControl>& control() const { return control_; }

private:
    std::shared_ptr<RoutineControl> control_;
};

enum class WaitKind : std::uint8_t {
    None,
    NextFrame,
    GameSeconds,
    RealSeconds,
    EndOfFrame,
    Routine,
    Operation
};

struct Wait {
    WaitKind kind = WaitKind::None;
    double until = 0.0;   // seconds waits
    long sinceFrame = 0;  // next-frame waits resume in a later frame only
};

// Bookkeeping of one running routine, shared by the scheduler and handles.
struct RoutineControl {
    Routine::Handle handle;
    ObjectId owner;
    Wait wait;
    AsyncOperation operation;
    std::shared_ptr<RoutineControl> awaited;  // the routine this one waits for
    bool finished = false;
    bool cancelled = false;
    bool running = false;  // on the call stack right now; its frame must not be freed
};

namespace detail {
struct WaitAwaiter {
    Wait wait;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};
struct RoutineAwaiter {
    std::shared_ptr<RoutineControl> child;
    bool await_ready() const noexcept;
    void await_suspend(Routine::Handle h);
    void await_resume() const noexcept {}
};
struct NestedRoutineAwaiter {
    Routine routine;
    std::shared_ptr<RoutineControl> child;
    bool await_ready() const noexcept { return false; }
    bool await_suspend(Routine::Handle h);
    void await_resume() const noexcept {}
};
struct OperationAwaiter {
    AsyncOperation operation;
    bool await_ready() const noexcept { return !operation.valid() || operation.isDone(); }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};
}  // namespace detail

detail::WaitAwaiter nextFrame();
detail::WaitAwaiter seconds(float gameSeconds);
detail::WaitAwaiter realSeconds(float realSeconds);
detail::WaitAwaiter endOfFrame();

inline detail::RoutineAwaiter operator co_await(const RoutineHandle& handle) {
    return detail::RoutineAwaiter{handle.control()};
}
inline detail::NestedRoutineAwaiter operator co_await(Routine&& routine) {
    return detail::NestedRoutineAwaiter{std::move(routine), nullptr};
}
inline detail::OperationAwaiter operator co_await(const AsyncOperation& operation) {
    return detail::OperationAwaiter{operation};
}

}  // namespace engine
