#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Color.h"

namespace engine::render::gl {

struct QuadVertex {
    glm::vec3 position{0.0f};
    glm::vec2 uv{0.0f};
    Color color;
};

// Geometry built on the CPU each frame (sprites, particles, lines, text, the UI), streamed to
// one vertex and index buffer and drawn as triangles with whatever program and texture the
// caller bound. Its storage is kept between frames, so steady frames do not allocate.
class GlQuadBatch {
public:
    // Vertex attribute locations of the quad shader.
    static constexpr unsigned kPosition = 0;
    static constexpr unsigned kUv = 1;
    static constexpr unsigned kColor = 2;

    GlQuadBatch();
    ~GlQuadBatch();
    GlQuadBatch(const GlQuadBatch&) = delete;
    GlQuadBatch& operator=(const GlQuadBatch&) = delete;

    // Corners in order around the quad; it is split along corner 0 to corner 2.
    void addQuad(const glm::vec3 (&corners)[4], const glm::vec2 (&uvs)[4], Color color);
    void addVertex(const QuadVertex& vertex) { vertices_.push_back(vertex); }
    void addIndex(std::uint32_t index) { indices_.push_back(index); }
    std::uint32_t vertexCount() const { return std::uint32_t(vertices_.size()); }
    std::size_t indexCount() const { return indices_.size(); }
    bool empty() const { return indices_.empty(); }

    // Sends what was added to the GPU; drawRange then draws from it.
    void upload();
    void drawRange(std::uint32_t firstIndex, std::uint32_t count) const;
    // Forgets what was added (keeping the storage).
    void clear();
    // upload, draw all, clear. Returns whether anything was drawn.
    bool flush();

private:
    std::vector<QuadVertex> vertices_;
    std::vector<std::uint32_t> indices_;
    unsigned vertexArray_ = 0;
    unsigned vertexBuffer_ = 0;
    unsigned indexBuffer_ = 0;
    std::size_t vertexCapacity_ = 0;
    std::size_t indexCapacity_ = 0;
};

}  // namespace engine::render::gl
