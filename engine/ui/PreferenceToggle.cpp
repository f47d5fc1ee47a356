/*
 * Keeps a toggle, a stored preference and an audio group's mute in step. Creation pushes the
 * stored value into the toggle and the group; while enabled, a listener carries later toggle
 * changes to the preference and the group. The listened-to toggle is remembered separately, so the
 * listener is removed from the right one even if `toggle` has been reassigned.
 */
#include "engine/ui/PreferenceToggle.h"

#include "engine/core/Preferences.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Toggle.h"

namespace engine::ui {

void PreferenceToggle::describe(TypeInfo<PreferenceToggle>& t) {
    t.field("key", &PreferenceToggle::key)
        .field("outputGroup", &PreferenceToggle::outputGroup)
        .field("toggle", &PreferenceToggle::toggle)
        .field("defaultValue", &PreferenceToggle::defaultValue);
}

PreferenceToggle::~PreferenceToggle() {
    // The callback captures this, so it must not outlive the component.
    stopListening();
}

Toggle* PreferenceToggle::usedToggle() const {
    if (Toggle* t = toggle.get())
        return t;
    return getComponent<Toggle>();
}

void PreferenceToggle::onCreate() {
    const bool on = key.empty() ? defaultValue != 0 : Preferences::getInt(key, defaultValue) != 0;
    if (Toggle* t = usedToggle())
        t->setIsOnWithoutNotify(on);
    applyToGroup(on);
}

void PreferenceToggle::onEnabled() {
    // Dropping any earlier registration first keeps one change from being handled twice.
    stopListening();
    if (Toggle* t = usedToggle()) {
        listened_ = Ref<Toggle>(*t);
        listenerId_ = t->valueChangedListeners.add([this](bool on) { changed(on); });
    }
}

void PreferenceToggle::onDisabled() {
    stopListening();
}

void PreferenceToggle::stopListening() {
    if (Toggle* t = listened_.get())
        t->valueChangedListeners.remove(listenerId_);
    listened_ = Ref<Toggle>();
    listenerId_ = 0;
}

void PreferenceToggle::changed(bool on) {
    if (!key.empty()) {
        Preferences::setInt(key, on ? 1 : 0);
        Preferences::save();
    }
    applyToGroup(on);
}

void PreferenceToggle::applyToGroup(bool on) {
    if (outputGroup)
        outputGroup->setMute(!on);
}

}  // namespace engine::ui
