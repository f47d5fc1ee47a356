#pragma once

#include <array>
#include <string_view>
#include <utility>

#include "engine/core/Behaviour.h"
#include "engine/core/Color.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeInfo.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerEvents.h"

namespace engine::ui {

enum class SelectionTransition { None = 0, ColorTint = 1 };

}  // namespace engine::ui

namespace engine {
template <>
struct EnumTraits<ui::SelectionTransition> {
    static constexpr std::array<std::pair<std::string_view, ui::SelectionTransition>, 2> entries{{
        {"None", ui::SelectionTransition::None},
        {"ColorTint", ui::SelectionTransition::ColorTint},
    }};
};
}  // namespace engine

namespace engine::ui {

// What buttons and toggles share: whether they take presses, the event system's selection
// (a press on an interactable control selects its object), and state colours applied as the
// tint of targetGraphic (by default the graphic on the same object): disabled when not
// interactable, pressed while a finger that went down on it is held, selected while it is the
// event system's selected object, normal otherwise. colorMultiplier scales the state colour.
class Selectable : public Behaviour, public PointerHandler {
    ENGINE_TYPE("engine::ui::Selectable", engine::Behaviour)
public:
    static void describe(TypeInfo<Selectable>& t);

    bool interactable = true;
    SelectionTransition transition = SelectionTransition::ColorTint;
    Ref<Graphic> targetGraphic;
    Color normalColor = Color::white();
    Color pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    Color selectedColor{0.96f, 0.96f, 0.96f, 1.0f};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    float colorMultiplier = 1.0f;

    // Active and enabled, its own flag set, and every canvas group above lets it interact.
    bool isInteractable() const;
    bool isPressed() const { return pressed_; }

    void onPointerDown(const PointerEventData& event) override;
    void onPointerUp(const PointerEventData& event) override;
    void onDisabled() override;

    // ---- for the UI pass ----
    // Applies the state colour; `groupsAllow` is what the canvas groups above say.
    void refreshState(bool groupsAllow);

private:
    Graphic* resolvedTarget();

    bool pressed_ = false;
};

// Whether the enabled canvas groups on `object` and its parents allow interaction.
bool groupsAllowInteraction(const SceneObject& object);

}  // namespace engine::ui
