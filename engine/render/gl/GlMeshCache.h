#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/render/gl/GlSlotTable.h"

namespace engine {
class Mesh;
}

namespace engine::render::gl {

// A mesh's buffers on the GPU: interleaved position, normal and texture coordinate, and
// 32-bit indices, bound together in one vertex array.
struct GlMesh {
    unsigned vertexArray = 0;
    unsigned vertexBuffer = 0;
    unsigned indexBuffer = 0;
    std::uint32_t indexCount = 0;
};

// Uploads meshes on first use and again when their `revision` changes. Mesh::gpuHandle holds
// the slot; a handle that does not name this cache's slot for that very mesh (a copied mesh,
// a mesh uploaded by an earlier context) is uploaded afresh. Needs a current context.
class GlMeshCache {
public:
    // Vertex attribute locations the mesh shaders bind.
    static constexpr unsigned kPosition = 0;
    static constexpr unsigned kNormal = 1;
    static constexpr unsigned kUv = 2;

    GlMeshCache() = default;
    ~GlMeshCache();
    GlMeshCache(const GlMeshCache&) = delete;
    GlMeshCache& operator=(const GlMeshCache&) = delete;

    // The mesh's buffers, uploading them if needed. `life` (the shared pointer the mesh
    // lives in, if any) lets collectUnused() free the buffers once the mesh is gone. Null for a
    // mesh with no triangles, or whose indices point past its positions (logged once).
    const GlMesh* prepare(Mesh& mesh, const std::shared_ptr<const Mesh>& life = {});

    // Frees the buffers of meshes that no longer exist.
    void collectUnused();

    // Uploads done so far and meshes held, for tests and the overlay.
    std::size_t uploadCount() const { return uploads_; }
    std::size_t liveCount() const { return slots_.liveCount(); }

private:
    struct Uploaded {
        GlMesh gl;
        bool broken = false;  // indices out of range: not drawn until the next revision
    };

    bool upload(Mesh& mesh, GlMesh& gl);
    static void release(Uploaded& uploaded);

    GlSlotTable<Mesh, Uploaded> slots_;
    std::vector<float> staging_;
    std::size_t uploads_ = 0;
};

}  // namespace engine::render::gl
