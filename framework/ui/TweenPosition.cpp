/*
 * Describes the slide's curves, durations, positions and state to the type system by name. No
 * frame code is added, so the inherited onFrame is what runs.
 */
#include "framework/ui/TweenPosition.h"

namespace BrumelGameEngine {

void TweenPosition::describe(engine::TypeInfo<TweenPosition>& t) {
    t.field("openCurve", &TweenPosition::openCurve)
        .field("closeCurve", &TweenPosition::closeCurve)
        .field("openTime", &TweenPosition::openTime)
        .field("closeTime", &TweenPosition::closeTime)
        .field("openStartPosition", &TweenPosition::openStartPosition)
        .field("openEndPosition", &TweenPosition::openEndPosition)
        .field("closeEndPosition", &TweenPosition::closeEndPosition)
        .field("state", &TweenPosition::state);
}

}  // namespace BrumelGameEngine
