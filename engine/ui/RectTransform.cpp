/*
 * Works out UI rectangles from anchors, pivot and sizes, and keeps the object's transform in step
 * with them. computeRect holds the arithmetic; applyLayout feeds it a given parent rectangle and
 * writes the resulting position, while rect and setSize go through localRectOf, which climbs the
 * parents anew on each call.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"

namespace engine::ui {

void RectTransform::describe(TypeInfo<RectTransform>& t) {
    t.field("anchorMin", &RectTransform::anchorMin)
        .field("anchorMax", &RectTransform::anchorMax)
        .field("pivot", &RectTransform::pivot)
        .field("anchoredPosition", &RectTransform::anchoredPosition)
        .field("sizeDelta", &RectTransform::sizeDelta);
}

// Per axis, with a parent from 0 to 200, anchors 0 and 1, sizeDelta -20, pivot 0.5 and no offset:
// the span is 200, the size 180, the pivot lands at 100 and the returned rectangle starts at -90.
Rect RectTransform::computeRect(const Rect& parentRect, glm::vec2& pivotInParent) const {
    const glm::vec2 lo = parentRect.at(anchorMin);
    const glm::vec2 hi = parentRect.at(anchorMax);
    const glm::vec2 span = hi - lo;
    const glm::vec2 size = span + sizeDelta;
    pivotInParent = lo + span * pivot + anchoredPosition;
    return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
}

Rect RectTransform::applyLayout(const Rect& parentRect) {
    Transform& t = transform();
    const glm::vec3 local = t.localPosition();
    // The first layout has no written position to compare with, so the transform's starting place
    // is overwritten, not taken as a move. Later, a transform moved from 100 to 130 adds 30 to
    // anchoredPosition.
    if (laidOut_) {
        const glm::vec2 moved = glm::vec2(local) - lastWrittenPosition_;
        anchoredPosition += moved;
    }
    glm::vec2 pivotInParent;
    const Rect r = computeRect(parentRect, pivotInParent);
    t.setLocalPosition({pivotInParent.x, pivotInParent.y, local.z});
    lastWrittenPosition_ = pivotInParent;
    laidOut_ = true;
    return r;
}

Rect RectTransform::rect() const {
    return localRectOf(sceneObject());
}

std::array<glm::vec3, 4> RectTransform::worldCorners() const {
    const Rect r = rect();
    const Transform& t = transform();
    return {t.transformPoint({r.x, r.y, 0.0f}), t.transformPoint({r.x, r.y + r.height, 0.0f}),
            t.transformPoint({r.x + r.width, r.y + r.height, 0.0f}),
            t.transformPoint({r.x + r.width, r.y, 0.0f})};
}

void RectTransform::setSize(glm::vec2 size) {
    const SceneObject& object = sceneObject();
    const Transform* parent = object.transform().parent();
    const Rect parentRect = parent ? localRectOf(*parent->sceneObject()) : Rect{};
    // Inverts computeRect's size: over a span of 200, a size of 150 stores -50. With equal anchors
    // the span is 0 and sizeDelta is the size itself.
    sizeDelta = size - (parentRect.at(anchorMax) - parentRect.at(anchorMin));
}

Rect localRectOf(const SceneObject& object) {
    if (const Canvas* canvas = object.getComponent<Canvas>(); canvas && canvas->isRootCanvas())
        return canvas->canvasRect();
    const Transform* parent = object.transform().parent();
    if (!parent)
        return {};
    const Rect parentRect = localRectOf(*parent->sceneObject());
    if (const auto* rt = object.getComponent<RectTransform>()) {
        glm::vec2 pivotInParent;
        return rt->computeRect(parentRect, pivotInParent);
    }
    // Only the position is taken out, not rotation or scale: a parent rectangle starting at -50
    // seen from local x 10 starts at -60.
    const glm::vec3 at = object.transform().localPosition();
    return {parentRect.x - at.x, parentRect.y - at.y, parentRect.width, parentRect.height};
}

}  // namespace engine::ui
