/*
 * Encodes a bottom-up RGBA picture as a PNG in memory and writes it to disk, and picks a free,
 * time-stamped name for a screenshot.
 */
#include "engine/app/Screenshot.h"

#include <ctime>
#include <stdexcept>
#include <string>

#include <stb_image_write.h>

#include "engine/core/Files.h"

namespace engine {

namespace {

// Appends, as the encoder may hand over its output in several pieces. The context is the vector
// passed to stbi_write_png_to_func.
void appendBytes(void* context, void* data, int size) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(context);
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    out->insert(out->end(), bytes, bytes + size);
}

}  // namespace

void writePng(const std::filesystem::path& file, const Picture& picture) {
    // The encoder reads by width and height alone, so a short buffer would be read past its end. A
    // 2 x 2 picture needs 16 bytes.
    if (picture.width <= 0 || picture.height <= 0 ||
        picture.pixels.size() != std::size_t(picture.width) * std::size_t(picture.height) * 4)
        throw std::invalid_argument("Picture for " + file.string() + " is " +
                                    std::to_string(picture.width) + " x " +
                                    std::to_string(picture.height) + " but holds " +
                                    std::to_string(picture.pixels.size()) + " bytes");
    // For a 4 x 3 picture the stride is 16 and the last row starts at byte 32. The encoder then
    // steps back to 16 and 0.
    const int stride = picture.width * 4;
    // A negative stride from the last row writes the bottom-up rows top-down.
    const std::uint8_t* lastRow = picture.pixels.data() + std::size_t(picture.height - 1) * stride;
    // Encoding finishes in memory first, so a failure leaves an existing file untouched.
    std::vector<std::uint8_t> png;
    if (stbi_write_png_to_func(appendBytes, &png, picture.width, picture.height, 4, lastRow,
                               -stride) == 0)
        throw files::FileError("Cannot encode the PNG for " + file.string(), 0);
    files::writeAtomically(file, png);
}

std::filesystem::path timestampedScreenshotPath(const std::filesystem::path& folder,
                                                std::chrono::system_clock::time_point when) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(when);
    std::tm local{};
    localtime_r(&seconds, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d_%H-%M-%S", &local);
    const std::string base = std::string("screenshot-") + stamp;
    std::filesystem::path path = folder / (base + ".png");
    for (int n = 2; files::exists(path); ++n)
        path = folder / (base + "-" + std::to_string(n) + ".png");
    return path;
}

}  // namespace engine
