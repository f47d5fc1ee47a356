#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/core/FrameSystem.h"
#include "engine/ui/Rect.h"
#include "engine/ui/UiDrawList.h"

namespace engine {
class SceneObject;
class World;
}  // namespace engine

namespace engine::ui {

class Canvas;
class Graphic;

// One graphic met by the last UI pass, with what the pass worked out for it. Pointers are
// valid until the world changes (read them in the same call, never keep them).
struct UiElement {
    Graphic* graphic = nullptr;
    SceneObject* object = nullptr;
    glm::mat4 localToScreen{1.0f};
    Rect rect;           // in the element's local space
    float alpha = 1.0f;  // product of the canvas groups above
    bool blocksPointer = true;
    glm::vec4 clip{0.0f, 0.0f, -1.0f, -1.0f};  // screen pixels; width < 0: none
};

// The UI of one engine World, made when the first canvas is enabled in it. A pass (update)
// walks every enabled root canvas: it lays out the RectTransforms, applies canvas groups and
// masks, sets the buttons' and toggles' state colours and lists the graphics to draw and to
// hit, in drawing order. Event routing and drawLists() each run a pass first, so what they see
// is what the game's code left. A pass does not allocate once its lists have grown.
class UiSystem : public FrameSystem {
public:
    // The system of the current world, made on first use.
    static UiSystem& forCurrentWorld();
    // The system of the current world, or nullptr when no canvas was ever enabled in it.
    static UiSystem* ofCurrentWorld();

    ~UiSystem() override;
    int frameOrder() const override { return kUi; }

    // Lays out and gathers every enabled root canvas (see above).
    void update();

    // The top-most graphic's object under a screen point that catches touches there (a
    // raycast target not in a non-blocking group, inside its masks), or nullptr. World
    // canvases take part only when they receive touches (Canvas.h). Uses the last
    // pass; call update() first when things changed since.
    SceneObject* raycast(glm::vec2 screenPoint) const;

    // Runs a pass and fills one draw list per enabled root canvas, in drawing order. See
    // UiDrawList.h for the contract with the back end.
    std::span<const UiDrawList> drawLists();

    // The graphics of the last pass, in drawing order.
    std::span<const UiElement> elements() const { return elements_; }

    // ---- for canvases ----
    void addCanvas(Canvas& canvas);
    void removeCanvas(Canvas& canvas);
    std::size_t canvasCount() const { return canvases_.size(); }

private:
    struct CanvasPass {
        Canvas* canvas = nullptr;
        std::size_t firstElement = 0;
        std::size_t elementCount = 0;
        glm::mat4 canvasToWorld{1.0f};  // world canvases
    };
    struct Inherited;

    UiSystem();
    void visit(SceneObject& object, const glm::mat4& parentToScreen, const Rect& parentRect,
               Inherited state);
    void layOutCanvas(Canvas& canvas);
    // Where a screen point's camera ray meets a world canvas that receives touches, in the
    // canvas's units; nothing when it does not (or the ray runs along it or away from it).
    static std::optional<glm::vec2> worldCanvasPoint(const CanvasPass& pass, glm::vec2 screenPoint);

    World* world_ = nullptr;
    std::vector<Canvas*> canvases_;  // enabled canvases, nested ones included
    std::vector<Canvas*> roots_;     // this pass's root canvases, in drawing order
    std::vector<CanvasPass> passes_;
    std::vector<UiElement> elements_;
    std::vector<UiDrawList> lists_;
    // The canvas being laid out: its pixels and the safe area inside them (safe-area fitters).
    Rect pixels_;
    Rect safePixels_;
};

}  // namespace engine::ui
