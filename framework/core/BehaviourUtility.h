#pragma once

#include <mutex>
#include <string>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace BrumelGameEngine::Utility {

// Finding or creating the one manager of a type.
class BehaviourUtility {
public:
    // Held only around the create step. Re-entrant: the created manager's own creation hook
    // claims the manager again on the same thread while the lock is held.
    static std::recursive_mutex& syncRoot();

    // Returns `manager`, first filling it when empty: with an active behaviour of type T
    // found in the loaded scenes, or else with a new one on a new object named after T's
    // full type name. With `dontDestroy`, the manager's object is kept across scene loads.
    template <typename T>
    static T* GetManager(engine::Ref<T>& manager, bool dontDestroy);
};

template <typename T>
T* BehaviourUtility::GetManager(engine::Ref<T>& manager, bool dontDestroy) {
    if (!manager) {
        manager = engine::findObjectOfType<T>();
        std::lock_guard<std::recursive_mutex> lock(syncRoot());
        if (!manager) {
            engine::SceneObject& object = engine::createObject(std::string(T::kTypeName));
            // Adding runs T's creation hook at once, which re-enters here and stores it too.
            T& created = object.addComponent<T>();
            manager = engine::Ref<T>(&created);
        }
    }
    if (dontDestroy && manager)
        engine::World::current().keepAcrossLoads(manager->sceneObject());
    return manager.get();
}

}  // namespace BrumelGameEngine::Utility
