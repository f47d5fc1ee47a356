#pragma once

#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

namespace engine {

// World-space triangles, wound so that (v1 - v0) x (v2 - v0) points out of the solid (up
// for ground). Vertices are x, y, z triples, indices three per triangle.
struct NavTriangleSoup {
    std::vector<float> vertices;
    std::vector<int> indices;

    int vertexCount() const { return static_cast<int>(vertices.size() / 3); }
    int triangleCount() const { return static_cast<int>(indices.size() / 3); }
    bool empty() const { return indices.empty(); }
    void clear() {
        vertices.clear();
        indices.clear();
    }
    int addVertex(glm::vec3 v);
    void addTriangle(int a, int b, int c);

    // The closed surface of the box of `size` centred on `center` in the space that
    // `toWorld` maps to the world (12 triangles). A negative size axis counts as positive.
    void addBox(const glm::mat4& toWorld, glm::vec3 center, glm::vec3 size);
};

// What the navigation mesh is made of: walkable geometry, and obstacles that cut holes in
// it wherever their footprint lies over it.
struct NavGeometry {
    NavTriangleSoup walkable;
    NavTriangleSoup obstacles;
};

}  // namespace engine
