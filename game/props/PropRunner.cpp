#include "game/props/PropRunner.h"

#include "engine/core/SceneObject.h"

namespace BrumelGame {

PropRunner* PropRunner::Find(const engine::SceneObject& touched) {
    for (const engine::Transform* node = &touched.transform(); node; node = node->parent()) {
        for (const auto& component : node->sceneObject()->components())
            if (auto* runner = dynamic_cast<PropRunner*>(component.get()))
                return runner;
    }
    return nullptr;
}

}  // namespace BrumelGame
