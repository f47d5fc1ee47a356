/*
 * Implements an on/off control and the group that keeps its members exclusive. State changes pass
 * through Toggle::set, which asks the group whether the change is allowed, stores it, has the
 * group switch the others off, then updates the graphic and reports. The group switches members
 * off through the same setters, so set is re-entered for each of them.
 */
#include "engine/ui/Toggle.h"

#include <algorithm>

#include "engine/ui/WiredValue.h"

namespace engine::ui {

void Toggle::describe(TypeInfo<Toggle>& t) {
    t.field("isOn", &Toggle::isOn_)
        .field("graphic", &Toggle::graphic)
        .field("group", &Toggle::group_)
        .field("onValueChanged", &Toggle::onValueChanged)
        .method("SetIsOn", &Toggle::setIsOn);
}

void Toggle::setIsOn(bool on) {
    set(on, true);
}

void Toggle::setIsOnWithoutNotify(bool on) {
    set(on, false);
}

void Toggle::set(bool on, bool notify) {
    ToggleGroup* g = group_.get();
    // The group's rules count only while both the toggle and the group are active and enabled.
    const bool grouped = g && g->isActiveAndEnabled() && isActiveAndEnabled();
    // If A is the only member on and is clicked, on is forced back to true, equals isOn_ and set
    // returns below without an event.
    if (grouped && !on && !g->allowSwitchOff && !g->anyOtherOn(*this))
        on = true;
    if (on == isOn_)
        return;
    isOn_ = on;
    // The others go off before this toggle reports: switching B on while A is on runs A's
    // callbacks with false first, then B's with true.
    if (grouped && on)
        g->notifyToggleOn(*this, notify);
    showGraphic();
    if (notify) {
        invokeWithValue(onValueChanged, MethodArg(on));
        valueChangedListeners.call(on);
    }
}

void Toggle::setGroup(ToggleGroup* group) {
    if (ToggleGroup* old = group_.get())
        old->remove(*this);
    group_ = group;
    // A disabled toggle only stores the reference here; onEnabled adds it to the group later.
    if (group && isActiveAndEnabled()) {
        group->add(*this);
        // Joining while on switches the other members off, with their events.
        if (isOn_)
            group->notifyToggleOn(*this, true);
    }
}

void Toggle::showGraphic() {
    if (Graphic* g = graphic.get()) {
        Color tint = g->tint();
        // Only the alpha is changed, so the tint's red, green and blue survive.
        tint.a = isOn_ ? 1.0f : 0.0f;
        g->setTint(tint);
    }
}

void Toggle::onPointerClick(const PointerEventData&) {
    if (isInteractable())
        setIsOn(!isOn_);
}

void Toggle::onEnabled() {
    if (ToggleGroup* g = group_.get())
        g->add(*this);
    showGraphic();
}

void Toggle::onDisabled() {
    Selectable::onDisabled();
    if (ToggleGroup* g = group_.get())
        g->remove(*this);
}

void ToggleGroup::describe(TypeInfo<ToggleGroup>& t) {
    t.field("allowSwitchOff", &ToggleGroup::allowSwitchOff);
}

void ToggleGroup::add(Toggle& toggle) {
    // setGroup and onEnabled may both add the same toggle; it is listed once.
    if (std::find(toggles_.begin(), toggles_.end(), Ref<Toggle>(toggle)) == toggles_.end())
        toggles_.emplace_back(toggle);
}

void ToggleGroup::remove(Toggle& toggle) {
    const Ref<Toggle> ref(toggle);
    // Also drops handles whose toggle no longer exists.
    std::erase_if(toggles_, [&](const Ref<Toggle>& t) { return !t || t == ref; });
}

bool ToggleGroup::anyTogglesOn() const {
    return std::any_of(toggles_.begin(), toggles_.end(),
                       [](const Ref<Toggle>& t) { return t && t->isOn(); });
}

bool ToggleGroup::anyOtherOn(const Toggle& toggle) const {
    return std::any_of(toggles_.begin(), toggles_.end(),
                       [&](const Ref<Toggle>& t) { return t && t.get() != &toggle && t->isOn(); });
}

void ToggleGroup::notifyToggleOn(Toggle& toggle, bool notify) {
    // Index loop over handles: a value-changed call may change the group.
    for (std::size_t i = 0; i < toggles_.size(); ++i) {
        Toggle* other = toggles_[i].get();
        if (!other || other == &toggle || !other->isOn())
            continue;
        const bool previous = allowSwitchOff;
        allowSwitchOff = true;  // the one switched on keeps the group lit
        if (notify)
            other->setIsOn(false);
        else
            other->setIsOnWithoutNotify(false);
        allowSwitchOff = previous;
    }
}

void ToggleGroup::setAllTogglesOff(bool notify) {
    // Lifted for the whole loop, since otherwise set would refuse to switch off the last member
    // that is on.
    const bool previous = allowSwitchOff;
    allowSwitchOff = true;
    for (std::size_t i = 0; i < toggles_.size(); ++i) {
        if (Toggle* t = toggles_[i].get()) {
            if (notify)
                t->setIsOn(false);
            else
                t->setIsOnWithoutNotify(false);
        }
    }
    allowSwitchOff = previous;
}

}  // namespace engine::ui
