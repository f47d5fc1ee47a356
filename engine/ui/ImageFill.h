#pragma once

#include <array>
#include <cstddef>
#include <span>

#include <glm/vec2.hpp>

namespace engine::ui {

// How a filled image shows part of itself.
enum class FillMethod { Horizontal = 0, Vertical = 1, Radial360 = 2 };

// Where the fill starts, per method (fillOrigin holds the number):
//   Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top.
//   Radial360: 0 bottom, 1 right, 2 top, 3 left (the edge the sweep starts from, out of the
//   centre); clockwise sweeps as a clock's hand does on screen.
struct FillShape {
    // A convex polygon in the image's normalised space ((0, 0) bottom-left, (1, 1) top-right),
    // its first point the fan's centre for radial fills. Empty for an amount of 0.
    std::array<glm::vec2, 8> points{};
    std::size_t count = 0;

    std::span<const glm::vec2> polygon() const { return {points.data(), count}; }
};

// The visible part for `amount` (clamped to [0, 1]); an unknown origin counts as 0.
FillShape fillShape(FillMethod method, int origin, bool clockwise, float amount);

}  // namespace engine::ui
