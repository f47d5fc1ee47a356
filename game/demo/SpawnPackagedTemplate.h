#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeInfo.h"

namespace BrumelGame {

// Clones a template of the start-up package "prefabs" through the resource manager, the way
// screens show content that is not part of their scene. Bound to a button (or called from
// code); each call replaces the previous clone, so tapping again does not pile them up.
class SpawnPackagedTemplate : public engine::Behaviour {
    ENGINE_TYPE("BrumelGame::SpawnPackagedTemplate", engine::Behaviour)
public:
    static void describe(engine::TypeInfo<SpawnPackagedTemplate>& t);

    std::string templateName;
    // Where the clone goes (keeping the template's local placement); none: the scene root.
    engine::Ref<engine::SceneObject> parent;
    engine::Ref<engine::SceneObject> spawned;

    // The clone, or none (logged) when the package or its template is missing.
    engine::SceneObject* Spawn();
};

}  // namespace BrumelGame
