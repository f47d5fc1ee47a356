#pragma once

#include <algorithm>

#include <glm/vec2.hpp>

namespace engine::ui {

// An axis-aligned rectangle: x, y of its bottom-left corner, then width and height, y up.
struct Rect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    glm::vec2 min() const { return {x, y}; }
    glm::vec2 max() const { return {x + width, y + height}; }
    glm::vec2 size() const { return {width, height}; }
    glm::vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    // Edges count as inside, so neighbouring rectangles share their border.
    bool contains(glm::vec2 p) const {
        return p.x >= x && p.y >= y && p.x <= x + width && p.y <= y + height;
    }
    // The point at normalised coordinates (0, 0) bottom-left to (1, 1) top-right.
    glm::vec2 at(glm::vec2 normalised) const {
        return {x + width * normalised.x, y + height * normalised.y};
    }

    static Rect fromMinMax(glm::vec2 lo, glm::vec2 hi) {
        return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
    }
    // The overlap, empty (zero size) when there is none.
    static Rect intersect(const Rect& a, const Rect& b) {
        const glm::vec2 lo = glm::max(a.min(), b.min());
        const glm::vec2 hi = glm::max(lo, glm::min(a.max(), b.max()));
        return fromMinMax(lo, hi);
    }
    friend bool operator==(const Rect&, const Rect&) = default;
};

}  // namespace engine::ui
