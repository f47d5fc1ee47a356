#pragma once

#include <functional>
#include <string>

#include "framework/core/Callbacks.h"

namespace BrumelGameEngine {

// One step of the resource manager's load-function queue. The step does its work and calls
// `parameters` with whether it succeeded, at once or frames later. The queue refuses a step
// that is already waiting in it, so a step has an identity: the object that queues it and a
// name of its own (two objects may each queue a step called "CheckServerFiles").
struct Callback_load {
    const void* owner = nullptr;
    std::string name;
    std::function<void(Callback_OperationDone parameters)> run;

    bool sameStepAs(const Callback_load& other) const {
        return owner == other.owner && name == other.name;
    }
};

}  // namespace BrumelGameEngine
