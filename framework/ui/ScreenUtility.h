#pragma once

#include "engine/render/Camera.h"
#include "engine/ui/Rect.h"
#include "engine/ui/RectTransform.h"

namespace BrumelGameEngine {

class ScreenUtility {
public:
    ScreenUtility() = delete;

    // The screen rectangle (pixels, origin bottom-left) that a UI element covers, seen through
    // `cam`, or the main camera when `cam` is null. The element's local rectangle is scaled by
    // its world scale (what its parents' scales add up to) around its world position; rotation
    // is not taken into account. Without any camera it logs an error and returns an empty
    // rectangle.
    static engine::ui::Rect RectTransformToScreenSpace(const engine::ui::RectTransform& transform,
                                                       const engine::Camera* cam = nullptr);
};

}  // namespace BrumelGameEngine
