/*
 * Finds a state or parameter by exact name with a linear scan; the index returned is what
 * transitions, conditions and the default state store instead of the name.
 */
#include "engine/anim/AnimationControllerAsset.h"

namespace engine {

int AnimationControllerAsset::findState(std::string_view name) const {
    for (std::size_t i = 0; i < states.size(); ++i) {
        if (states[i].name == name)
            return static_cast<int>(i);
    }
    return -1;
}

int AnimationControllerAsset::findParameter(std::string_view name) const {
    for (std::size_t i = 0; i < parameters.size(); ++i) {
        if (parameters[i].name == name)
            return static_cast<int>(i);
    }
    return -1;
}

}  // namespace engine
