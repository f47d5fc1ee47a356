#pragma once

#include <string>
#include <vector>

#include "engine/core/TypeInfo.h"

namespace BrumelGameEngine {

// The scenes a menu needs loaded while it exists, by scene name. The manager counts how many
// menus need each scene and loads or unloads it as that count moves.
struct MenuDependenciesProperty {
    ENGINE_ROOT_TYPE("BrumelGameEngine::MenuDependenciesProperty")

    std::vector<std::string> nameIDs;

    static void describe(engine::TypeInfo<MenuDependenciesProperty>& t) {
        t.field("nameIDs", &MenuDependenciesProperty::nameIDs);
    }
};

}  // namespace BrumelGameEngine
