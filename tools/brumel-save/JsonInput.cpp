/*
 * Checks parsed JSON values against the kind a caller expects and hands back the plain C++ value.
 * Each check takes a `what` that the caller has built to name the place in the input, and on a
 * mismatch joins it with describeJson's wording of the value found. Nothing is converted between
 * kinds: the string "1" is not taken for a number, nor 1 for true.
 */
#include "tools/brumel-save/JsonInput.h"

#include <algorithm>

namespace BrumelTools::Save {

namespace {

// Long strings are cut so that an error stays one readable line.
constexpr std::size_t kShownStringChars = 40;

std::string inQuotes(std::string_view text) {
    return "'" + std::string(text) + "'";
}

}  // namespace

Json parseJsonInput(std::string_view text) {
    try {
        return Json::parse(text);
    } catch (const Json::exception& error) {  // a syntax error or a number out of range
        throw JsonInputError(std::string("the input is not JSON: ") + error.what());
    }
}

// Containers are named by kind only, so a mistaken object or array cannot flood the message with
// its content.
std::string describeJson(const Json& value) {
    switch (value.type()) {
        case Json::value_t::null:
            return "null";
        case Json::value_t::boolean:
            return value.get<bool>() ? "true" : "false";
        case Json::value_t::string: {
            const auto& text = value.get_ref<const std::string&>();
            // The size counts UTF-8 bytes, not characters, so text outside ASCII reaches the limit
            // sooner. 40 bytes are still quoted; 41 give "a string of 41 bytes".
            if (text.size() <= kShownStringChars) {
                // Dumping adds the quotes and escapes line breaks, which keeps the message on one
                // line; the replace handler keeps invalid UTF-8 from throwing in the middle of
                // reporting another error.
                return "the string " + value.dump(-1, ' ', false, Json::error_handler_t::replace);
            }
            return "a string of " + std::to_string(text.size()) + " bytes";
        }
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned:
        case Json::value_t::number_float:
            return "the number " + value.dump();
        case Json::value_t::array:
            return "an array";
        case Json::value_t::object:
            return "an object";
        default:
            return "a binary value";
    }
}

void requireObject(const Json& value, std::string_view what) {
    if (!value.is_object()) {
        throw JsonInputError(std::string(what) + " must be a JSON object, not " +
                             describeJson(value));
    }
}

void rejectUnknownKeys(const Json& object, std::initializer_list<std::string_view> known,
                       std::string_view what) {
    std::string unknown;
    int count = 0;
    // Collects all strangers before throwing, so that a user with several misspelt keys sees them
    // together. Keys are compared exactly, including case.
    for (const auto& [key, value] : object.items()) {
        if (std::find(known.begin(), known.end(), key) == known.end()) {
            unknown += (unknown.empty() ? "" : ", ") + inQuotes(key);
            ++count;
        }
    }
    if (count == 0) {
        return;
    }
    std::string expected;
    for (const std::string_view key : known) {
        expected += (expected.empty() ? "" : ", ") + inQuotes(key);
    }
    throw JsonInputError(std::string(what) +
                         (count == 1 ? " has an unknown key " : " has unknown keys ") + unknown +
                         " (known: " + expected + ")");
}

bool booleanFrom(const Json& value, std::string_view what) {
    if (!value.is_boolean()) {
        throw JsonInputError(std::string(what) + " must be true or false, not " +
                             describeJson(value));
    }
    return value.get<bool>();
}

std::string stringFrom(const Json& value, std::string_view what) {
    if (!value.is_string()) {
        throw JsonInputError(std::string(what) + " must be a string, not " + describeJson(value));
    }
    return value.get<std::string>();
}

// Integers are accepted as well as fractions. One beyond 2^53 may be rounded to the nearest
// double, so whole numbers that must stay exact go through integerFrom.
double numberFrom(const Json& value, std::string_view what) {
    if (!value.is_number()) {
        throw JsonInputError(std::string(what) + " must be a number, not " + describeJson(value));
    }
    return value.get<double>();
}

}  // namespace BrumelTools::Save
