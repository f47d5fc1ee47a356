#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "engine/core/Codecs.h"

namespace engine {

// Which world axes a body may not move along or turn about. Flags combine with | and &.
// Files write one name or a list of names: "FreezeAll", ["FreezeRotationX", "FreezePositionZ"];
// "None" or [] frees everything.
enum class BodyConstraints : std::uint32_t {
    None = 0,
    FreezePositionX = 1u << 0,
    FreezePositionY = 1u << 1,
    FreezePositionZ = 1u << 2,
    FreezeRotationX = 1u << 3,
    FreezeRotationY = 1u << 4,
    FreezeRotationZ = 1u << 5,
    FreezePosition = FreezePositionX | FreezePositionY | FreezePositionZ,
    FreezeRotation = FreezeRotationX | FreezeRotationY | FreezeRotationZ,
    FreezeAll = FreezePosition | FreezeRotation,
};

constexpr BodyConstraints operator|(BodyConstraints a, BodyConstraints b) {
    return static_cast<BodyConstraints>(static_cast<std::uint32_t>(a) |
                                        static_cast<std::uint32_t>(b));
}
constexpr BodyConstraints operator&(BodyConstraints a, BodyConstraints b) {
    return static_cast<BodyConstraints>(static_cast<std::uint32_t>(a) &
                                        static_cast<std::uint32_t>(b));
}
constexpr BodyConstraints operator~(BodyConstraints a) {
    return static_cast<BodyConstraints>(~static_cast<std::uint32_t>(a) &
                                        static_cast<std::uint32_t>(BodyConstraints::FreezeAll));
}
constexpr BodyConstraints& operator|=(BodyConstraints& a, BodyConstraints b) {
    return a = a | b;
}
// True when every flag of `flags` is set in `value`.
constexpr bool hasAll(BodyConstraints value, BodyConstraints flags) {
    return (value & flags) == flags;
}

template <typename E>
struct EnumTraits;
template <>
struct EnumTraits<BodyConstraints> {
    // The combined names first, so writing picks them.
    static constexpr std::array<std::pair<std::string_view, BodyConstraints>, 10> entries{{
        {"None", BodyConstraints::None},
        {"FreezeAll", BodyConstraints::FreezeAll},
        {"FreezePosition", BodyConstraints::FreezePosition},
        {"FreezeRotation", BodyConstraints::FreezeRotation},
        {"FreezePositionX", BodyConstraints::FreezePositionX},
        {"FreezePositionY", BodyConstraints::FreezePositionY},
        {"FreezePositionZ", BodyConstraints::FreezePositionZ},
        {"FreezeRotationX", BodyConstraints::FreezeRotationX},
        {"FreezeRotationY", BodyConstraints::FreezeRotationY},
        {"FreezeRotationZ", BodyConstraints::FreezeRotationZ},
    }};
};

// Flags read from one name or a list of names, written back as the shortest list of names.
template <>
struct ValueTraits<BodyConstraints> : detail::TypedCodec<BodyConstraints> {
    ValueKind kind() const override { return ValueKind::Enum; }
    std::string typeName() const override { return "body constraints"; }
    std::span<const EnumEntry> enumEntries() const override {
        return detail::enumEntriesOf<BodyConstraints>();
    }
    void readValue(BodyConstraints& v, const DataValue& d, ReadContext& ctx) const override;
    void writeValue(const BodyConstraints& v, nlohmann::json& out,
                    const WriteContext&) const override;
};

}  // namespace engine
