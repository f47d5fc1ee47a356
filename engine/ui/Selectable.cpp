/*
 * Tracks presses on a control and turns them, the selection and the interaction flags into a tint
 * for its graphic. Pointer events change only the pressed flag and the event system's selection;
 * the colour follows when refreshState next runs and reads both.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"

namespace engine::ui {

void Selectable::describe(TypeInfo<Selectable>& t) {
    t.field("interactable", &Selectable::interactable)
        .field("transition", &Selectable::transition)
        .field("targetGraphic", &Selectable::targetGraphic)
        .field("normalColor", &Selectable::normalColor)
        .field("pressedColor", &Selectable::pressedColor)
        .field("selectedColor", &Selectable::selectedColor)
        .field("disabledColor", &Selectable::disabledColor)
        .field("colorMultiplier", &Selectable::colorMultiplier);
}

bool groupsAllowInteraction(const SceneObject& object) {
    // The walk starts at the object itself. A disabled group is skipped whole, including its
    // ignoreParentGroups, and a group that blocks interaction does so even if it ignores its
    // parents.
    for (const Transform* t = &object.transform(); t; t = t->parent()) {
        const auto* group = t->sceneObject()->getComponent<CanvasGroup>();
        if (!group || !group->isActiveAndEnabled())
            continue;
        if (!group->interactable)
            return false;
        if (group->ignoreParentGroups)
            return true;
    }
    return true;
}

bool Selectable::isInteractable() const {
    return interactable && isActiveAndEnabled() && groupsAllowInteraction(sceneObject());
}

void Selectable::onPointerDown(const PointerEventData&) {
    if (!isInteractable())
        return;
    pressed_ = true;
    if (EventSystem* events = EventSystem::current())
        events->setSelected(&sceneObject());
}

void Selectable::onPointerUp(const PointerEventData&) {
    // Cleared without asking isInteractable, so a control that stopped being interactable during a
    // press does not stay pressed.
    pressed_ = false;
}

void Selectable::onDisabled() {
    pressed_ = false;
}

Graphic* Selectable::resolvedTarget() {
    if (Graphic* target = targetGraphic.get())
        return target;
    return getComponent<Graphic>();
}

void Selectable::refreshState(bool groupsAllow) {
    // Without ColorTint the graphic keeps whatever tint it last had; it is not reset to white.
    if (transition != SelectionTransition::ColorTint)
        return;
    Graphic* target = resolvedTarget();
    if (!target)
        return;
    Color state = normalColor;
    // The order matters: disabled beats pressed, and pressed beats selected. A press also selects
    // the object, so testing the selection first would hide the pressed colour.
    if (!interactable || !groupsAllow) {
        state = disabledColor;
    } else if (pressed_) {
        state = pressedColor;
    } else if (const EventSystem* events = EventSystem::current();
               events && events->currentSelected() == &sceneObject()) {
        state = selectedColor;
    }
    // Alpha is scaled too: an alpha of 0.5 with a multiplier of 2 becomes 1.
    const float k = colorMultiplier;
    target->setTint({state.r * k, state.g * k, state.b * k, state.a * k});
}

}  // namespace engine::ui
