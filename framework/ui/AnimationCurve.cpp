#include "framework/ui/AnimationCurve.h"

namespace BrumelGameEngine {

float AnimationCurve::Evaluate(float time) const {
    if (keys.empty())
        return 0.0f;
    if (time <= keys.front().x)
        return keys.front().y;
    for (std::size_t i = 1; i < keys.size(); ++i) {
        const glm::vec2 a = keys[i - 1];
        const glm::vec2 b = keys[i];
        if (time > b.x)
            continue;
        const float span = b.x - a.x;
        // Two keys at one time: a step, the later key wins.
        return span > 0.0f ? a.y + (b.y - a.y) * ((time - a.x) / span) : b.y;
    }
    return keys.back().y;
}

}  // namespace BrumelGameEngine
