#pragma once

#include <functional>

namespace BrumelGameEngine {

// The framework's completion actions. Any of them may be empty, and callers then skip it.
// Keep captures small (a pointer or two): the library stores those inline, so starting a
// transition or a load step with one does not reach the heap.
using Action = std::function<void()>;
using Callback = std::function<void()>;
using Callback_OperationDone = std::function<void(bool isDone)>;

}  // namespace BrumelGameEngine
