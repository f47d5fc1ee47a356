#pragma once

#include <cstdint>
#include <span>

namespace engine::platform {

// CRC-32 with the reflected polynomial 0xEDB88320 (as zlib and PNG use), to tell a damaged
// download from a good one.
std::uint32_t crc32(std::span<const std::uint8_t> bytes);

}  // namespace engine::platform
