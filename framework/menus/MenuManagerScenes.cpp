// Menus that live in scenes of their own, and the scenes menus depend on.
#include <algorithm>
#include <map>
#include <string>
#include <string_view>

#include "engine/core/Asset.h"
#include "engine/scene/SceneManager.h"
#include "framework/menus/Menu.h"
#include "framework/menus/MenuManager.h"
#include "framework/resources/ResourceManager.h"

namespace BrumelGameEngine {

namespace {
// The count of menus needing `sceneName`; a scene seen for the first time counts from 0.
int& dependencyCount(std::map<std::string, int, std::less<>>& counts, std::string_view sceneName) {
    auto counter = counts.find(sceneName);
    if (counter == counts.end())
        counter = counts.emplace(std::string(sceneName), 0).first;
    return counter->second;
}
}  // namespace

engine::Routine MenuManager::LoadSceneAndShowMenu(std::string sceneName, Callback cbk) {
    const bool loaded = engine::SceneManager::current().findScene(sceneName) != nullptr;
    if (!loaded &&
        std::find(sceneLoaded.begin(), sceneLoaded.end(), sceneName) == sceneLoaded.end()) {
        sceneLoaded.push_back(sceneName);
        co_await ResourceManager::Instance()->LoadScene(sceneName, engine::LoadMode::Additive);
    }
    co_await engine::nextFrame();
    if (cbk)
        cbk();
}

engine::Routine MenuManager::UnloadMenuScene(engine::Ref<Menu> menu) {
    Menu* closed = menu.get();
    const std::string* mapped = closed ? mappedScene(closed->nameID) : nullptr;
    if (!mapped || !engine::SceneManager::current().findScene(*mapped))
        co_return;
    const std::string sceneName = *mapped;
    UnRegisterMenu(closed);
    co_await ResourceManager::Instance()->UnloadScene(sceneName);
    std::erase(sceneLoaded, sceneName);
    co_await engine::nextFrame();

    // Every second menu-scene unload sweeps the assets nothing holds any more. Memory here
    // is freed as soon as its last owner lets go (there is no garbage collector to run), so
    // the sweep is all there is to do.
    if (++counterScene > 1) {
        engine::AssetLibrary::instance().unloadUnusedAssets();
        counterScene = 0;
    }
}

void MenuManager::PreloadMenu(std::string_view menuName, std::function<void(Menu*)> cbk) {
    const std::string* scene = mappedScene(menuName);
    if (!scene) {
        if (cbk)
            cbk(GetMenu(menuName));
        return;
    }
    startRoutine(
        LoadSceneAndShowMenu(*scene, [this, name = std::string(menuName), cbk = std::move(cbk)] {
            if (cbk)
                cbk(GetMenu(name));
        }));
}

void MenuManager::AddDependencies(std::string_view menuName) {
    const int count = ++dependencyCount(menuDependencies, menuName);
    engine::SceneManager& scenes = engine::SceneManager::current();
    if (count == 1 && !scenes.findScene(menuName)) {
        scenes.setBackgroundLoadingPriority(engine::ThreadPriority::Low);
        scenes.loadSceneAsync(menuName, engine::LoadMode::Additive);
    }
}

void MenuManager::RemoveDependencies(std::string_view menuName) {
    // Never below 0: a count that went negative would keep the scene from loading for the
    // next menu that needs it.
    int& count = dependencyCount(menuDependencies, menuName);
    count = std::max(count - 1, 0);
    engine::SceneManager& scenes = engine::SceneManager::current();
    if (count == 0 && scenes.findScene(menuName))
        scenes.unloadSceneAsync(menuName);
}

}  // namespace BrumelGameEngine
