#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "engine/core/Codecs.h"

namespace engine {
class SceneObject;
class WiredEvent;
}  // namespace engine

namespace BrumelGameEngine {

// How a touch reached a trigger action: through a trigger volume or a solid contact.
enum class TouchKind { Trigger, Contact };
enum class TouchPhase { Entered, Stayed, Left };

// Which kinds of touch a trigger action counts (its eTouchFrom).
enum class TouchFrom : std::int32_t {
    TRIGGER_AND_COLLIDER = 0,
    TRIGGER_ONLY = 1,
    COLLIDER_ONLY = 2
};

// The settings of one trigger action (3D or 2D), seen by the rules they share.
struct TouchActionSettings {
    const engine::WiredEvent& actions;
    const engine::WiredEvent& actionsOut;
    const engine::WiredEvent& actionsStay;
    const std::string& tagToTest;
    bool oneShotAction;
    bool& triggered;
    TouchFrom touchFrom;
};

// Whether a touch of `kind` passes `filter`.
bool touchCounts(TouchFrom filter, TouchKind kind);

// The rules of a trigger action: a touch that passes the filter, by an object tagged
// tagToTest, invokes actions on entry (only while not triggered; a one-shot action marks
// itself triggered first), actionsStay while it stays and actionsOut when it leaves. The
// one-shot state is never consulted for staying and leaving.
void applyTouch(const TouchActionSettings& settings, TouchKind kind, TouchPhase phase,
                const engine::SceneObject& other);

}  // namespace BrumelGameEngine

namespace engine {
template <>
struct EnumTraits<BrumelGameEngine::TouchFrom> {
    static constexpr std::array<std::pair<std::string_view, BrumelGameEngine::TouchFrom>, 3>
        entries{{
            {"TRIGGER_AND_COLLIDER", BrumelGameEngine::TouchFrom::TRIGGER_AND_COLLIDER},
            {"TRIGGER_ONLY", BrumelGameEngine::TouchFrom::TRIGGER_ONLY},
            {"COLLIDER_ONLY", BrumelGameEngine::TouchFrom::COLLIDER_ONLY},
        }};
};
}  // namespace engine
