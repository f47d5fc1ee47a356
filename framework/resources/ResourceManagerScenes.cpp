// Scene loads and unloads by name, for the menus.
#include "engine/core/Log.h"
#include "framework/resources/ResourceManager.h"

namespace BrumelGameEngine {

engine::Routine ResourceManager::LoadScene(std::string id, engine::LoadMode sceneMode) {
    auto& scenes = engine::SceneManager::current();
    if (scenes.findScene(id))
        co_return;
    engine::log("Load scene: " + id);
    // An empty operation (no scene of that name) ends the wait at once.
    co_await scenes.loadSceneAsync(id, sceneMode);
}

engine::Routine ResourceManager::UnloadScene(std::string id) {
    auto& scenes = engine::SceneManager::current();
    if (!scenes.findScene(id))
        co_return;
    co_await scenes.unloadSceneAsync(id);
}

void ResourceManager::LoadLevel(std::string id, engine::LoadMode sceneMode) {
    ResourceManager* manager = Instance();
    manager->startRoutine(manager->LoadScene(std::move(id), sceneMode));
}

}  // namespace BrumelGameEngine
