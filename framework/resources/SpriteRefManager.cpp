/*
 * Finds sprites by asset name in a list filled through type data. The search goes in list order,
 * skips empty references and gives null when no name matches.
 */
#include "framework/resources/SpriteRefManager.h"

#include "engine/core/Log.h"
#include "engine/core/TypeInfo.h"

namespace BrumelGameEngine {

void SpriteRefManager::describe(engine::TypeInfo<SpriteRefManager>& t) {
    t.field("spriteRef", &SpriteRefManager::spriteRef);
}

void SpriteRefManager::onCreate() {
    engine::log("Awake RefSprite Manager");
    Singleton<SpriteRefManager>::onCreate();
}

engine::AssetRef<engine::Sprite> SpriteRefManager::GetSprite(std::string_view name) const {
    for (const auto& sprite : spriteRef)
        if (sprite && sprite->assetName() == name)
            return sprite;
    return nullptr;
}

}  // namespace BrumelGameEngine
