#pragma once

#include "engine/core/Ref.h"
#include "engine/core/WiredEvent.h"
#include "engine/ui/Listeners.h"
#include "engine/ui/Selectable.h"

namespace engine::ui {

class ToggleGroup;

// An on/off control: a click flips it. `graphic` (a check mark, a lit dot) is shown while on
// and hidden (its tint's alpha 0) while off. In a group, switching one toggle on switches the
// others off, and unless the group allows it the last one on cannot be switched off.
//
// onValueChanged runs on every change with the new value: calls to methods that take a bool
// and set no constant of their own receive it. Then the C++ listeners run.
class Toggle final : public Selectable {
    ENGINE_TYPE("engine::ui::Toggle", engine::ui::Selectable)
public:
    static void describe(TypeInfo<Toggle>& t);

    Ref<Graphic> graphic;
    WiredEvent onValueChanged;
    Listeners<bool> valueChangedListeners;

    bool isOn() const { return isOn_; }
    // Changes the state (as far as the group lets it) and reports a change.
    void setIsOn(bool on);
    // Changes the state without running the event or listeners.
    void setIsOnWithoutNotify(bool on);

    ToggleGroup* group() const { return group_.get(); }
    void setGroup(ToggleGroup* group);

    void onPointerClick(const PointerEventData& event) override;
    void onEnabled() override;
    void onDisabled() override;

private:
    void set(bool on, bool notify);
    void showGraphic();

    bool isOn_ = true;
    Ref<ToggleGroup> group_;
};

// Keeps at most one of its toggles on. Toggles join through their "group" field.
class ToggleGroup final : public Behaviour {
    ENGINE_TYPE("engine::ui::ToggleGroup", engine::Behaviour)
public:
    static void describe(TypeInfo<ToggleGroup>& t);

    // Whether clicking the toggle that is on may leave none on.
    bool allowSwitchOff = false;

    bool anyTogglesOn() const;
    void setAllTogglesOff(bool notify = true);

    // ---- for toggles ----
    void add(Toggle& toggle);
    void remove(Toggle& toggle);
    // Switches every other member off.
    void notifyToggleOn(Toggle& toggle, bool notify);
    bool anyOtherOn(const Toggle& toggle) const;

private:
    std::vector<Ref<Toggle>> toggles_;
};

}  // namespace engine::ui
