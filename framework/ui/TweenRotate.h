#pragma once

#include "framework/ui/TweenBase.h"

namespace BrumelGameEngine {

// Turns `tweenObj` about its own z axis: for ever in one direction (`loopValue`), or rocking
// between minRotZ and maxRotZ. Rocking compares the object's world z angle, which the engine
// reads in [0, 360): a bound of 0 or 360 is met only at exactly that angle, so a rocker meant
// to swing through 0 should use bounds inside the range. One cycle is counted at each upper
// turn; spinning counts none, so a spinner stops only if something else advances currentLoop.
class TweenRotate : public TweenBase {
    ENGINE_TYPE("BrumelGameEngine::TweenRotate", BrumelGameEngine::TweenBase)
public:
    static void describe(engine::TypeInfo<TweenRotate>& t);

    // Turning points when rocking, degrees of world z angle.
    float minRotZ = 0.0f;
    float maxRotZ = 360.0f;
    // Degrees per second.
    float speed = 10.0f;
    // Spin for ever when true; rock between the bounds when false.
    bool loopValue = true;
    // Rocking direction: increasing z when true.
    bool rotUp = false;

    void onFrame() override;
};

}  // namespace BrumelGameEngine
