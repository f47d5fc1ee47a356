#include "framework/notifications/LossyUtf8.h"

#include <cstddef>

namespace BrumelGameEngine::MobileNotifications {

namespace {

constexpr const char* kReplacement = "\xEF\xBF\xBD";

struct SequenceRule {
    std::size_t length;      // bytes in the sequence, lead included
    std::uint8_t secondMin;  // the second byte's range narrows to rule out overlong forms,
    std::uint8_t secondMax;  // surrogates and code points above U+10FFFF
};

// Length 0 for bytes that cannot start a sequence.
SequenceRule ruleFor(std::uint8_t lead) {
    if (lead >= 0xC2 && lead <= 0xDF)
        return {2, 0x80, 0xBF};
    if (lead == 0xE0)
        return {3, 0xA0, 0xBF};
    if (lead == 0xED)
        return {3, 0x80, 0x9F};
    if (lead >= 0xE1 && lead <= 0xEF)
        return {3, 0x80, 0xBF};
    if (lead == 0xF0)
        return {4, 0x90, 0xBF};
    if (lead == 0xF4)
        return {4, 0x80, 0x8F};
    if (lead >= 0xF1 && lead <= 0xF3)
        return {4, 0x80, 0xBF};
    return {0, 0, 0};
}

}  // namespace

std::string DecodeUtf8Lossy(std::span<const std::uint8_t> bytes) {
    std::string text;
    text.reserve(bytes.size());
    std::size_t i = 0;
    while (i < bytes.size()) {
        const std::uint8_t lead = bytes[i];
        if (lead < 0x80) {
            text.push_back(static_cast<char>(lead));
            ++i;
            continue;
        }
        const SequenceRule rule = ruleFor(lead);
        std::size_t valid = 1;  // bytes of the sequence that are well-formed so far
        if (rule.length != 0) {
            while (valid < rule.length && i + valid < bytes.size()) {
                const std::uint8_t b = bytes[i + valid];
                const std::uint8_t low = valid == 1 ? rule.secondMin : 0x80;
                const std::uint8_t high = valid == 1 ? rule.secondMax : 0xBF;
                if (b < low || b > high) {
                    break;
                }
                ++valid;
            }
        }
        if (rule.length != 0 && valid == rule.length) {
            text.append(reinterpret_cast<const char*>(bytes.data() + i), valid);
        } else {
            text += kReplacement;
        }
        i += valid;
    }
    return text;
}

}  // namespace BrumelGameEngine::MobileNotifications
