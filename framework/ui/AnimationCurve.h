#pragma once

#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/TypeInfo.h"

namespace BrumelGameEngine {

// A designer's easing curve: keys of (time, value), ascending by time, joined by straight
// lines. In files: { "keys": [[0, 0], [0.5, 1.2], [1, 1]] }.
struct AnimationCurve {
    ENGINE_ROOT_TYPE("BrumelGameEngine::AnimationCurve")

    std::vector<glm::vec2> keys;

    static void describe(engine::TypeInfo<AnimationCurve>& t) {
        t.field("keys", &AnimationCurve::keys);
    }

    // The value at `time`: the end keys hold before the first and after the last; an empty
    // curve reads 0.
    float Evaluate(float time) const;
};

}  // namespace BrumelGameEngine
