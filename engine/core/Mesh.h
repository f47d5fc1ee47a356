#pragma once

#include <cstdint>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Asset.h"
#include "engine/core/Bounds.h"

namespace engine {

// A range of a mesh's indices drawn with one material (material slot i of a renderer draws
// sub-mesh i).
struct SubMesh {
    std::uint32_t firstIndex = 0;
    std::uint32_t indexCount = 0;
    friend bool operator==(const SubMesh&, const SubMesh&) = default;
};

// Triangle mesh data in the mesh's own space (units are metres, Y up, left-handed like the
// transforms). Shared by drawing, convex colliders and navigation geometry. `indices` hold
// triangles, three per face, wound clockwise seen from the front (the side normals point to).
// In formula terms: for a face (v0, v1, v2), cross(v1 - v0, v2 - v0) computed with the usual
// cross-product formula (as glm::cross does) points along the face's normal.
// `normals` and `uvs` are empty or as long as `positions`; the built-in primitives and meshes
// read from files always have both.
//
// Texture coordinates: (0, 0) is the image's bottom-left corner and (1, 1) its top-right, v
// growing upwards (as model files write them). Texture pixels are stored top row first, so the
// back end samples row (1 - v) * height.
class Mesh : public Asset {
public:
    static constexpr const char* kAssetKind = "mesh";

    std::vector<glm::vec3> positions;
    std::vector<glm::vec3> normals;
    std::vector<glm::vec2> uvs;
    std::vector<std::uint32_t> indices;
    // Empty: one sub-mesh of all indices. Otherwise the ranges cover `indices` in order.
    std::vector<SubMesh> subMeshes;
    // Box around `positions`, in the mesh's own space. Call recalculateBounds() after
    // changing the positions.
    Bounds bounds;

    std::size_t triangleCount() const { return indices.size() / 3; }
    std::size_t subMeshCount() const { return subMeshes.empty() ? 1 : subMeshes.size(); }
    // Sub-mesh `i` (the whole index list when there are no explicit sub-meshes); an index out
    // of range gives an empty range.
    SubMesh subMesh(std::size_t i) const;

    void recalculateBounds();
    // Smooth normals: each vertex gets the area-weighted average of its faces' normals
    // (faces that share a position but not a vertex stay creased).
    void recalculateNormals();

    // The drawing back end's handle for the uploaded buffers; 0 until uploaded. Bumping
    // `revision` after changing the data makes the back end upload it again.
    std::uint32_t gpuHandle = 0;
    std::uint32_t revision = 0;
};

}  // namespace engine
