#include "framework/persistence/nrbf/Utf8.h"

#include <cstdint>
#include <cstring>

namespace BrumelGameEngine::Persistence::Nrbf {

namespace {

// One step over the sequence that starts at `at`: its length when it is well formed, or else
// the length of its ill-formed start (at least 1), which is also the offset of the first
// offending byte unless the lead byte itself is the fault.
struct Step {
    bool valid;
    bool badLead;
    std::size_t length;
};

Step step(std::string_view text, std::size_t at) {
    const auto lead = static_cast<std::uint8_t>(text[at]);
    std::size_t length = 0;
    // Bounds of the first continuation byte exclude overlong forms, surrogates and values
    // above U+10FFFF.
    std::uint8_t low = 0x80;
    std::uint8_t high = 0xBF;
    if (lead < 0x80) {
        return {true, false, 1};
    } else if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0)
            low = 0xA0;
        if (lead == 0xED)
            high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0)
            low = 0x90;
        if (lead == 0xF4)
            high = 0x8F;
    } else {
        return {false, true, 1};
    }
    for (std::size_t k = 1; k < length; ++k) {
        if (at + k >= text.size()) {
            return {false, false, k};
        }
        const auto next = static_cast<std::uint8_t>(text[at + k]);
        const std::uint8_t min = k == 1 ? low : 0x80;
        const std::uint8_t max = k == 1 ? high : 0xBF;
        if (next < min || next > max) {
            return {false, false, k};
        }
    }
    return {true, false, length};
}

}  // namespace

std::optional<std::size_t> findInvalidUtf8(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        // Save files are mostly ASCII: skip it eight bytes at a time.
        if (i + 8 <= text.size()) {
            std::uint64_t word;
            std::memcpy(&word, text.data() + i, sizeof word);
            if ((word & 0x8080808080808080u) == 0) {
                i += 8;
                continue;
            }
        }
        if (static_cast<std::uint8_t>(text[i]) < 0x80) {
            ++i;
            continue;
        }
        const Step next = step(text, i);
        if (!next.valid) {
            return next.badLead ? i : i + next.length;
        }
        i += next.length;
    }
    return std::nullopt;
}

std::string replaceInvalidUtf8(std::string_view text) {
    constexpr std::string_view kReplacement = "\xEF\xBF\xBD";
    std::string result;
    result.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const Step next = step(text, i);
        if (next.valid) {
            result.append(text.substr(i, next.length));
        } else {
            result.append(kReplacement);
        }
        i += next.length;
    }
    return result;
}

}  // namespace BrumelGameEngine::Persistence::Nrbf
