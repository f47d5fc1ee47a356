#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/TypeInfo.h"
#include "engine/ui/Rect.h"

namespace engine::ui {

class RectTransform;

// Keeps a UI element inside the screen's safe area (Screen::safeArea: clear of a phone's notch,
// rounded corners and system bars). Put it on an element whose parent covers the whole canvas
// (a direct child of the canvas, say) and build the screen's layout below it: on every UI pass
// the element's anchors become the safe area's place in the canvas, with no size delta and no
// offset, so the children anchored to its edges stay clear of the insets. Each edge can be left
// at the screen's edge instead (a background that should run under the notch while its buttons
// do not). World canvases ignore it.
class SafeAreaFitter final : public Behaviour {
    ENGINE_TYPE("engine::ui::SafeAreaFitter", engine::Behaviour)
public:
    static void describe(TypeInfo<SafeAreaFitter>& t);

    // Which edges follow the safe area.
    bool left = true;
    bool bottom = true;
    bool right = true;
    bool top = true;

    // Sets `rect`'s anchors for a canvas covering `canvasPixels` whose safe part is
    // `safePixels` (both in screen pixels).
    void fit(RectTransform& rect, const Rect& canvasPixels, const Rect& safePixels) const;
};

}  // namespace engine::ui
