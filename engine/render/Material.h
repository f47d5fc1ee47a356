#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/Asset.h"
#include "engine/core/Color.h"
#include "engine/render/Texture.h"

namespace engine {

// How a material is shaded.
enum class ShaderKind { Lit, Unlit, Sprite, Particle, Sky };

// Surface settings shared by every renderer that uses the material. A renderer that changes
// its material for itself alone works on a private copy (clone), so the shared one and the
// other renderers keep theirs.
class Material : public Asset {
public:
    static constexpr const char* kAssetKind = "material";

    ShaderKind shader = ShaderKind::Lit;
    Color color = Color::white();
    AssetRef<Texture> mainTexture;  // none: plain colour
    glm::vec2 mainTextureOffset{0.0f};
    glm::vec2 mainTextureScale{1.0f};
    bool transparent = false;  // alpha-blended, drawn after opaque geometry

    // Named shader parameters such as "_Rotation" (degrees) of a sky; absent reads as 0.
    float getFloat(std::string_view name) const {
        for (const auto& [key, value] : floats_)
            if (key == name)
                return value;
        return 0.0f;
    }
    void setFloat(std::string_view name, float value) {
        for (auto& [key, current] : floats_)
            if (key == name) {
                current = value;
                return;
            }
        floats_.emplace_back(std::string(name), value);
    }
    bool hasFloat(std::string_view name) const {
        for (const auto& entry : floats_)
            if (entry.first == name)
                return true;
        return false;
    }

    std::shared_ptr<Material> clone() const {
        auto copy = std::make_shared<Material>(*this);
        copy->setAssetName(assetName() + " (Instance)");
        return copy;
    }

private:
    std::vector<std::pair<std::string, float>> floats_;
};

}  // namespace engine
