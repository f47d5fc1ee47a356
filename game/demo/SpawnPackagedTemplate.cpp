/*
 * Looks up a template by name in the resource manager, clones it and keeps a reference to the
 * clone, so the next Spawn() can remove it.
 */
#include "game/demo/SpawnPackagedTemplate.h"

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "framework/resources/ResourceManager.h"

namespace BrumelGame {

void SpawnPackagedTemplate::describe(engine::TypeInfo<SpawnPackagedTemplate>& t) {
    t.field("templateName", &SpawnPackagedTemplate::templateName)
        .field("parent", &SpawnPackagedTemplate::parent)
        .field("spawned", &SpawnPackagedTemplate::spawned, engine::Usage::Runtime)
        .method("Spawn", &SpawnPackagedTemplate::Spawn);
}

// A failed lookup returns before the old clone is touched, so a wrong name leaves the previous one
// in place.
engine::SceneObject* SpawnPackagedTemplate::Spawn() {
    auto* resources = BrumelGameEngine::ResourceManager::Instance();
    const engine::AssetRef<engine::Template> found = resources->GetTemplate(templateName);
    if (!found) {
        engine::logError("SpawnPackagedTemplate on " + sceneObject().path() + ": no template '" +
                         templateName + "' in the loaded package \"prefabs\"");
        return nullptr;
    }
    if (engine::SceneObject* previous = spawned.get())
        engine::destroy(*previous);
    engine::SceneObject* clone = resources->InstantiateTemplate(found);
    // With no parent set, the clone stays where InstantiateTemplate put it.
    if (clone && parent)
        clone->transform().setParent(&parent->transform(), false);
    // Stored even when null.
    spawned = clone;
    return clone;
}

}  // namespace BrumelGame
