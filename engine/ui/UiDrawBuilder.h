#pragma once

#include <span>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/core/Color.h"
#include "engine/ui/UiDrawList.h"

namespace engine::ui {

// Appends UI geometry to a draw list: shapes given in an element's local space go through the
// element's transform to screen pixels, and consecutive shapes with the same texture and clip
// share a batch. Only ever grows the list's buffers, which the list keeps between frames.
class UiDrawBuilder {
public:
    explicit UiDrawBuilder(UiDrawList& list) : list_(&list) {}

    // Local space of the shapes that follow to screen pixels (only x and y are used).
    void setTransform(const glm::mat4& localToScreen) { transform_ = localToScreen; }
    // Scissor rectangle in screen pixels (x, y, width, height); width < 0 means none.
    void setClip(glm::vec4 clip) { clip_ = clip; }
    // Screen pixels per canvas unit of the canvas being drawn (text bakes its glyphs at that
    // resolution).
    void setPixelScale(float scale) { pixelScale_ = scale; }
    float pixelScale() const { return pixelScale_; }

    // A polygon as a fan around its first point (convex, or star-shaped around that point):
    // positions in local space, uvs as in Mesh.h (v grows upwards), one colour. Fewer than 3 points
    // add nothing.
    void addConvex(const Texture* texture, std::span<const glm::vec2> positions,
                   std::span<const glm::vec2> uvs, Color color);
    // A quad with corners bottom-left, top-left, top-right, bottom-right.
    void addQuad(const Texture* texture, const glm::vec2 (&positions)[4], const glm::vec2 (&uvs)[4],
                 Color color) {
        addConvex(texture, positions, uvs, color);
    }

private:
    UiBatch& batchFor(const Texture* texture);

    UiDrawList* list_;
    glm::mat4 transform_{1.0f};
    glm::vec4 clip_{0.0f, 0.0f, -1.0f, -1.0f};
    float pixelScale_ = 1.0f;
};

}  // namespace engine::ui
