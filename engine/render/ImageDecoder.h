#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <stdexcept>

namespace engine {

class Texture;

// An image file's bytes that cannot become a texture. The message says what is wrong with
// them; callers put the file's name in front.
class ImageDecodeError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Larger images would not fit a phone's texture units anyway; the bound keeps a corrupt
// header from asking for gigabytes.
inline constexpr int kMaxImageSide = 8192;

// An RGBA8 texture from the bytes of a PNG (or any format the image reader knows), with
// `repeat` as its wrap setting. Throws ImageDecodeError.
std::shared_ptr<Texture> decodeImage(std::span<const std::uint8_t> bytes, bool repeat);

}  // namespace engine
