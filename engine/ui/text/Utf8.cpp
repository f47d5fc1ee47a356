/*
 * Decodes UTF-8 one code point per call. The lead byte fixes the sequence length, the bits it
 * contributes and the smallest value that length may carry; continuation bytes then add six bits
 * each. `at` stays put until the outcome is known, so a rejected sequence costs exactly one byte.
 */
#include "engine/ui/text/Utf8.h"

namespace engine::ui::text {

// `at` must be below text.size(): the lead byte is read before any bounds check.
char32_t nextCodePoint(std::string_view text, std::size_t& at) {
    constexpr char32_t kReplacement = 0xFFFD;
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    int length = 0;
    char32_t value = 0;
    char32_t minimum = 0;
    if (lead < 0x80) {
        ++at;
        return lead;
    } else if ((lead & 0xE0) == 0xC0) {
        length = 2;
        value = lead & 0x1F;
        minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        value = lead & 0x0F;
        minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        value = lead & 0x07;
        minimum = 0x10000;
    } else {
        ++at;
        return kReplacement;
    }
    if (at + static_cast<std::size_t>(length) > text.size()) {
        ++at;
        return kReplacement;
    }
    for (int i = 1; i < length; ++i) {
        const unsigned char next = byte(at + static_cast<std::size_t>(i));
        if ((next & 0xC0) != 0x80) {
            ++at;
            return kReplacement;
        }
        // The bytes E2 82 AC build up 0x2, then 0x82, then 0x20AC.
        value = (value << 6) | (next & 0x3F);
    }
    // C0 80 decodes to 0, below the two-byte minimum of 0x80, so it is refused as overlong.
    if (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
        ++at;
        return kReplacement;
    }
    at += static_cast<std::size_t>(length);
    return value;
}

}  // namespace engine::ui::text
