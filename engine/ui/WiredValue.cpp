#include "engine/ui/WiredValue.h"

#include <variant>

namespace engine::ui {

void invokeWithValue(const WiredEvent& event, const MethodArg& value) {
    const auto& calls = event.calls();
    // Index loop: a call may change the event it belongs to.
    for (std::size_t i = 0; i < calls.size(); ++i) {
        const WiredCall call = calls[i];
        const bool constant = !std::holds_alternative<std::monostate>(call.argument);
        invokeWiredCall(call, constant ? call.argument : value);
    }
}

}  // namespace engine::ui
