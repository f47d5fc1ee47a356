#pragma once

#include <cstddef>

#include "engine/core/Behaviour.h"
#include "engine/core/HookCall.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace engine {

// Calls fn on each active and enabled behaviour of the object, by index (a hook may add
// components), and stops if a hook made the object go away. Each call is contained: an
// exception is logged under `hook` and the next behaviour is still called.
template <typename Fn>
void forEachActiveBehaviour(const Ref<SceneObject>& object, const char* hook, Fn&& fn) {
    for (std::size_t i = 0;; ++i) {
        SceneObject* o = object.get();
        if (!o || i >= o->components().size())
            return;
        Behaviour* behaviour = o->components()[i]->asBehaviour();
        if (behaviour && behaviour->isActiveAndEnabled())
            callHook(behaviour, hook, [&] { fn(*behaviour); });
    }
}

}  // namespace engine
