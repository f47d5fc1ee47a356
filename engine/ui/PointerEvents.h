#pragma once

#include <glm/vec2.hpp>

namespace engine {
class SceneObject;
}

namespace engine::ui {

// What a pointer (one finger) is doing, handed to the handlers below. Positions are screen
// pixels, origin bottom-left, y up. Pointers are valid during the call only.
struct PointerEventData {
    int pointerId = 0;  // the finger id
    glm::vec2 position{0.0f};
    glm::vec2 delta{0.0f};  // since the previous frame
    glm::vec2 pressPosition{0.0f};
    // The object whose graphic the finger went down on, and the one under it now (the press
    // object for events sent before the finger moved); either may be null.
    SceneObject* pressObject = nullptr;
    SceneObject* currentObject = nullptr;
    bool dragging = false;
};

// Implemented by components that react to presses. The event system sends the events of one
// finger to the first active and enabled handler found on the object the finger went down on
// or on its parents (nearest first): down when it lands, up when it lifts (or when a drag of
// another component takes the finger over), click when it lifts over the same handler again
// without a drag having taken it.
class PointerHandler {
public:
    virtual ~PointerHandler() = default;
    virtual void onPointerDown(const PointerEventData&) {}
    virtual void onPointerUp(const PointerEventData&) {}
    virtual void onPointerClick(const PointerEventData&) {}
};

// Implemented by components that follow drags (carousels, sliders). Found like a pointer
// handler when the finger lands; the drag begins once the finger has moved dragThreshold
// pixels from where it landed (EventSystem.h), then every move sends onDrag, and lifting or
// cancelling the finger sends onEndDrag.
class DragHandler {
public:
    virtual ~DragHandler() = default;
    virtual void onBeginDrag(const PointerEventData&) {}
    virtual void onDrag(const PointerEventData&) {}
    virtual void onEndDrag(const PointerEventData&) {}
};

}  // namespace engine::ui
