#pragma once

#include <cstdint>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Asset.h"

namespace engine {

// Triangle mesh data in the mesh's own space (units are metres, Y up, left-handed like the
// transforms). Shared by drawing, convex colliders and navigation geometry. `indices` hold
// triangles, three per face, wound clockwise seen from the front (the side normals point to).
// `normals` and `uvs` are empty or as long as `positions`.
class Mesh : public Asset {
public:
    static constexpr const char* kAssetKind = "mesh";

    std::vector<glm::vec3> positions;
    std::vector<glm::vec3> normals;
    std::vector<glm::vec2> uvs;
    std::vector<std::uint32_t> indices;

    std::size_t triangleCount() const { return indices.size() / 3; }

    // The drawing back end's handle for the uploaded buffers; 0 until uploaded. Bumping
    // `revision` after changing the data makes the back end upload it again.
    std::uint32_t gpuHandle = 0;
    std::uint32_t revision = 0;
};

}  // namespace engine
