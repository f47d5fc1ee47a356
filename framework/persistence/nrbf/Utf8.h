#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace BrumelGameEngine::Persistence::Nrbf {

// Index of the first byte that does not continue well-formed UTF-8 (overlong forms,
// surrogates and code points past U+10FFFF are refused); empty when all of `text` is valid.
std::optional<std::size_t> find_invalid_utf8(std::string_view text);

}  // namespace BrumelGameEngine::Persistence::Nrbf
