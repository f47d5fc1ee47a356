/*
 * Maps two opposite corners of a UI element to the screen and spans a rectangle between them,
 * keeping no state.
 */
#include "framework/ui/ScreenUtility.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

namespace BrumelGameEngine {

engine::ui::Rect ScreenUtility::RectTransformToScreenSpace(
    const engine::ui::RectTransform& transform, const engine::Camera* cam) {
    if (!cam)
        cam = engine::Camera::main();
    if (!cam) {
        engine::logError("ScreenUtility: no camera to map " + transform.sceneObject().path() +
                         " to the screen (no camera given and none tagged MainCamera)");
        return {};
    }
    const glm::vec3 p = transform.transform().position();
    const glm::vec3 s = transform.transform().lossyScale();
    const engine::ui::Rect r = transform.rect();
    // Position 100, local x −50, width 100 and scale 2 give world x from 0 to 200. Both corners
    // are taken at z = 0, whatever the element's own depth.
    const glm::vec3 a = cam->worldToScreenPoint({p.x + r.x * s.x, p.y + r.y * s.y, 0.0f});
    const glm::vec3 b =
        cam->worldToScreenPoint({p.x + (r.x + r.width) * s.x, p.y + (r.y + r.height) * s.y, 0.0f});
    return {a.x, a.y, b.x - a.x, b.y - a.y};
}

}  // namespace BrumelGameEngine
