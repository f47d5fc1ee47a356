#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace BrumelGameEngine::Persistence::Nrbf {

// Index of the first byte that does not continue well-formed UTF-8 (overlong forms,
// surrogates and code points past U+10FFFF are refused); empty when all of `text` is valid.
std::optional<std::size_t> findInvalidUtf8(std::string_view text);

// `text` with each maximal ill-formed subsequence replaced by U+FFFD, so that bytes from a
// fixed-layout file become a string the stream writer and reader accept. Zero bytes are
// kept: they are characters, not terminators.
std::string replaceInvalidUtf8(std::string_view text);

}  // namespace BrumelGameEngine::Persistence::Nrbf
