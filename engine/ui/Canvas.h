#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <utility>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeInfo.h"
#include "engine/render/Camera.h"
#include "engine/ui/Rect.h"

namespace engine::ui {

// How a canvas reaches the screen. The first two lay out in screen pixels; an overlay covers the
// whole screen above every camera, a camera canvas covers its camera's rectangle and is drawn
// with that camera (without a usable camera it behaves as an overlay). A world canvas is a
// flat panel placed in the 3D world by its own transform (health bars, names over runners).
enum class CanvasRenderMode { ScreenOverlay = 0, Camera = 1, WorldSpace = 2 };

// How canvas units map to pixels. Layouts are authored for the reference resolution (a
// 540 x 960 portrait phone); ScaleWithScreenSize grows or shrinks them with the real screen.
enum class CanvasScaleMode { ConstantPixelSize = 0, ScaleWithScreenSize = 1 };

}  // namespace engine::ui

namespace engine {
template <>
struct EnumTraits<ui::CanvasRenderMode> {
    static constexpr std::array<std::pair<std::string_view, ui::CanvasRenderMode>, 3> entries{{
        {"ScreenOverlay", ui::CanvasRenderMode::ScreenOverlay},
        {"Camera", ui::CanvasRenderMode::Camera},
        {"WorldSpace", ui::CanvasRenderMode::WorldSpace},
    }};
};
template <>
struct EnumTraits<ui::CanvasScaleMode> {
    static constexpr std::array<std::pair<std::string_view, ui::CanvasScaleMode>, 2> entries{{
        {"ConstantPixelSize", ui::CanvasScaleMode::ConstantPixelSize},
        {"ScaleWithScreenSize", ui::CanvasScaleMode::ScaleWithScreenSize},
    }};
};
}  // namespace engine

namespace engine::ui {

// The root of a UI tree: the UI draws and routes touches to the objects below an enabled
// canvas. Canvases draw in ascending sortingOrder (camera canvases before overlays, ties in the
// order they were enabled); later ones are on top and get touches first. A canvas below another
// canvas is part of that canvas's tree; disabling it hides its part.
//
// The root canvas places its own object: world position at the centre of its pixel rectangle,
// no rotation, scale = scaleFactor(), whatever its parents are. Its rectangle (canvasRect) is
// the pixel rectangle in canvas units, centred on the object.
//
// A WorldSpace canvas keeps the place its transform gives it (under a runner, say); its
// rectangle is its own RectTransform's sizeDelta around that RectTransform's pivot (anchors
// play no part; 100 x 100 without one), in canvas units that the object's scale turns into
// metres (scale 0.01: 100 units are a metre). With faceCamera, each UI pass turns it to face its
// camera (worldCamera, else the main camera), as a sprite faces a camera looking along +Z. It
// is drawn by every camera that shows its object's layer, in the 3D pass after the scene's
// transparent things: hidden by what stands in front of it, never hiding what stands behind.
// Masks do not clip inside it. It is display only: touches go through it to the game unless
// receivesPointer is set, which hit-tests its graphics along the camera's ray.
class Canvas final : public Behaviour {
    ENGINE_TYPE("engine::ui::Canvas", engine::Behaviour)
public:
    static void describe(TypeInfo<Canvas>& t);
    ~Canvas() override;

    CanvasRenderMode renderMode = CanvasRenderMode::ScreenOverlay;
    // The camera of a Camera canvas (a camera component or an object that has one).
    Ref<Camera> worldCamera;
    int sortingOrder = 0;
    CanvasScaleMode scaleMode = CanvasScaleMode::ScaleWithScreenSize;
    // ConstantPixelSize: pixels per canvas unit (0 or less reads as 1).
    float constantScaleFactor = 1.0f;
    // ScaleWithScreenSize: the size layouts are made for, in canvas units, and which side
    // decides the scale: 0 the width, 1 the height, between them a geometric blend.
    glm::vec2 referenceResolution{540.0f, 960.0f};
    float matchWidthOrHeight = 0.0f;
    // WorldSpace only (see above).
    bool faceCamera = true;
    bool receivesPointer = false;
    // WorldSpace: pixels per canvas unit that text is baked at (a world canvas has no screen
    // scale of its own; raise it for text that is seen large).
    float worldTextPixelsPerUnit = 2.0f;

    bool isWorldSpace() const { return renderMode == CanvasRenderMode::WorldSpace; }
    // The camera a world canvas faces and hit-tests with: worldCamera when it is active and
    // enabled, else the main camera (nullptr without one).
    Camera* eventCamera() const;

    // The camera actually used: worldCamera in Camera mode when it is active and enabled.
    Camera* renderCamera() const;
    // Screen pixels covered: the camera's rectangle, else the whole screen (x, y, w, h). For a
    // world canvas, the whole screen (it has no rectangle of the screen).
    Rect pixelRect() const;
    // Pixels per canvas unit, always above 0; 1 for a world canvas (its transform scales it).
    float scaleFactor() const;
    // The canvas's rectangle in its own local space (canvas units, centred).
    Rect canvasRect() const;
    // True when no parent object has a canvas.
    bool isRootCanvas() const;

    // Increases each time the canvas is enabled; orders canvases of equal sortingOrder.
    std::uint64_t enableSequence() const { return enableSequence_; }

    void onEnabled() override;
    void onDisabled() override;

private:
    std::uint64_t enableSequence_ = 0;
};

}  // namespace engine::ui
