/*
 * Works out a mesh's draw ranges, bounding box and smooth normals from its arrays. None of these
 * methods changes `revision`, so a caller that wants new data uploaded bumps it afterwards.
 */
#include "engine/core/Mesh.h"

#include <glm/geometric.hpp>

namespace engine {

SubMesh Mesh::subMesh(std::size_t i) const {
    if (subMeshes.empty())
        return i == 0 ? SubMesh{0, static_cast<std::uint32_t>(indices.size())} : SubMesh{};
    return i < subMeshes.size() ? subMeshes[i] : SubMesh{};
}

void Mesh::recalculateBounds() {
    if (positions.empty()) {
        bounds = {};
        return;
    }
    glm::vec3 lo = positions.front();
    glm::vec3 hi = lo;
    for (const glm::vec3& p : positions) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    bounds = Bounds::fromMinMax(lo, hi);
}

void Mesh::recalculateNormals() {
    normals.assign(positions.size(), glm::vec3(0.0f));
    const std::size_t count = positions.size();
    // An incomplete last triangle is left out: with 7 indices the loop runs at 0 and 3 and index 6
    // goes unused.
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
        const std::uint32_t a = indices[i], b = indices[i + 1], c = indices[i + 2];
        if (a >= count || b >= count || c >= count)
            continue;
        // The cross product's length is twice the face's area: larger faces weigh more.
        const glm::vec3 n = glm::cross(positions[b] - positions[a], positions[c] - positions[a]);
        normals[a] += n;
        normals[b] += n;
        normals[c] += n;
    }
    for (glm::vec3& n : normals) {
        const float length = glm::length(n);
        // A vertex that no face uses, or whose faces have no area, sums to zero; it gets up
        // instead of a division by zero.
        n = length > 0.0f ? n / length : glm::vec3(0.0f, 1.0f, 0.0f);
    }
}

}  // namespace engine
