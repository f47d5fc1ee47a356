/*
 * Collects vertices and indices in CPU vectors and streams them through one vertex array. Callers
 * add geometry, then either call flush(), or upload() followed by drawRange() for parts of it and
 * clear() at the end. Program, texture and blend state are the caller's, so geometry needing
 * different state must be flushed or drawn as separate ranges.
 */
#include "engine/render/gl/GlQuadBatch.h"

#include <cstddef>

#include <epoxy/gl.h>

namespace engine::render::gl {

GlQuadBatch::GlQuadBatch() {
    // Room for 1024 quads: four vertices and six indices each.
    vertices_.reserve(4096);
    indices_.reserve(6144);
    glGenVertexArrays(1, &vertexArray_);
    glGenBuffers(1, &vertexBuffer_);
    glGenBuffers(1, &indexBuffer_);
    glBindVertexArray(vertexArray_);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    const auto stride = GLsizei(sizeof(QuadVertex));
    glEnableVertexAttribArray(kPosition);
    glVertexAttribPointer(kPosition, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(QuadVertex, position)));
    glEnableVertexAttribArray(kUv);
    glVertexAttribPointer(kUv, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(QuadVertex, uv)));
    glEnableVertexAttribArray(kColor);
    glVertexAttribPointer(kColor, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(QuadVertex, color)));
    // Bound while the vertex array is current, which stores this binding. upload() and drawRange()
    // then get the index buffer just by binding the vertex array.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
    glBindVertexArray(0);
}

GlQuadBatch::~GlQuadBatch() {
    glDeleteVertexArrays(1, &vertexArray_);
    glDeleteBuffers(1, &vertexBuffer_);
    glDeleteBuffers(1, &indexBuffer_);
}

void GlQuadBatch::addQuad(const glm::vec3 (&corners)[4], const glm::vec2 (&uvs)[4], Color color) {
    // Taken before the corners are pushed, so it is the number of the first new vertex. With 8
    // vertices present the indices become 8, 9, 10 and 8, 10, 11.
    const std::uint32_t base = vertexCount();
    for (int i = 0; i < 4; ++i)
        vertices_.push_back({corners[i], uvs[i], color});
    for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u})
        indices_.push_back(base + i);
}

void GlQuadBatch::upload() {
    glBindVertexArray(vertexArray_);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    // Buffers grow to the largest frame seen and are then refilled in place.
    const std::size_t vertexBytes = vertices_.size() * sizeof(QuadVertex);
    if (vertexBytes > vertexCapacity_) {
        // Twice the need, to avoid reallocating at each small rise: 1000 bytes reserve 2000, and
        // later uploads up to 2000 bytes fit. Passing null only allocates; the data follows in
        // glBufferSubData.
        vertexCapacity_ = vertexBytes * 2;
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertexCapacity_), nullptr, GL_STREAM_DRAW);
    }
    if (vertexBytes > 0)
        glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(vertexBytes), vertices_.data());
    const std::size_t indexBytes = indices_.size() * sizeof(std::uint32_t);
    if (indexBytes > indexCapacity_) {
        indexCapacity_ = indexBytes * 2;
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indexCapacity_), nullptr, GL_STREAM_DRAW);
    }
    if (indexBytes > 0)
        glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, GLsizeiptr(indexBytes), indices_.data());
}

void GlQuadBatch::drawRange(std::uint32_t firstIndex, std::uint32_t count) const {
    if (count == 0)
        return;
    glBindVertexArray(vertexArray_);
    // With an index buffer bound the pointer argument is a byte offset: firstIndex 6 starts at
    // byte 24.
    glDrawElements(GL_TRIANGLES, GLsizei(count), GL_UNSIGNED_INT,
                   reinterpret_cast<const void*>(std::size_t(firstIndex) * sizeof(std::uint32_t)));
}

void GlQuadBatch::clear() {
    vertices_.clear();
    indices_.clear();
}

bool GlQuadBatch::flush() {
    // Only indices count as drawable, so vertices added without any are dropped here rather than
    // left to shift the next batch.
    if (empty()) {
        clear();
        return false;
    }
    upload();
    drawRange(0, std::uint32_t(indices_.size()));
    clear();
    return true;
}

}  // namespace engine::render::gl
