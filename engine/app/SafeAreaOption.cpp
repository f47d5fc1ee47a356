/*
 * Parses four comma-separated whole numbers into screen insets, stopping at the first bad field
 * and naming it in the error.
 */
#include "engine/app/SafeAreaOption.h"

#include <array>
#include <charconv>

namespace engine {

std::optional<Screen::Insets> parseSafeAreaInsets(std::string_view text, std::string& error) {
    static constexpr std::array<const char*, 4> kNames{"left", "bottom", "right", "top"};
    std::array<int, 4> values{};
    std::size_t at = 0;
    for (std::size_t i = 0; i < values.size(); ++i) {
        // The last field takes all the remaining text, so a surplus number is caught: in
        // "0,34,0,44,5" it is "44,5", which fails the check below.
        const std::size_t comma = i + 1 < values.size() ? text.find(',', at) : text.size();
        if (comma == std::string_view::npos) {
            error = "expected 4 numbers LEFT,BOTTOM,RIGHT,TOP, got \"" + std::string(text) + "\"";
            return std::nullopt;
        }
        const std::string_view part = text.substr(at, comma - at);
        const char* end = part.data() + part.size();
        const auto [stop, code] = std::from_chars(part.data(), end, values[i]);
        // from_chars stops at the first character it cannot use, so "12px" leaves stop short of
        // end. A number too large for int sets the code.
        if (code != std::errc() || stop != end || part.empty() || values[i] < 0) {
            error = std::string("the ") + kNames[i] + " inset \"" + std::string(part) +
                    "\" is not a whole number of pixels, 0 or more";
            return std::nullopt;
        }
        at = comma + 1;
    }
    return Screen::Insets{values[0], values[1], values[2], values[3]};
}

}  // namespace engine
