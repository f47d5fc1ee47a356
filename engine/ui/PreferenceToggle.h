#pragma once

#include <cstdint>
#include <string>

#include "engine/audio/AudioGroup.h"
#include "engine/core/Asset.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeInfo.h"

namespace engine::ui {

class Toggle;

// Ties a toggle to an integer preference (1 on, 0 off) and, optionally, to a sound output
// group that is heard while the toggle is on: a settings panel's Sound and Music switches.
//
// - At creation it reads `key` (missing: defaultValue), sets the toggle to it without running
//   the toggle's event, and mutes the group when the value is 0 (unmutes it otherwise), so a
//   switch saved off keeps the game quiet from the first frame.
// - Whenever the toggle changes (a click, or code) it writes 1 or 0 under `key`, saves the
//   preferences at once and mutes or unmutes the group.
//
// `toggle` defaults to the Toggle on the same object. An empty key stores nothing (the group
// still follows the toggle).
class PreferenceToggle final : public Behaviour {
    ENGINE_TYPE("engine::ui::PreferenceToggle", engine::Behaviour)
public:
    static void describe(TypeInfo<PreferenceToggle>& t);
    ~PreferenceToggle() override;

    std::string key;
    AssetRef<AudioGroup> outputGroup;
    Ref<Toggle> toggle;
    std::int32_t defaultValue = 1;

    // The toggle in use: `toggle`, else the one on this object.
    Toggle* usedToggle() const;

    void onCreate() override;
    void onEnabled() override;
    void onDisabled() override;

private:
    void changed(bool on);
    void applyToGroup(bool on);
    void stopListening();

    Ref<Toggle> listened_;
    int listenerId_ = 0;
};

}  // namespace engine::ui
