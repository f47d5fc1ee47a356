#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "framework/persistence/nrbf/NrbfError.h"
#include "framework/persistence/nrbf/Value.h"

namespace BrumelGameEngine::Persistence::Nrbf {

// A cursor over untrusted bytes. Every read checks that the bytes are there and fails with
// NrbfError naming the field being read (`what`) and its offset.
class ByteReader {
public:
    explicit ByteReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    std::size_t offset() const { return offset_; }
    std::size_t remaining() const { return bytes_.size() - offset_; }

    std::uint8_t u8(std::string_view what);
    std::int32_t i32(std::string_view what);

    // Little-endian; a Boolean must be the byte 0 or 1.
    template <Primitive T>
    T primitive(std::string_view what) {
        const std::size_t at = offset_;
        const std::uint64_t bits = little_endian(sizeof(T), what);
        if constexpr (std::is_same_v<T, bool>) {
            if (bits > 1) {
                fail(std::string(what) + " is the byte " + std::to_string(bits) +
                         ", which is not a Boolean (0 or 1)",
                     at);
            }
            return bits == 1;
        } else if constexpr (std::is_same_v<T, float>) {
            return std::bit_cast<float>(static_cast<std::uint32_t>(bits));
        } else if constexpr (std::is_same_v<T, double>) {
            return std::bit_cast<double>(bits);
        } else {
            // Unsigned to signed of the same width keeps the bit pattern (two's complement).
            return static_cast<T>(static_cast<std::make_unsigned_t<T>>(bits));
        }
    }

    // A length-prefixed string: a 7-bit encoded byte count (at most 5 bytes) then UTF-8.
    // The count is bounded by `max_bytes` and by the bytes left.
    std::string length_prefixed_string(std::string_view what, std::size_t max_bytes);

    [[noreturn]] static void fail(const std::string& problem, std::size_t at);

private:
    std::uint64_t little_endian(std::size_t size, std::string_view what);
    void need(std::size_t size, std::string_view what) const;

    std::span<const std::uint8_t> bytes_;
    std::size_t offset_ = 0;
};

}  // namespace BrumelGameEngine::Persistence::Nrbf
