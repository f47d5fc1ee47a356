#pragma once

#include <array>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/TypeInfo.h"
#include "engine/ui/Rect.h"

namespace engine::ui {

// The rectangle of a UI element, placed relative to its parent's rectangle. Units are canvas
// units: screen pixels divided by the canvas's scale factor (see Canvas.h).
//
// The anchors are normalised points of the parent's rectangle ((0, 0) its bottom-left, (1, 1)
// its top-right). When both anchors are equal the element keeps its size (sizeDelta) and its
// pivot sits anchoredPosition away from the anchor; when they differ the element stretches with
// the parent: its size is the anchors' span plus sizeDelta. The pivot, normalised inside the
// element's own rectangle, is the point that anchoredPosition places, and the origin of the
// element's local space (rotation and scale of the object's transform turn and grow it there).
//
// The UI lays the element out on every pass (event routing, drawing) and writes the pivot's
// place into the object's transform as its local position (z kept), so the transform's world
// position is the pivot in screen pixels. Code or animations that move the transform directly
// move the element: the next layout adds the change to anchoredPosition.
//
// An object of a canvas without a RectTransform covers its parent's rectangle.
class RectTransform final : public Component {
    ENGINE_TYPE("engine::ui::RectTransform", engine::Component)
public:
    static void describe(TypeInfo<RectTransform>& t);

    glm::vec2 anchorMin{0.5f, 0.5f};
    glm::vec2 anchorMax{0.5f, 0.5f};
    glm::vec2 pivot{0.5f, 0.5f};
    glm::vec2 anchoredPosition{0.0f, 0.0f};
    glm::vec2 sizeDelta{100.0f, 100.0f};

    // The element's rectangle in its own local space (the pivot at the origin), computed now
    // from the parents' rectangles.
    Rect rect() const;
    glm::vec2 size() const { return rect().size(); }
    // Corners in world space (screen pixels for a canvas), through the object's transform as
    // last laid out: bottom-left, top-left, top-right, bottom-right.
    std::array<glm::vec3, 4> worldCorners() const;

    // Sets sizeDelta so that the size becomes `size` with the current anchors.
    void setSize(glm::vec2 size);

    // The rectangle inside `parentRect` (given in the parent's local space), and where the
    // pivot lands in that space.
    Rect computeRect(const Rect& parentRect, glm::vec2& pivotInParent) const;

    // ---- for the UI pass ----
    // Lays the element out in `parentRect`: takes in any move of the transform since the last
    // layout, then writes the pivot's place. Returns the element's rectangle.
    Rect applyLayout(const Rect& parentRect);

private:
    glm::vec2 lastWrittenPosition_{0.0f};
    bool laidOut_ = false;
};

// The rectangle `object` covers in its own local space: a root canvas's area, its
// RectTransform's rectangle, or (without one) its parent's rectangle seen from its position.
// An object outside any canvas covers nothing (an empty rectangle at its origin).
Rect localRectOf(const SceneObject& object);

}  // namespace engine::ui
