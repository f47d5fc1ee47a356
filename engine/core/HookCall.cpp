/*
 * Turns an exception that escaped a hook into one error line in the log. reportHookException runs
 * while the exception is still being handled, gets its message by rethrowing it, and adds the
 * hook's name and a description of the object.
 */
#include "engine/core/HookCall.h"

#include <cstdio>
#include <exception>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeDesc.h"

namespace engine {
namespace {

std::string describeWhere(const Object* where) {
    // A dynamic_cast of null gives null, so a null `where` falls through to the last return.
    if (auto* component = dynamic_cast<const Component*>(where))
        return component->typeDesc().name() + " on " + component->sceneObject().path();
    if (auto* object = dynamic_cast<const SceneObject*>(where))
        return "object " + object->path();
    return "an object that is gone";
}

}  // namespace

std::string messageOfCurrentException() {
    try {
        // With no exception being handled, a bare throw ends the program through std::terminate.
        throw;
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "an exception that is not a std::exception";
    }
}

void reportHookException(const Object* where, const char* hook, std::string_view detail) noexcept {
    try {
        const std::string message = messageOfCurrentException();
        std::string line = std::string("Exception in ") + hook;
        if (!detail.empty())
            line.append(" ").append(detail);
        logError(line + " of " + describeWhere(where) + ": " + message);
    } catch (...) {
        // Out of memory while reporting: the line must still reach someone.
        std::fputs("Exception in a hook, and another one while reporting it\n", stderr);
    }
}

}  // namespace engine
