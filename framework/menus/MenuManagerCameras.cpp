// The cameras offered to menus and the loading indicator.
#include "framework/menus/MenuManager.h"

namespace BrumelGameEngine {

// Cameras are kept in order of registration, and names are not compared here: if two share a name,
// GetCamera returns the earlier one.
void MenuManager::RegisterCamera(engine::Camera* camera) {
    cameras.push_back(camera);
}

// Null when no living camera has the name; Menu::Enter relies on that to try its fallback.
engine::Camera* MenuManager::GetCamera(std::string_view cameraName) const {
    for (const auto& ref : cameras) {
        if (engine::Camera* camera = ref.get();
            camera && camera->sceneObject().name() == cameraName)
            return camera;
    }
    return nullptr;
}

void MenuManager::SetLoading(engine::SceneObject* node, engine::SceneObject* sprite) {
    loadingNode = node;
    loadingSprite = sprite;
}

// A plain switch, not a count: one hide ends the indicator however many shows came before. While
// the node is active, onFrame turns the sprite.
void MenuManager::ShowLoadingSprite() {
    if (engine::SceneObject* node = loadingNode.get())
        node->setActive(true);
}

void MenuManager::HideLoadingSprite() {
    if (engine::SceneObject* node = loadingNode.get())
        node->setActive(false);
}

}  // namespace BrumelGameEngine
