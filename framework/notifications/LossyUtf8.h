#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace BrumelGameEngine::MobileNotifications {

// The bytes as UTF-8 text, each ill-formed part (the longest start of a sequence that cannot
// go on, or a stray byte) replaced by U+FFFD, the way a text reader decodes a file it did not
// write.
std::string DecodeUtf8Lossy(std::span<const std::uint8_t> bytes);

}  // namespace BrumelGameEngine::MobileNotifications
