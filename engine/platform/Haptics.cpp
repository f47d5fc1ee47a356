/*
 * Hands out the installed haptics kit, or a logging one while the shared pointer is null, and lets
 * a scope swap that pointer temporarily.
 */
#include "engine/platform/Haptics.h"

#include <string>

#include "engine/core/Log.h"

namespace engine::platform {

namespace {

Haptics* g_installed = nullptr;

}  // namespace

std::string_view describeFeedback(HapticFeedback kind) {
    switch (kind) {
        case HapticFeedback::Success:
            return "success";
        case HapticFeedback::Failure:
            return "failure";
        case HapticFeedback::LightImpact:
            return "light impact";
        case HapticFeedback::MediumImpact:
            return "medium impact";
        case HapticFeedback::HeavyImpact:
            return "heavy impact";
    }
    // Only a value outside the enumerators gets here.
    return "unknown feedback";
}

void LoggedHaptics::play(HapticFeedback kind) {
    log("Haptics: " + std::string(describeFeedback(kind)));
}

Haptics& haptics() {
    if (g_installed != nullptr)
        return *g_installed;
    static LoggedHaptics logged;
    return logged;
}

void setHaptics(Haptics* kit) {
    g_installed = kit;
}

// Remembers the raw pointer, which may be null for the default kit. Nested scopes must end in
// reverse order, or an older pointer is put back over a newer one.
ScopedHaptics::ScopedHaptics(Haptics& kit) : previous_(g_installed) {
    g_installed = &kit;
}

ScopedHaptics::~ScopedHaptics() {
    g_installed = previous_;
}

}  // namespace engine::platform
