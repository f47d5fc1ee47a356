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

glm::vec4 Sprite::uvRect() const {
    if (!texture || texture->width <= 0 || texture->height <= 0)
        return glm::vec4(0.0f);
    const float w = static_cast<float>(texture->width);
    const float h = static_cast<float>(texture->height);
    // rect.y counts down from the top; v counts up from the bottom.
    return {rect.x / w, 1.0f - (rect.y + rect.w) / h, (rect.x + rect.z) / w, 1.0f - rect.y / h};
}

}  // namespace engine
