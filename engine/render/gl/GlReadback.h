#pragma once

#include <cstdint>
#include <vector>

#include <glm/vec2.hpp>

namespace engine::render::gl {

// Reads the default frame buffer's picture as drawn so far (the back buffer, before the
// swap) into `rgba`: `size` pixels, RGBA8, rows from the bottom. Alpha is set to 255: the
// screen is opaque, whatever alpha the frame left behind.
void readFramebuffer(glm::ivec2 size, std::vector<std::uint8_t>& rgba);

}  // namespace engine::render::gl
