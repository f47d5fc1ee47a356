#pragma once

#include "engine/core/WiredEvent.h"
#include "engine/ui/Listeners.h"
#include "engine/ui/Selectable.h"

namespace engine::ui {

// A control that does something when clicked: a finger goes down on it and lifts over it
// again (EventSystem.h). A click while not interactable does nothing. onClick runs first,
// then the C++ listeners.
class Button final : public Selectable {
    ENGINE_TYPE("engine::ui::Button", engine::ui::Selectable)
public:
    static void describe(TypeInfo<Button>& t);

    WiredEvent onClick;
    Listeners<> clickListeners;

    // Clicks from code: runs the event and listeners when interactable.
    void click();

    void onPointerClick(const PointerEventData& event) override;
};

}  // namespace engine::ui
