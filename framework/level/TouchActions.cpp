#include "framework/level/TouchActions.h"

#include "engine/core/SceneObject.h"
#include "engine/core/WiredEvent.h"

namespace BrumelGameEngine {

bool touchCounts(TouchFrom filter, TouchKind kind) {
    switch (filter) {
        case TouchFrom::TRIGGER_AND_COLLIDER:
            return true;
        case TouchFrom::TRIGGER_ONLY:
            return kind == TouchKind::Trigger;
        case TouchFrom::COLLIDER_ONLY:
            return kind == TouchKind::Contact;
    }
    return false;  // a value no file can hold: nothing counts
}

void applyTouch(const TouchActionSettings& settings, TouchKind kind, TouchPhase phase,
                const engine::SceneObject& other) {
    if (!touchCounts(settings.touchFrom, kind))
        return;
    if (phase == TouchPhase::Entered && settings.triggered)
        return;
    if (!other.compareTag(settings.tagToTest))
        return;
    switch (phase) {
        case TouchPhase::Entered:
            // Marked before the calls, so a call that touches the trigger again cannot
            // fire it twice.
            if (settings.oneShotAction)
                settings.triggered = true;
            settings.actions.invoke();
            break;
        case TouchPhase::Stayed:
            settings.actionsStay.invoke();
            break;
        case TouchPhase::Left:
            settings.actionsOut.invoke();
            break;
    }
}

}  // namespace BrumelGameEngine
