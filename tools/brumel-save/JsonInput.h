#pragma once

#include <concepts>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <string>
#include <string_view>
#include <utility>

#include "tools/brumel-save/Json.h"
#include "tools/brumel-save/ToolErrors.h"

// Reading the JSON given to `write`. Every function throws JsonInputError whose message names
// `what` (a member, a key, "notification 2's id") and the value that was there.
namespace BrumelTools::Save {

// Throws JsonInputError with the parser's position when the text is not JSON.
Json parseJsonInput(std::string_view text);

// "the string \"abc\"", "the number 3.5", "null", "an array": for error messages.
std::string describeJson(const Json& value);

void requireObject(const Json& value, std::string_view what);
// Fails naming every key of `object` that is not in `known`.
void rejectUnknownKeys(const Json& object, std::initializer_list<std::string_view> known,
                       std::string_view what);

bool booleanFrom(const Json& value, std::string_view what);
std::string stringFrom(const Json& value, std::string_view what);
double numberFrom(const Json& value, std::string_view what);

template <std::integral T>
requires(!std::same_as<T, bool>) T integerFrom(const Json& value, std::string_view what) {
    // A JSON integer is held as unsigned when it is non-negative, signed otherwise.
    const bool fits = value.is_number_unsigned() ? std::in_range<T>(value.get<std::uint64_t>())
                                                 : value.is_number_integer() &&
                                                       std::in_range<T>(value.get<std::int64_t>());
    if (!fits) {
        throw JsonInputError(std::string(what) + " must be an integer from " +
                             std::to_string(std::numeric_limits<T>::min()) + " to " +
                             std::to_string(std::numeric_limits<T>::max()) + ", not " +
                             describeJson(value));
    }
    return value.is_number_unsigned() ? static_cast<T>(value.get<std::uint64_t>())
                                      : static_cast<T>(value.get<std::int64_t>());
}

}  // namespace BrumelTools::Save
