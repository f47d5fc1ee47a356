#include "engine/ui/WiredValue.h"

#include <string>
#include <variant>

#include "engine/core/Log.h"

namespace engine::ui {

void invokeWithValue(const WiredEvent& event, const MethodArg& value) {
    const auto& calls = event.calls();
    // Index loop: a call may change the event it belongs to.
    for (std::size_t i = 0; i < calls.size(); ++i) {
        Object* target = calls[i].target.get();
        if (!target)
            continue;
        const TypeDesc* type = describedTypeOf(*target);
        const MethodDesc* method = type ? type->findMethod(calls[i].method) : nullptr;
        if (!method) {
            logError("Wired event: " + (type ? type->name() : std::string("object")) +
                     " has no method " + calls[i].method);
            continue;
        }
        const MethodArg argument =
            std::holds_alternative<std::monostate>(calls[i].argument) ? value : calls[i].argument;
        method->invoke(target, argument);
    }
}

}  // namespace engine::ui
