/*
 * Maps the alternatives of the Nrbf::Value variant to JSON and back. Going out, std::visit finds
 * the held type and toJson picks a branch for it at compile time. Coming in, JSON alone cannot
 * tell a float from a double or one integer width from another, so the type is taken from an
 * existing value and fromJson converts to that. Arrays recurse into the same templates for each
 * element.
 */
#include "tools/brumel-save/MemberValueJson.h"

#include <cmath>
#include <concepts>
#include <limits>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "framework/persistence/nrbf/NrbfError.h"
#include "tools/brumel-save/JsonInput.h"

namespace BrumelTools::Save {

namespace {

namespace Nrbf = BrumelGameEngine::Persistence::Nrbf;

// Gives the element type of an optional vector. Other types yield void, so one that reaches the
// array branches by mistake fails to compile.
template <class T>
struct ArrayElement {
    using type = void;
};
template <class E>
struct ArrayElement<std::optional<std::vector<E>>> {
    using type = E;
};

template <class T>
Json toJson(const T& held, std::string_view memberName) {
    if constexpr (std::is_same_v<T, Nrbf::NullableString>) {
        return held ? Json(*held) : Json(nullptr);
    } else if constexpr (std::floating_point<T>) {
        // Checked here because the JSON library would otherwise print NaN and infinity as null,
        // which could not be told from a real null.
        if (!std::isfinite(held)) {
            throw Nrbf::NrbfError("member '" + std::string(memberName) + "' holds " +
                                  std::to_string(held) + ", which JSON has no number for");
        }
        // Widening a float to double is exact, so narrowing it again on the way back restores the
        // same float. The cost is more digits: 0.1f shows as 0.10000000149011612.
        return Json(static_cast<double>(held));
    } else if constexpr (Nrbf::Primitive<T>) {
        return Json(held);
    } else {
        using Element = typename ArrayElement<T>::type;
        if (!held) {
            return Json(nullptr);
        }
        Json array = Json::array();
        // Copying into a named Element matters for vector<bool>, whose iterator yields a proxy
        // object; the copy turns it into a real bool, for which toJson has a branch.
        for (const Element element : *held) {
            array.push_back(toJson(element, memberName));
        }
        return array;
    }
}

template <class T>
T fromJson(const Json& json, const std::string& what) {
    // bool must come first, as it also satisfies std::integral, and integerFrom excludes it.
    if constexpr (std::is_same_v<T, bool>) {
        return booleanFrom(json, what);
    } else if constexpr (std::integral<T>) {
        return integerFrom<T>(json, what);
    } else if constexpr (std::floating_point<T>) {
        const double number = numberFrom(json, what);
        // Converting a double beyond the float range is undefined, so it is refused first.
        if (std::abs(number) > static_cast<double>(std::numeric_limits<T>::max())) {
            throw JsonInputError(what + " is " + describeJson(json) +
                                 ", beyond the range of its type");
        }
        return static_cast<T>(number);
    } else if constexpr (std::is_same_v<T, Nrbf::NullableString>) {
        if (json.is_null()) {
            return std::nullopt;
        }
        if (!json.is_string()) {
            throw JsonInputError(what + " must be a string or null, not " + describeJson(json));
        }
        return json.get<std::string>();
    } else {
        using Element = typename ArrayElement<T>::type;
        if (json.is_null()) {
            return std::nullopt;
        }
        if (!json.is_array()) {
            throw JsonInputError(what + " must be an array or null, not " + describeJson(json));
        }
        std::vector<Element> elements;
        elements.reserve(json.size());
        for (std::size_t i = 0; i < json.size(); ++i) {
            // The description grows with the nesting, so a bad entry is reported as "element 2 of
            // member 'x'". Null is refused for number and bool elements, while string elements may
            // be null.
            elements.push_back(
                fromJson<Element>(json[i], "element " + std::to_string(i) + " of " + what));
        }
        return elements;
    }
}

}  // namespace

Json memberValueToJson(const Nrbf::Value& value, std::string_view memberName) {
    return std::visit([&](const auto& held) { return toJson(held, memberName); }, value);
}

Nrbf::Value memberValueFromJson(const Json& json, const Nrbf::Value& like,
                                std::string_view memberName) {
    const std::string what = "member '" + std::string(memberName) + "'";
    // Only the type held by `like` is used; its content is ignored.
    return std::visit(
        [&](const auto& held) {
            using T = std::decay_t<decltype(held)>;
            // Naming the alternative keeps the variant from choosing one by conversion, so the
            // result holds the same type as `like`.
            return Nrbf::Value(std::in_place_type<T>, fromJson<T>(json, what));
        },
        like);
}

}  // namespace BrumelTools::Save
