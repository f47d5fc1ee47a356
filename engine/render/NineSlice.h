#pragma once

#include <array>
#include <cstddef>
#include <span>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

namespace engine {
class Sprite;
}

namespace engine::render {

// One piece of a nine-slice: a rectangle and the part of the texture stretched over it.
struct SliceQuad {
    glm::vec2 min{0.0f};
    glm::vec2 max{0.0f};
    glm::vec2 uvMin{0.0f};  // texture coordinates as in Mesh.h (v grows upwards)
    glm::vec2 uvMax{0.0f};
};

struct NineSliceQuads {
    std::array<SliceQuad, 9> quads{};
    std::size_t count = 0;

    std::span<const SliceQuad> pieces() const { return {quads.data(), count}; }
};

// Cuts the rectangle [min, max] into up to nine pieces so that the corners keep their size,
// the edges stretch along one axis and the centre along both. `border` is the margin of each
// side in the rectangle's units (left, bottom, right, top), `uvBorder` the same margins in
// texture coordinates inside [uvMin, uvMax]. A rectangle narrower than its left and right
// margins (or lower than bottom and top) shrinks both margins in proportion until they meet;
// rows and columns of no size are left out, and an empty rectangle gives no pieces.
NineSliceQuads nineSlice(glm::vec2 min, glm::vec2 max, glm::vec4 border, glm::vec2 uvMin,
                         glm::vec2 uvMax, glm::vec4 uvBorder);

// The nine-slice of a sprite (its border in texels) over [min, max], drawing one texel of
// border as `unitsPerTexel` units of the rectangle. A sprite without a border or a texture
// gives one piece: the whole sprite stretched.
NineSliceQuads spriteNineSlice(const Sprite& sprite, glm::vec2 min, glm::vec2 max,
                               float unitsPerTexel);

}  // namespace engine::render
