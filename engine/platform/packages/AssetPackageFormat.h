#pragma once

#include <cstddef>
#include <cstdint>

namespace engine::platform {

// The asset package container, all integers little-endian:
//
//   "BRPK"                       4 bytes, the magic
//   format version               u16 (kPackageFormatVersion)
//   reserved                     u16, 0
//   entry count                  u32
//   entries, each:
//     path length                u16, 1..kMaxPackagePathLength
//     path                       UTF-8, relative, '/'-separated ("templates/Coin.template.json")
//     offset                     u64, from the start of the file, inside the data region
//     size                       u32
//     CRC-32 of the content      u32 (the zlib/PNG polynomial)
//   data region                  the contents, in entry order
//
// Paths mirror the packaged data folder, so a package holds the same files a folder would.
inline constexpr char kPackageMagic[4] = {'B', 'R', 'P', 'K'};
inline constexpr std::uint16_t kPackageFormatVersion = 1;
inline constexpr std::size_t kPackageHeaderSize = 12;
inline constexpr std::size_t kMaxPackagePathLength = 512;
// The fixed part of an entry: path length, offset, size and CRC.
inline constexpr std::size_t kPackageEntryFixedSize = 2 + 8 + 4 + 4;
inline constexpr std::uint32_t kMaxPackageEntries = 1u << 20;

}  // namespace engine::platform
