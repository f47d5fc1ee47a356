#pragma once

#include "engine/core/TypeDesc.h"
#include "engine/core/WiredEvent.h"

namespace engine::ui {

// Runs a wired event handing `value` to calls that set no constant argument of their own (a
// toggle's value-changed event passes the new state on to SetSound(bool)). Calls with a
// constant keep it; targets that are gone are skipped; unknown methods log an error.
void invokeWithValue(const WiredEvent& event, const MethodArg& value);

}  // namespace engine::ui
