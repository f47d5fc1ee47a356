#pragma once

#include <glm/common.hpp>
#include <glm/vec3.hpp>

namespace engine {

// An axis-aligned box given by its centre and half-size (extents), in whatever space its
// owner says (a mesh's own space for Mesh::bounds). A default box is empty: zero size at the
// origin.
struct Bounds {
    glm::vec3 center{0.0f};
    glm::vec3 extents{0.0f};

    static Bounds fromMinMax(glm::vec3 min, glm::vec3 max) {
        return {(min + max) * 0.5f, (max - min) * 0.5f};
    }

    glm::vec3 min() const { return center - extents; }
    glm::vec3 max() const { return center + extents; }
    glm::vec3 size() const { return extents * 2.0f; }

    // Grows the box so that it holds `point`.
    void encapsulate(glm::vec3 point) {
        *this = fromMinMax(glm::min(min(), point), glm::max(max(), point));
    }
    bool contains(glm::vec3 point) const {
        const glm::vec3 d = glm::abs(point - center);
        return d.x <= extents.x && d.y <= extents.y && d.z <= extents.z;
    }

    friend bool operator==(const Bounds&, const Bounds&) = default;
};

}  // namespace engine
