#pragma once

#include <array>
#include <string_view>

#include <glm/vec2.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeInfo.h"
#include "engine/input/Input.h"
#include "engine/ui/PointerEvents.h"

namespace engine::ui {

class UiSystem;

// Routes touches to the UI, on a scene object named "EventSystem" (code finds it by that name
// or through current()). Once per frame, at the first of its own onFrame or any query of the
// UI selection (input::isUiControlSelected, which it installs), it lays the UI out and goes
// through the frame's touches, each finger on its own:
//
// - landing: the top-most graphic under the finger that catches touches (UiSystem::raycast:
//   canvases by drawing order, later siblings on top, groups that do not block let touches
//   through) is the press object. The selection is cleared unless the press lands on the
//   selected control (or inside it); the nearest PointerHandler on the press object or its
//   parents gets onPointerDown (an interactable button or toggle then selects itself), and
//   the nearest DragHandler is remembered.
// - moving: once the finger is dragThreshold pixels from where it landed, the drag handler gets
//   onBeginDrag (the press handler, if another component, gets onPointerUp and no click), then
//   onDrag at every move.
// - lifting: onPointerUp, then onPointerClick when the handler under the finger now is the one
//   pressed, then onEndDrag if dragging. A cancelled finger gets no click.
//
// The selected object stays until the next press elsewhere or setSelected.
class EventSystem final : public Behaviour {
    ENGINE_TYPE("engine::ui::EventSystem", engine::Behaviour)
public:
    static constexpr std::string_view kObjectName = "EventSystem";

    static void describe(TypeInfo<EventSystem>& t);
    ~EventSystem() override;

    // Pixels a finger must move from where it landed before a drag begins.
    float dragThreshold = 10.0f;

    // The enabled event system of the running world (the last one enabled), or nullptr.
    static EventSystem* current();

    SceneObject* currentSelected() const { return selected_.get(); }
    // nullptr clears the selection.
    void setSelected(SceneObject* object) { selected_ = object; }

    // Whether the finger's current press landed on a graphic of the UI.
    bool isPointerOverUi(int fingerId) const;

    // Routes this frame's touches, once per frame (later calls in the frame return at once).
    void process();

    void onEnabled() override;
    void onDisabled() override;
    void onFrame() override;

private:
    struct Pointer {
        bool active = false;
        int fingerId = 0;
        glm::vec2 pressPosition{0.0f};
        glm::vec2 position{0.0f};
        Ref<SceneObject> pressObject;
        Ref<Component> pressHandler;
        Ref<Component> dragHandler;
        bool dragging = false;
        bool eligibleForClick = false;
    };

    Pointer* pointerFor(int fingerId);
    void press(Pointer& p, const input::Touch& touch, UiSystem* ui);
    void move(Pointer& p, const input::Touch& touch);
    void release(Pointer& p, const input::Touch& touch, UiSystem* ui, bool canClick);
    PointerEventData eventData(const Pointer& p, glm::vec2 delta, SceneObject* current) const;

    std::array<Pointer, input::Input::kMaxTouches> pointers_{};
    Ref<SceneObject> selected_;
    long processedFrame_ = -1;
};

}  // namespace engine::ui
