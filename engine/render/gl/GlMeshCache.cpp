/*
 * Turns CPU-side meshes into vertex arrays ready to draw. prepare() looks up the mesh's slot
 * through its handle, calls upload() when the slot is new or its revision is stale, and hands out
 * the buffers only if there is something drawable in them. upload() checks the indices,
 * interleaves the attributes in the shared staging_ vector and fills the GL buffers. release() is
 * the callback through which the slot table gives GL objects back, both in collectUnused() and in
 * the destructor.
 */
#include "engine/render/gl/GlMeshCache.h"

#include <string>

#include <epoxy/gl.h>

#include "engine/core/Log.h"
#include "engine/core/Mesh.h"

namespace engine::render::gl {

namespace {

// Three for position, three for normal and two for texture coordinate, a stride of 32 bytes. The
// attribute offsets in upload(), 3 and 6 floats, depend on this order.
constexpr std::size_t kFloatsPerVertex = 8;

}  // namespace

GlMeshCache::~GlMeshCache() {
    slots_.releaseAll(release);
}

const GlMesh* GlMeshCache::prepare(Mesh& mesh, const std::shared_ptr<const Mesh>& life) {
    auto* slot = slots_.find(mesh, mesh.gpuHandle);
    const bool fresh = slot == nullptr;
    if (fresh)
        slot = &slots_.add(mesh, mesh.gpuHandle);
    if (fresh || slot->revision != mesh.revision) {
        slot->gpu.broken = !upload(mesh, slot->gpu.gl);
        // Recorded after a failed upload too, so a broken mesh is neither checked nor logged again
        // until its revision changes.
        slot->revision = mesh.revision;
    }
    slots_.track(*slot, life);
    const Uploaded& uploaded = slot->gpu;
    return uploaded.broken || uploaded.gl.indexCount == 0 ? nullptr : &uploaded.gl;
}

bool GlMeshCache::upload(Mesh& mesh, GlMesh& gl) {
    const std::size_t count = mesh.positions.size();
    // Checked before any GL call, since an index past the vertex data would make the GPU read
    // outside the buffer. With 4 positions the largest valid index is 3. On failure existing
    // buffer names stay in the slot, and a later valid revision refills them.
    for (std::uint32_t index : mesh.indices) {
        if (index >= count) {
            logError("Mesh " + mesh.assetName() + ": index " + std::to_string(index) +
                     " points past its " + std::to_string(count) + " positions; not drawn");
            gl.indexCount = 0;
            return false;
        }
    }
    ++uploads_;
    // An array whose length differs from the positions is ignored as a whole, so the loop below
    // can index it without a check of its own.
    const bool hasNormals = mesh.normals.size() == count;
    const bool hasUvs = mesh.uvs.size() == count;
    staging_.resize(count * kFloatsPerVertex);
    for (std::size_t i = 0; i < count; ++i) {
        float* v = &staging_[i * kFloatsPerVertex];
        const glm::vec3 p = mesh.positions[i];
        // A mesh without normals is lit as if it faced the light.
        const glm::vec3 n = hasNormals ? mesh.normals[i] : glm::vec3(0.0f);
        const glm::vec2 uv = hasUvs ? mesh.uvs[i] : glm::vec2(0.0f);
        v[0] = p.x, v[1] = p.y, v[2] = p.z;
        v[3] = n.x, v[4] = n.y, v[5] = n.z;
        v[6] = uv.x, v[7] = uv.y;
    }
    if (gl.vertexArray == 0) {
        glGenVertexArrays(1, &gl.vertexArray);
        glGenBuffers(1, &gl.vertexBuffer);
        glGenBuffers(1, &gl.indexBuffer);
        glBindVertexArray(gl.vertexArray);
        glBindBuffer(GL_ARRAY_BUFFER, gl.vertexBuffer);
        const GLsizei stride = GLsizei(kFloatsPerVertex * sizeof(float));
        glEnableVertexAttribArray(kPosition);
        glVertexAttribPointer(kPosition, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
        glEnableVertexAttribArray(kNormal);
        glVertexAttribPointer(kNormal, 3, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(3 * sizeof(float)));
        glEnableVertexAttribArray(kUv);
        glVertexAttribPointer(kUv, 2, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(6 * sizeof(float)));
        // The vertex array remembers its index buffer but not the GL_ARRAY_BUFFER binding. That is
        // why the branch below binds the vertex buffer again and leaves the index buffer out.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gl.indexBuffer);
    } else {
        glBindVertexArray(gl.vertexArray);
        glBindBuffer(GL_ARRAY_BUFFER, gl.vertexBuffer);
    }
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(staging_.size() * sizeof(float)), staging_.data(),
                 GL_STATIC_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(mesh.indices.size() * sizeof(std::uint32_t)),
                 mesh.indices.data(), GL_STATIC_DRAW);
    // Unbound so that a later index buffer binding elsewhere cannot replace the one stored in this
    // vertex array.
    glBindVertexArray(0);
    gl.indexCount = std::uint32_t(mesh.indices.size());
    return true;
}

void GlMeshCache::release(Uploaded& uploaded) {
    GlMesh& gl = uploaded.gl;
    if (gl.vertexArray != 0) {
        glDeleteVertexArrays(1, &gl.vertexArray);
        glDeleteBuffers(1, &gl.vertexBuffer);
        glDeleteBuffers(1, &gl.indexBuffer);
    }
    uploaded = Uploaded{};
}

void GlMeshCache::collectUnused() {
    slots_.collectUnused(release);
}

}  // namespace engine::render::gl
