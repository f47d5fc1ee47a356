#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace BrumelGameEngine::Persistence::Nrbf::Testing {

// The folder of reference save files written by another implementation of the format, each
// a .bin with a .json beside it giving its values; empty when the build has none.
inline std::optional<std::filesystem::path> reference_dir() {
#ifndef BRUMEL_SHARED_DIR
    return std::nullopt;
#else
    const std::filesystem::path dir = std::filesystem::path(BRUMEL_SHARED_DIR) / "nrbf";
    if (!std::filesystem::is_directory(dir)) {
        return std::nullopt;
    }
    return dir;
#endif
}

inline std::vector<std::uint8_t> read_bytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline std::string read_text(const std::filesystem::path& path) {
    std::ifstream in(path);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace BrumelGameEngine::Persistence::Nrbf::Testing
