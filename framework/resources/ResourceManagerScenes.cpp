// Scene loads and unloads by name, for the menus.
#include "engine/core/Log.h"
#include "framework/resources/ResourceManager.h"

namespace BrumelGameEngine {

engine::Routine ResourceManager::LoadScene(std::string id, engine::LoadMode sceneMode) {
    auto& scenes = engine::SceneManager::current();
    if (scenes.findScene(id))
        co_return;
    engine::log("Load scene: " + id);
    const engine::AsyncOperation operation = scenes.loadSceneAsync(id, sceneMode);
    if (!operation)
        co_return;
    while (!operation.isDone())
        co_await engine::nextFrame();
}

engine::Routine ResourceManager::UnloadScene(std::string id) {
    auto& scenes = engine::SceneManager::current();
    if (!scenes.findScene(id))
        co_return;
    const engine::AsyncOperation operation = scenes.unloadSceneAsync(id);
    if (!operation)
        co_return;
    while (!operation.isDone())
        co_await engine::nextFrame();
}

void ResourceManager::LoadLevel(std::string id, engine::LoadMode sceneMode) {
    ResourceManager* manager = Instance();
    manager->startRoutine(manager->LoadScene(std::move(id), sceneMode));
}

}  // namespace BrumelGameEngine
