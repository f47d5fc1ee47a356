/*
 * Works out which camera a canvas uses, which pixels it covers and how many pixels make a canvas
 * unit. For screen canvases the values build on each other: renderCamera decides the pixel
 * rectangle, the rectangle can decide the scale, and canvasRect divides the one by the other.
 * World canvases leave this chain and take their rectangle from their own RectTransform.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/Screen.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace engine::ui {

void Canvas::describe(TypeInfo<Canvas>& t) {
    t.field("renderMode", &Canvas::renderMode)
        .field("worldCamera", &Canvas::worldCamera)
        .field("sortingOrder", &Canvas::sortingOrder)
        .field("scaleMode", &Canvas::scaleMode)
        .field("constantScaleFactor", &Canvas::constantScaleFactor)
        .field("referenceResolution", &Canvas::referenceResolution)
        .field("matchWidthOrHeight", &Canvas::matchWidthOrHeight,
               FieldHints{.min = 0.0f, .max = 1.0f})
        .field("faceCamera", &Canvas::faceCamera)
        .field("receivesPointer", &Canvas::receivesPointer)
        .field("worldTextPixelsPerUnit", &Canvas::worldTextPixelsPerUnit, FieldHints{.unit = "px"});
}

Canvas::~Canvas() = default;

Camera* Canvas::renderCamera() const {
    if (renderMode != CanvasRenderMode::Camera)
        return nullptr;
    Camera* camera = worldCamera.get();
    return camera && camera->isActiveAndEnabled() ? camera : nullptr;
}

Camera* Canvas::eventCamera() const {
    Camera* camera = worldCamera.get();
    return camera && camera->isActiveAndEnabled() ? camera : Camera::main();
}

Rect Canvas::pixelRect() const {
    if (const Camera* camera = renderCamera()) {
        const glm::vec4 r = camera->pixelRect();
        return {r.x, r.y, r.z, r.w};
    }
    return {0.0f, 0.0f, static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
}

float Canvas::scaleFactor() const {
    float scale = 1.0f;
    if (isWorldSpace()) {
        return 1.0f;
    } else if (scaleMode == CanvasScaleMode::ConstantPixelSize) {
        scale = constantScaleFactor;
    } else if (referenceResolution.x > 0.0f && referenceResolution.y > 0.0f) {
        const Rect pixels = pixelRect();
        // With a 540 x 960 reference, a 1080 x 960 screen gives byWidth 2 and byHeight 1: match 0
        // scales by 2, match 1 by 1, and 0.5 by the square root of 2, about 1.41.
        const float byWidth = pixels.width / referenceResolution.x;
        const float byHeight = pixels.height / referenceResolution.y;
        const float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
        // Blending in log space keeps a 2x wider and 2x shorter screen at scale 1 for 0.5.
        scale = std::exp2(std::lerp(std::log2(byWidth), std::log2(byHeight), match));
    }
    // A screen side of 0 gives a log2 of minus infinity, which can end as 0 or NaN here; falling
    // back to 1 keeps the division in canvasRect valid.
    return std::isfinite(scale) && scale > 0.0f ? scale : 1.0f;
}

Rect Canvas::canvasRect() const {
    if (isWorldSpace()) {
        const auto* rt = getComponent<RectTransform>();
        const glm::vec2 size = rt ? rt->sizeDelta : glm::vec2(100.0f);
        const glm::vec2 pivot = rt ? rt->pivot : glm::vec2(0.5f);
        // The pivot is the origin: size 200 x 50 with pivot (0, 0.5) starts at x 0, y -25.
        return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
    }
    const glm::vec2 size = pixelRect().size() / scaleFactor();
    return {-size.x * 0.5f, -size.y * 0.5f, size.x, size.y};
}

bool Canvas::isRootCanvas() const {
    // Starts at the parent so that the canvas does not find itself.
    for (const Transform* t = transform().parent(); t; t = t->parent()) {
        if (t->sceneObject()->getComponent<Canvas>())
            return false;
    }
    return true;
}

void Canvas::onEnabled() {
    static std::uint64_t sequence = 0;
    // The number is set before addCanvas, so the canvas is already up to date when the system
    // receives it.
    enableSequence_ = ++sequence;
    UiSystem::forCurrentWorld().addCanvas(*this);
}

void Canvas::onDisabled() {
    if (UiSystem* system = UiSystem::ofCurrentWorld())
        system->removeCanvas(*this);
}

}  // namespace engine::ui
