#include "engine/nav/NavGeometry.h"

#include <array>

#include <glm/common.hpp>
#include <glm/mat3x3.hpp>
#include <glm/matrix.hpp>
#include <glm/vec4.hpp>

namespace engine {

int NavTriangleSoup::addVertex(glm::vec3 v) {
    vertices.push_back(v.x);
    vertices.push_back(v.y);
    vertices.push_back(v.z);
    return vertexCount() - 1;
}

void NavTriangleSoup::addTriangle(int a, int b, int c) {
    indices.push_back(a);
    indices.push_back(b);
    indices.push_back(c);
}

void NavTriangleSoup::addBox(const glm::mat4& toWorld, glm::vec3 center, glm::vec3 size) {
    const glm::vec3 half = glm::abs(size) * 0.5f;
    // Corner i has +x when bit 0 is set, +y for bit 1, +z for bit 2.
    std::array<int, 8> corner{};
    for (int i = 0; i < 8; ++i) {
        const glm::vec3 local =
            center + glm::vec3((i & 1) ? half.x : -half.x, (i & 2) ? half.y : -half.y,
                               (i & 4) ? half.z : -half.z);
        corner[i] = addVertex(glm::vec3(toWorld * glm::vec4(local, 1.0f)));
    }
    // Each face as a quad a, b, c, d whose triangles (a, b, c) and (a, c, d) face outwards in
    // an unmirrored space.
    static constexpr int kFaces[6][4] = {
        {2, 6, 7, 3},  // +y
        {0, 1, 5, 4},  // -y
        {1, 3, 7, 5},  // +x
        {0, 4, 6, 2},  // -x
        {4, 5, 7, 6},  // +z
        {0, 2, 3, 1},  // -z
    };
    // A mirroring transform turns every face inside out; swapping two corners turns it back.
    const bool mirrored = glm::determinant(glm::mat3(toWorld)) < 0.0f;
    for (const auto& f : kFaces) {
        const int a = corner[f[0]], b = corner[f[1]], c = corner[f[2]], d = corner[f[3]];
        if (mirrored) {
            addTriangle(a, c, b);
            addTriangle(a, d, c);
        } else {
            addTriangle(a, b, c);
            addTriangle(a, c, d);
        }
    }
}

}  // namespace engine
