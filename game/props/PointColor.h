#pragma once

#include <array>
#include <string_view>
#include <utility>

#include "engine/core/Codecs.h"

namespace BrumelGame {

// Colour of bullets, colour props and colour runners. The value indexes the per-colour
// material arrays (bullets' colorMat, the props' obstacle materials), so the order is fixed.
// The colour props' `Point` exposes it as Point::eCOLOR_POINT.
enum class eCOLOR_POINT : int {
    YELLOW = 0,
    RED = 1,
    BLUE = 2,
    VIOLET = 3,
    GREY = 4,
};

constexpr int colorIndex(eCOLOR_POINT color) {
    return static_cast<int>(color);
}

}  // namespace BrumelGame

template <>
struct engine::EnumTraits<BrumelGame::eCOLOR_POINT> {
    using Color = BrumelGame::eCOLOR_POINT;
    static constexpr std::array<std::pair<std::string_view, Color>, 5> entries{{
        {"YELLOW", Color::YELLOW},
        {"RED", Color::RED},
        {"BLUE", Color::BLUE},
        {"VIOLET", Color::VIOLET},
        {"GREY", Color::GREY},
    }};
};
