/*
 * Declares the sampling fields and reads single texels as colours with channels from 0 to 1.
 */
#include "engine/render/Texture.h"

#include <algorithm>

#include "engine/core/TypeInfo.h"

namespace engine {

void Texture::describe(TypeInfo<Texture>& t) {
    t.field("repeat", &Texture::repeat).field("smooth", &Texture::smooth);
}

Color Texture::pixel(int x, int y) const {
    // Must precede the clamps, whose upper bound would be -1 for an empty image, and keeps the
    // read within the buffer.
    if (width <= 0 || height <= 0 ||
        pixels.size() < static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4)
        return Color::clear();
    x = std::clamp(x, 0, width - 1);
    y = std::clamp(y, 0, height - 1);
    // In an image 4 wide, texel (1, 2) starts at byte (2 * 4 + 1) * 4 = 36.
    const std::uint8_t* p = &pixels[(static_cast<std::size_t>(y) * width + x) * 4];
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

}  // namespace engine
