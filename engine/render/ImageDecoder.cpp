/*
 * Turns an encoded image held in memory into a Texture through stb_image. The header is read first
 * so that the size limits apply before any pixels are decoded, and a rejected image leaves as an
 * ImageDecodeError.
 */
#include "engine/render/ImageDecoder.h"

#include <stb_image.h>

#include <climits>
#include <string>

#include "engine/render/Texture.h"

namespace engine {

std::shared_ptr<Texture> decodeImage(std::span<const std::uint8_t> bytes, bool repeat) {
    // stb_image takes the length as an int, so a larger size must be refused before the narrowing
    // cast.
    if (bytes.size() > static_cast<std::size_t>(INT_MAX))
        throw ImageDecodeError("is too large");
    const int size = static_cast<int>(bytes.size());
    int width = 0, height = 0, channels = 0;
    if (!stbi_info_from_memory(bytes.data(), size, &width, &height, &channels))
        throw ImageDecodeError(std::string("cannot be read: ") + stbi_failure_reason());
    if (width <= 0 || height <= 0 || width > kMaxImageSide || height > kMaxImageSide) {
        throw ImageDecodeError("is " + std::to_string(width) + " x " + std::to_string(height) +
                               " pixels; at most " + std::to_string(kMaxImageSide) + " on a side");
    }
    // The final 4 asks for RGBA whatever the file holds; `channels` still gets the file's own
    // count.
    stbi_uc* pixels = stbi_load_from_memory(bytes.data(), size, &width, &height, &channels, 4);
    if (!pixels)
        throw ImageDecodeError(std::string("cannot be decoded: ") + stbi_failure_reason());
    auto texture = std::make_shared<Texture>();
    texture->width = width;
    texture->height = height;
    texture->pixels.assign(pixels, pixels + static_cast<std::size_t>(width) * height * 4);
    stbi_image_free(pixels);
    texture->repeat = repeat;
    return texture;
}

}  // namespace engine
