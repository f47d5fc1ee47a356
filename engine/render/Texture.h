#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Asset.h"

namespace engine {

// An RGBA8 image, rows from the top. The drawing back end uploads it on first use;
// headless runs never do, so the pixels are always there for code and tests.
class Texture : public Asset {
public:
    static constexpr const char* kAssetKind = "texture";

    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;  // width * height * 4 bytes
    bool repeat = false;               // wrap mode: repeat (scrolling textures) or clamp
    bool smooth = true;                // bilinear filtering

    // The back end's handle; 0 until uploaded. Bump `revision` after changing the pixels.
    std::uint32_t gpuHandle = 0;
    std::uint32_t revision = 0;
};

}  // namespace engine
