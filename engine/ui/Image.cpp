/*
 * Turns an image's settings into textured shapes for the draw builder. addGeometry hands a sliced
 * image that has a texture to addSliced, which emits one quad per nine-slice piece. Other images
 * become a single polygon from fillShape, in normalised space, mapped onto both the rectangle and
 * the sprite's uv area.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/render/NineSlice.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiDrawBuilder.h"

namespace engine::ui {

void Image::describe(TypeInfo<Image>& t) {
    t.field("sprite", &Image::sprite)
        .field("imageType", &Image::imageType)
        .field("fillMethod", &Image::fillMethod)
        .field("fillOrigin", &Image::fillOrigin)
        .field("fillClockwise", &Image::fillClockwise)
        .field("fillAmount", &Image::fillAmount_, FieldHints{.min = 0.0f, .max = 1.0f});
}

float Image::fillAmount() const {
    // Clamped on reading too, because describe exposes the raw field and a loaded value need not
    // pass through setFillAmount. NaN is tested apart since a clamp's comparisons would let it
    // through.
    return std::isnan(fillAmount_) ? 0.0f : std::clamp(fillAmount_, 0.0f, 1.0f);
}

void Image::setFillAmount(float amount) {
    fillAmount_ = std::isnan(amount) ? 0.0f : std::clamp(amount, 0.0f, 1.0f);
}

void Image::setNativeSize() {
    if (!sprite)
        return;
    if (auto* rt = getComponent<RectTransform>())
        rt->setSize(sprite->size());
}

void Image::addGeometry(UiDrawBuilder& out, const Rect& rect, Color drawn) {
    if (rect.width == 0.0f || rect.height == 0.0f)
        return;
    // A sliced image without a sprite or texture falls through and is drawn as a plain coloured
    // rectangle.
    if (imageType == ImageType::Sliced && sprite && sprite->texture) {
        addSliced(out, rect, drawn);
        return;
    }
    const Texture* texture = nullptr;
    glm::vec2 uvMin{0.0f, 0.0f};
    glm::vec2 uvMax{1.0f, 1.0f};
    if (sprite && sprite->texture) {
        texture = sprite->texture.get();
        const glm::vec4 uv = sprite->uvRect();
        uvMin = {uv.x, uv.y};
        uvMax = {uv.z, uv.w};
    }
    FillShape shape;
    if (imageType == ImageType::Filled) {
        shape = fillShape(fillMethod, fillOrigin, fillClockwise, fillAmount());
    } else {
        // A horizontal fill of 1 is the whole unit square, so unfilled images share the path
        // below.
        shape = fillShape(FillMethod::Horizontal, 0, true, 1.0f);
    }
    std::array<glm::vec2, 8> positions{};
    std::array<glm::vec2, 8> uvs{};
    // One point p sets both position and uv, so a fill cuts the picture without squeezing it: at
    // 0.25 from the left, the right edge lies a quarter across both.
    for (std::size_t i = 0; i < shape.count; ++i) {
        const glm::vec2 p = shape.points[i];
        positions[i] = rect.at(p);
        uvs[i] = uvMin + (uvMax - uvMin) * p;
    }
    out.addConvex(texture, {positions.data(), shape.count}, {uvs.data(), shape.count}, drawn);
}

void Image::addSliced(UiDrawBuilder& out, const Rect& rect, Color drawn) {
    // At pixelsPerUnit 200 this is 100 / 200 = 0.5; zero or less falls back to 1.
    const float unitsPerTexel =
        sprite->pixelsPerUnit > 0.0f ? kReferencePixelsPerUnit / sprite->pixelsPerUnit : 1.0f;
    // A rectangle with a negative size (a stretched element squeezed past nothing) is drawn
    // from its lower corner, as the simple image would.
    const glm::vec2 lo = glm::min(rect.min(), rect.max());
    const glm::vec2 hi = glm::max(rect.min(), rect.max());
    const render::NineSliceQuads slices = render::spriteNineSlice(*sprite, lo, hi, unitsPerTexel);
    for (const render::SliceQuad& q : slices.pieces()) {
        // Both arrays run bottom-left, top-left, top-right, bottom-right, and must keep matching
        // orders.
        const glm::vec2 corners[4] = {q.min, {q.min.x, q.max.y}, q.max, {q.max.x, q.min.y}};
        const glm::vec2 uvs[4] = {q.uvMin, {q.uvMin.x, q.uvMax.y}, q.uvMax, {q.uvMax.x, q.uvMin.y}};
        out.addQuad(sprite->texture.get(), corners, uvs, drawn);
    }
}

}  // namespace engine::ui
