#include "engine/render/WorldBounds.h"

#include <glm/common.hpp>

namespace engine::render {

Bounds transformBounds(const Bounds& local, const glm::mat4& localToWorld) {
    const glm::vec3 center = glm::vec3(localToWorld * glm::vec4(local.center, 1.0f));
    // Each world extent is the sum of the local extents' absolute contributions.
    glm::vec3 extents(0.0f);
    for (int axis = 0; axis < 3; ++axis)
        extents += glm::abs(glm::vec3(localToWorld[axis])) * local.extents[axis];
    return {center, extents};
}

}  // namespace engine::render
