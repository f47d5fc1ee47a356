#pragma once

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/core/Asset.h"
#include "engine/render/Texture.h"

namespace engine {

// A rectangle of a texture, drawn by sprite renderers in the world and by UI images.
class Sprite : public Asset {
public:
    static constexpr const char* kAssetKind = "sprite";

    AssetRef<Texture> texture;
    // The rectangle in texels: x, y from the texture's top-left, then width and height.
    glm::vec4 rect{0.0f};
    // Normalised pivot inside the rectangle, (0, 0) bottom-left, (0.5, 0.5) the centre.
    glm::vec2 pivot{0.5f, 0.5f};
    // Texels per world unit for sprite renderers.
    float pixelsPerUnit = 100.0f;

    glm::vec2 size() const { return {rect.z, rect.w}; }
};

}  // namespace engine
