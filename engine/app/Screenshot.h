#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

namespace engine {

// An RGBA8 picture as the frame buffer gives it: rows from the bottom.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;  // width * height * 4 bytes

    // Pixel (x, y) counted from the bottom-left, as screen pixels are.
    std::span<const std::uint8_t, 4> at(int x, int y) const {
        return std::span<const std::uint8_t, 4>(
            pixels.data() + (std::size_t(y) * std::size_t(width) + std::size_t(x)) * 4, 4);
    }
};

// Writes the picture as a PNG (top row first, as image viewers expect), replacing the file
// atomically. Throws files::FileError naming the file when it cannot be written, and
// std::invalid_argument for a picture whose size does not match its pixels.
void writePng(const std::filesystem::path& file, const Picture& picture);

// "screenshot-2024-05-01_14-03-59.png" in `folder` (local time), or with "-2", "-3", ...
// before the extension when pictures come faster than one a second.
std::filesystem::path timestampedScreenshotPath(const std::filesystem::path& folder,
                                                std::chrono::system_clock::time_point when);

}  // namespace engine
