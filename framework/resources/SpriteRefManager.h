#pragma once

#include <string_view>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/render/Sprite.h"
#include "framework/core/Singleton.h"

namespace BrumelGameEngine {

// A list of sprites, set in data, that other code looks up by name.
class SpriteRefManager : public Utility::Singleton<SpriteRefManager> {
    ENGINE_TYPE("BrumelGameEngine::SpriteRefManager", Utility::Singleton<SpriteRefManager>)
public:
    static void describe(engine::TypeInfo<SpriteRefManager>& t);

    std::vector<engine::AssetRef<engine::Sprite>> spriteRef;

    void onCreate() override;

    // The first listed sprite of that name, or none.
    engine::AssetRef<engine::Sprite> GetSprite(std::string_view name) const;
};

}  // namespace BrumelGameEngine
