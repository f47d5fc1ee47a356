#pragma once

#include <glm/geometric.hpp>
#include <glm/vec3.hpp>

#include "engine/core/TypeMacros.h"

namespace engine {

template <typename T>
class TypeInfo;

// A half-line in world space: where it starts and which way it goes. Ray casts normalise the
// direction themselves, so any non-zero length works; a zero direction hits nothing.
struct Ray {
    ENGINE_ROOT_TYPE("engine::Ray")

    glm::vec3 origin{0.0f};
    glm::vec3 direction{0.0f, 0.0f, 1.0f};

    // The point `distance` units along the (normalised) direction.
    glm::vec3 point(float distance) const {
        const float length = glm::length(direction);
        return length > 0.0f ? origin + direction * (distance / length) : origin;
    }

    static void describe(TypeInfo<Ray>& t);
};

}  // namespace engine
