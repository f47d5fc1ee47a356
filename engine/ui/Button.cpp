/*
 * Touches and code both end in click(), so the one check for interactable there covers both ways
 * in.
 */
#include "engine/ui/Button.h"

namespace engine::ui {

void Button::describe(TypeInfo<Button>& t) {
    t.field("onClick", &Button::onClick).method("Click", &Button::click);
}

void Button::click() {
    if (!isInteractable())
        return;
    onClick.invoke();
    clickListeners.call();
}

void Button::onPointerClick(const PointerEventData&) {
    click();
}

}  // namespace engine::ui
