#pragma once

#include <glm/vec3.hpp>

#include "framework/ui/AnimationCurve.h"
#include "framework/ui/TweenBase.h"

namespace BrumelGameEngine {

// Settings of an open/close slide kept on menu objects. It moves nothing by itself: it only
// behaves as a TweenBase; the values are read by whatever animates the menu.
class TweenPosition : public TweenBase {
    ENGINE_TYPE("BrumelGameEngine::TweenPosition", BrumelGameEngine::TweenBase)
public:
    static void describe(engine::TypeInfo<TweenPosition>& t);

    AnimationCurve openCurve;
    AnimationCurve closeCurve;
    // Seconds.
    float openTime = 1.0f;
    float closeTime = 1.0f;
    glm::vec3 openStartPosition{0.0f};
    glm::vec3 openEndPosition{0.0f};
    glm::vec3 closeEndPosition{0.0f};
    int state = 0;
};

}  // namespace BrumelGameEngine
