#pragma once

#include <string>
#include <string_view>

namespace engine {

class Object;

// Every call from the engine into game code goes through callHook: creation, activation and
// destruction hooks, the per-frame passes, physics events, wired-event calls and routine
// resumption. An exception that escapes the game code is logged as
//
//   Exception in HOOK of TYPE on /OBJECT/PATH: MESSAGE
//
// and the engine goes on with the next call, so one faulty behaviour cannot stop the frame,
// leave a scene half awake or make the physics deliver an event twice. The try block costs
// nothing until something throws, so the frame passes may use it on every call.
// Logs the exception being handled (call it from a catch block only) with the hook's name (and
// `detail` after it, such as a method name) and the type and path of `where` (a component or
// a scene object; null when it is gone).
void reportHookException(const Object* where, const char* hook,
                         std::string_view detail = {}) noexcept;

// The message of the exception being handled (call it from a catch block only), or a
// placeholder for one that is not a std::exception.
std::string messageOfCurrentException();

template <typename Fn>
void callHook(const Object* where, const char* hook, Fn&& fn) noexcept {
    try {
        fn();
    } catch (...) {
        reportHookException(where, hook);
    }
}

}  // namespace engine
