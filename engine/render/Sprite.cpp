/*
 * Completes and checks a sprite's rectangle and converts it to texture coordinates.
 * completeAndCheck() needs the texture in place, as it measures against the image, and it may
 * rewrite rect; uvRect() uses rect as it stands.
 */
#include "engine/render/Sprite.h"

#include "engine/core/TypeInfo.h"

namespace engine {

void Sprite::describe(TypeInfo<Sprite>& t) {
    t.field("texture", &Sprite::texture)
        .field("rect", &Sprite::rect, FieldHints{.unit = "texels"})
        .field("pivot", &Sprite::pivot)
        .field("pixelsPerUnit", &Sprite::pixelsPerUnit, FieldHints{.unit = "texels per metre"})
        .field("border", &Sprite::border, FieldHints{.unit = "texels"});
}

// A rect of (0, 0, 50, 25) in a 100 x 100 image gives u from 0 to 0.5 and v from 0.75 to 1.
glm::vec4 Sprite::uvRect() const {
    if (!texture || texture->width <= 0 || texture->height <= 0)
        return glm::vec4(0.0f);
    const float w = static_cast<float>(texture->width);
    const float h = static_cast<float>(texture->height);
    // rect.y counts down from the top; v counts up from the bottom.
    return {rect.x / w, 1.0f - (rect.y + rect.w) / h, (rect.x + rect.z) / w, 1.0f - rect.y / h};
}

std::optional<Sprite::Problem> Sprite::completeAndCheck() {
    // Without a texture both sizes are 0, so even an unset rectangle ends up empty and is reported
    // as a problem.
    const auto w = static_cast<float>(texture ? texture->width : 0);
    const auto h = static_cast<float>(texture ? texture->height : 0);
    glm::vec4& r = rect;
    // Replaced only when width and height are both unset; (0, 0, 0, 16) is kept and refused by the
    // next test.
    if (r.z <= 0.0f && r.w <= 0.0f)
        r = {0.0f, 0.0f, w, h};
    if (r.x < 0.0f || r.y < 0.0f || r.z <= 0.0f || r.w <= 0.0f || r.x + r.z > w || r.y + r.w > h) {
        return Problem{"rect", "the rectangle [" + std::to_string(r.x) + ", " +
                                   std::to_string(r.y) + ", " + std::to_string(r.z) + ", " +
                                   std::to_string(r.w) + "] does not lie inside the " +
                                   std::to_string(static_cast<int>(w)) + " x " +
                                   std::to_string(static_cast<int>(h)) + " image"};
    }
    // Negated rather than written as <= 0 so that NaN, which fails every comparison, is refused as
    // well.
    if (!(pixelsPerUnit > 0.0f))
        return Problem{"pixelsPerUnit", "must be greater than 0"};
    return std::nullopt;
}

}  // namespace engine
