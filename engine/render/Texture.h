#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/core/Color.h"
#include "engine/core/TypeMacros.h"

namespace engine {

template <typename T>
class TypeInfo;

// An RGBA8 image, rows from the top (pixel (0, 0) is the top-left corner). The drawing back
// end uploads it on first use; headless runs never do, so the pixels are always there for code
// and tests. Meshes and sprites address it with texture coordinates whose v grows upwards (see
// Mesh.h), so row r of the pixels is sampled at v = 1 - (r + 0.5) / height.
//
// "texture:NAME" loads textures/NAME.png, else sprites/NAME.png. An optional
// textures/NAME.texture.json sets the sampling fields below. "texture:White" is a built-in
// 4 x 4 white image.
class Texture : public Asset {
    ENGINE_ROOT_TYPE("engine::Texture")
public:
    static constexpr const char* kAssetKind = "texture";
    static constexpr const char* kWhite = "White";

    static void describe(TypeInfo<Texture>& t);

    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;  // width * height * 4 bytes
    // Wrap mode: repeat (tiling and scrolling textures) or clamp to the edge. Images from
    // textures/ repeat unless their settings file says otherwise; sprites' images clamp.
    bool repeat = false;
    bool smooth = true;  // bilinear filtering; false picks the nearest texel (pixel art)

    // The colour of texel (x, y), x from the left, y from the top. Out-of-range reads clamp.
    Color pixel(int x, int y) const;

    // The back end's handle; 0 until uploaded. Bump `revision` after changing the pixels.
    std::uint32_t gpuHandle = 0;
    std::uint32_t revision = 0;
};

}  // namespace engine
