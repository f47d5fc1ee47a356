#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/Asset.h"
#include "engine/core/Color.h"
#include "engine/core/TypeMacros.h"
#include "engine/render/Texture.h"

namespace engine {

template <typename T>
class TypeInfo;

// How a material is shaded:
// - Lit: colour x texture, lit by the scene's ambient colour and directional lights (Lambert).
// - Unlit: colour x texture, no lighting.
// - Sprite: colour x texture x the renderer's colour, unlit, always alpha-blended.
// - Particle: for particle effects; colour x texture x particle colour, alpha-blended.
// - Sky: drawn behind everything as the scene's sky (RenderSettings::skybox). The main texture
//   is a panorama wrapped once around the horizon (u from 0 to 1 is a full turn, v from the
//   bottom of the view sphere to its top), turned by "_Rotation" degrees about world Y, with
//   the texture offset and scale applied; the colour tints it. Without a texture it is plain
//   colour.
enum class ShaderKind { Lit, Unlit, Sprite, Particle, Sky };

template <typename E>
struct EnumTraits;
template <>
struct EnumTraits<ShaderKind> {
    static constexpr std::array<std::pair<std::string_view, ShaderKind>, 5> entries{{
        {"Lit", ShaderKind::Lit},
        {"Unlit", ShaderKind::Unlit},
        {"Sprite", ShaderKind::Sprite},
        {"Particle", ShaderKind::Particle},
        {"Sky", ShaderKind::Sky},
    }};
};

// One named float parameter of a material, as a file writes it:
// { "name": "_Rotation", "value": 90 }.
struct MaterialFloat {
    ENGINE_ROOT_TYPE("engine::MaterialFloat")
    static void describe(TypeInfo<MaterialFloat>& t);

    std::string name;
    float value = 0.0f;
};

// Surface settings shared by every renderer that uses the material. A renderer that changes
// its material for itself alone works on a private copy (clone), so the shared one and the
// other renderers keep theirs.
//
// "material:NAME" reads materials/NAME.material.json, whose fields are those described
// below ("shader", "color", "mainTexture", "mainTextureOffset", "mainTextureScale",
// "transparent", "doubleSided", "floats"); fields left out keep the defaults.
// "material:Default" (Lit, white) and "material:SpriteDefault" (Sprite, white) are built in.
//
// Texture coordinates reach the texture as uv * mainTextureScale + mainTextureOffset, so an
// offset of (0.5, 0) shifts the image by half its width.
class Material : public Asset {
    ENGINE_ROOT_TYPE("engine::Material")
public:
    static constexpr const char* kAssetKind = "material";
    static constexpr const char* kDefault = "Default";
    static constexpr const char* kSpriteDefault = "SpriteDefault";

    static void describe(TypeInfo<Material>& t);

    ShaderKind shader = ShaderKind::Lit;
    Color color = Color::white();
    AssetRef<Texture> mainTexture;  // none: plain colour
    glm::vec2 mainTextureOffset{0.0f};
    glm::vec2 mainTextureScale{1.0f};
    bool transparent = false;  // alpha-blended, drawn after opaque geometry (Sprite always is)
    bool doubleSided = false;  // back faces drawn too (sprites always are)

    // Drawn after opaque geometry, blended: transparent, or a sprite or particle shader.
    bool isBlended() const {
        return transparent || shader == ShaderKind::Sprite || shader == ShaderKind::Particle;
    }

    // Named shader parameters such as "_Rotation" (degrees) of a sky; absent reads as 0.
    float getFloat(std::string_view name) const {
        for (const auto& entry : floats_)
            if (entry.name == name)
                return entry.value;
        return 0.0f;
    }
    void setFloat(std::string_view name, float value) {
        for (auto& entry : floats_)
            if (entry.name == name) {
                entry.value = value;
                return;
            }
        floats_.push_back({std::string(name), value});
    }
    bool hasFloat(std::string_view name) const {
        for (const auto& entry : floats_)
            if (entry.name == name)
                return true;
        return false;
    }
    const std::vector<MaterialFloat>& floats() const { return floats_; }

    // A private copy named "NAME (Instance)"; changing it leaves this material alone.
    std::shared_ptr<Material> clone() const {
        auto copy = std::make_shared<Material>(*this);
        copy->setAssetName(assetName() + " (Instance)");
        return copy;
    }

private:
    std::vector<MaterialFloat> floats_;
};

}  // namespace engine
