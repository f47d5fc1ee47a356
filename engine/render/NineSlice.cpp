/*
 * Cuts a rectangle and its texture area into a 3 x 3 grid. spriteNineSlice converts a sprite's
 * border from texels into rectangle units and texture coordinates, nineSlice has cutAxis find four
 * stops along each axis, and the cells between those stops become the quads, bottom row first.
 */
#include "engine/render/NineSlice.h"

#include <algorithm>

#include <glm/common.hpp>

#include "engine/render/Sprite.h"

namespace engine::render {

namespace {

// The three spans of one axis: the stops of the rectangle and of the texture.
struct AxisCuts {
    float at[4];
    float uv[4];
};

// Shrinks margins that don't fit: over a length of 10, margins 12 and 8 scale by 0.5 to 6 and 4,
// so both inner stops land on 6 and the middle span vanishes. The texture margins stay whole, so a
// shrunk corner still shows its full piece of texture.
AxisCuts cutAxis(float lo, float hi, float before, float after, float uvLo, float uvHi,
                 float uvBefore, float uvAfter) {
    before = std::max(before, 0.0f);
    after = std::max(after, 0.0f);
    const float length = hi - lo;
    if (before + after > length && before + after > 0.0f) {
        const float shrink = length / (before + after);
        before *= shrink;
        after *= shrink;
    }
    return {{lo, lo + before, hi - after, hi}, {uvLo, uvLo + uvBefore, uvHi - uvAfter, uvHi}};
}

}  // namespace

NineSliceQuads nineSlice(glm::vec2 min, glm::vec2 max, glm::vec4 border, glm::vec2 uvMin,
                         glm::vec2 uvMax, glm::vec4 uvBorder) {
    NineSliceQuads out;
    // Written as negated comparisons so that NaN sizes count as empty too.
    if (!(max.x > min.x) || !(max.y > min.y))
        return out;
    const AxisCuts x =
        cutAxis(min.x, max.x, border.x, border.z, uvMin.x, uvMax.x, uvBorder.x, uvBorder.z);
    const AxisCuts y =
        cutAxis(min.y, max.y, border.y, border.w, uvMin.y, uvMax.y, uvBorder.y, uvBorder.w);
    for (int row = 0; row < 3; ++row) {
        if (!(y.at[row + 1] > y.at[row]))
            continue;
        for (int column = 0; column < 3; ++column) {
            if (!(x.at[column + 1] > x.at[column]))
                continue;
            SliceQuad& q = out.quads[out.count++];
            q.min = {x.at[column], y.at[row]};
            q.max = {x.at[column + 1], y.at[row + 1]};
            q.uvMin = {x.uv[column], y.uv[row]};
            q.uvMax = {x.uv[column + 1], y.uv[row + 1]};
        }
    }
    return out;
}

NineSliceQuads spriteNineSlice(const Sprite& sprite, glm::vec2 min, glm::vec2 max,
                               float unitsPerTexel) {
    const glm::vec4 uv = sprite.uvRect();
    const glm::vec2 uvMin{uv.x, uv.y};
    const glm::vec2 uvMax{uv.z, uv.w};
    const glm::vec2 texels = sprite.size();
    glm::vec4 border{0.0f};
    glm::vec4 uvBorder{0.0f};
    if (sprite.texture && texels.x > 0.0f && texels.y > 0.0f) {
        // A sprite 32 texels wide over u 0.25 to 0.5 has 0.0078125 u per texel, so a border of 8
        // texels takes 0.0625 of u.
        const glm::vec2 uvPerTexel = (uvMax - uvMin) / texels;
        border = glm::max(sprite.border, glm::vec4(0.0f)) * unitsPerTexel;
        uvBorder = glm::max(sprite.border, glm::vec4(0.0f)) *
                   glm::vec4(uvPerTexel.x, uvPerTexel.y, uvPerTexel.x, uvPerTexel.y);
    }
    return nineSlice(min, max, border, uvMin, uvMax, uvBorder);
}

}  // namespace engine::render
