#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

#include "framework/persistence/nrbf/FormatEnums.h"

namespace BrumelGameEngine::Persistence::Nrbf {

// The C++ type that holds each primitive type this codec reads and writes. Char, Decimal,
// TimeSpan and DateTime have no mapping: no record of the game uses them, and a stream that
// declares them is refused.
template <class T>
struct PrimitiveTraits;
template <>
struct PrimitiveTraits<bool> {
    static constexpr PrimitiveType type = PrimitiveType::Boolean;
};
template <>
struct PrimitiveTraits<std::uint8_t> {
    static constexpr PrimitiveType type = PrimitiveType::Byte;
};
template <>
struct PrimitiveTraits<std::int8_t> {
    static constexpr PrimitiveType type = PrimitiveType::SByte;
};
template <>
struct PrimitiveTraits<std::int16_t> {
    static constexpr PrimitiveType type = PrimitiveType::Int16;
};
template <>
struct PrimitiveTraits<std::uint16_t> {
    static constexpr PrimitiveType type = PrimitiveType::UInt16;
};
template <>
struct PrimitiveTraits<std::int32_t> {
    static constexpr PrimitiveType type = PrimitiveType::Int32;
};
template <>
struct PrimitiveTraits<std::uint32_t> {
    static constexpr PrimitiveType type = PrimitiveType::UInt32;
};
template <>
struct PrimitiveTraits<std::int64_t> {
    static constexpr PrimitiveType type = PrimitiveType::Int64;
};
template <>
struct PrimitiveTraits<std::uint64_t> {
    static constexpr PrimitiveType type = PrimitiveType::UInt64;
};
template <>
struct PrimitiveTraits<float> {
    static constexpr PrimitiveType type = PrimitiveType::Single;
};
template <>
struct PrimitiveTraits<double> {
    static constexpr PrimitiveType type = PrimitiveType::Double;
};

template <class T>
concept Primitive = requires {
    PrimitiveTraits<T>::type;
};

// Calls `f(std::type_identity<T>{})` with the C++ type of `type`; false when the type has no
// mapping (see PrimitiveTraits), in which case `f` is not called.
template <class F>
bool dispatchPrimitive(PrimitiveType type, F&& f) {
    switch (type) {
        case PrimitiveType::Boolean:
            f(std::type_identity<bool>{});
            return true;
        case PrimitiveType::Byte:
            f(std::type_identity<std::uint8_t>{});
            return true;
        case PrimitiveType::SByte:
            f(std::type_identity<std::int8_t>{});
            return true;
        case PrimitiveType::Int16:
            f(std::type_identity<std::int16_t>{});
            return true;
        case PrimitiveType::UInt16:
            f(std::type_identity<std::uint16_t>{});
            return true;
        case PrimitiveType::Int32:
            f(std::type_identity<std::int32_t>{});
            return true;
        case PrimitiveType::UInt32:
            f(std::type_identity<std::uint32_t>{});
            return true;
        case PrimitiveType::Int64:
            f(std::type_identity<std::int64_t>{});
            return true;
        case PrimitiveType::UInt64:
            f(std::type_identity<std::uint64_t>{});
            return true;
        case PrimitiveType::Single:
            f(std::type_identity<float>{});
            return true;
        case PrimitiveType::Double:
            f(std::type_identity<double>{});
            return true;
        default:
            return false;
    }
}

inline bool isSupportedPrimitive(PrimitiveType type) {
    return dispatchPrimitive(type, [](auto) {});
}

// A string member; empty optional is the null object.
using NullableString = std::optional<std::string>;
// A primitive array member; empty optional is the null object.
template <Primitive T>
using NullableArray = std::optional<std::vector<T>>;

namespace detail {
template <class... P>
struct ValueOver {
    using type = std::variant<P..., NullableString, NullableArray<P>...>;
};
}  // namespace detail

// The value of one member. The alternative held fixes the member's type in the stream.
using Value =
    detail::ValueOver<bool, std::uint8_t, std::int8_t, std::int16_t, std::uint16_t, std::int32_t,
                      std::uint32_t, std::int64_t, std::uint64_t, float, double>::type;

// A member's declared type as a class record states it: the binary type and, for a primitive
// or a primitive array, the primitive type.
struct MemberType {
    BinaryType binary = BinaryType::Primitive;
    PrimitiveType primitive = PrimitiveType::None;

    static constexpr MemberType primitiveOf(PrimitiveType type) {
        return {BinaryType::Primitive, type};
    }
    static constexpr MemberType string() { return {BinaryType::String, PrimitiveType::None}; }
    static constexpr MemberType primitiveArrayOf(PrimitiveType element) {
        return {BinaryType::PrimitiveArray, element};
    }

    friend bool operator==(MemberType, MemberType) = default;
};

// The member type that a Value alternative stands for.
template <class T>
constexpr MemberType memberTypeOf() {
    if constexpr (Primitive<T>) {
        return MemberType::primitiveOf(PrimitiveTraits<T>::type);
    } else if constexpr (std::is_same_v<T, NullableString>) {
        return MemberType::string();
    } else {
        static_assert(Primitive<typename T::value_type::value_type>,
                      "a member is a primitive, a nullable string or a nullable primitive array");
        return MemberType::primitiveArrayOf(
            PrimitiveTraits<typename T::value_type::value_type>::type);
    }
}

MemberType typeOf(const Value& value);

// "Int32", "String", "Boolean[]": for error messages.
std::string describe(MemberType type);

}  // namespace BrumelGameEngine::Persistence::Nrbf
