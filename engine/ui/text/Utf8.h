#pragma once

#include <cstddef>
#include <string_view>

namespace engine::ui::text {

// Reads one code point of UTF-8 at `at` and moves `at` past it. Broken sequences (stray
// continuation bytes, truncated or overlong forms, surrogates, values past U+10FFFF) read as
// U+FFFD one byte at a time, so any input decodes without stopping.
char32_t nextCodePoint(std::string_view text, std::size_t& at);

}  // namespace engine::ui::text
