/*
 * Stretches an element over the safe part of its canvas by overwriting its anchors, size delta and
 * offset, leaving the pivot alone.
 */
#include "engine/ui/SafeAreaFitter.h"

#include "engine/ui/RectTransform.h"

namespace engine::ui {

void SafeAreaFitter::describe(TypeInfo<SafeAreaFitter>& t) {
    t.field("left", &SafeAreaFitter::left)
        .field("bottom", &SafeAreaFitter::bottom)
        .field("right", &SafeAreaFitter::right)
        .field("top", &SafeAreaFitter::top);
}

void SafeAreaFitter::fit(RectTransform& rect, const Rect& canvasPixels,
                         const Rect& safePixels) const {
    rect.anchorMin = {0.0f, 0.0f};
    rect.anchorMax = {1.0f, 1.0f};
    // An empty canvas would mean dividing by zero, so the full-stretch anchors set above then
    // stay.
    if (canvasPixels.width > 0.0f && canvasPixels.height > 0.0f) {
        // Anchors are fractions of the canvas: with a height of 1000 from y 0, a safe area from 50
        // to 900 gives 0.05 and 0.9.
        const glm::vec2 lo = (safePixels.min() - canvasPixels.min()) / canvasPixels.size();
        const glm::vec2 hi = (safePixels.max() - canvasPixels.min()) / canvasPixels.size();
        if (left)
            rect.anchorMin.x = lo.x;
        if (bottom)
            rect.anchorMin.y = lo.y;
        if (right)
            rect.anchorMax.x = hi.x;
        if (top)
            rect.anchorMax.y = hi.y;
    }
    rect.sizeDelta = {0.0f, 0.0f};
    rect.anchoredPosition = {0.0f, 0.0f};
}

}  // namespace engine::ui
