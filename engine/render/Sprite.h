#pragma once

#include <optional>
#include <string>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/core/Asset.h"
#include "engine/core/TypeMacros.h"
#include "engine/render/Texture.h"

namespace engine {

template <typename T>
class TypeInfo;

// A rectangle of a texture, drawn by sprite renderers in the world and by UI images.
//
// "sprite:NAME" is the whole of sprites/NAME.png with the defaults below. An optional
// sprites/NAME.sprite.json sets the fields: "rect", "pivot", "pixelsPerUnit", "border", and
// "texture" ("texture:Atlas") to cut the sprite from another image instead. "sprite:White" is
// a built-in white square of one world unit.
class Sprite : public Asset {
    ENGINE_ROOT_TYPE("engine::Sprite")
public:
    static constexpr const char* kAssetKind = "sprite";
    static constexpr const char* kWhite = "White";

    static void describe(TypeInfo<Sprite>& t);

    AssetRef<Texture> texture;
    // The rectangle in texels: x, y from the texture's top-left, then width and height. A
    // file that leaves it out (or gives a zero size) takes the whole image.
    glm::vec4 rect{0.0f};
    // Normalised pivot inside the rectangle, (0, 0) bottom-left, (0.5, 0.5) the centre. A
    // sprite renderer puts the pivot at its object's origin.
    glm::vec2 pivot{0.5f, 0.5f};
    // Texels per world unit for sprite renderers.
    float pixelsPerUnit = 100.0f;
    // Nine-slice margins in texels: left, bottom, right, top. Zero: not sliced.
    glm::vec4 border{0.0f};

    glm::vec2 size() const { return {rect.z, rect.w}; }
    // Size in world units when drawn by a sprite renderer at scale 1.
    glm::vec2 worldSize() const { return size() / pixelsPerUnit; }
    // The rectangle as texture coordinates (u min, v min, u max, v max), v growing upwards as
    // in Mesh.h. All zero without a texture.
    glm::vec4 uvRect() const;

    // What is wrong with a sprite's settings: the field and why.
    struct Problem {
        const char* field;
        std::string message;
    };
    // Once the texture is known: an unset rectangle becomes the whole image, then the
    // rectangle and pixelsPerUnit are checked. Empty when the sprite can be drawn.
    std::optional<Problem> completeAndCheck();
};

}  // namespace engine
