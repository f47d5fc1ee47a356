#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "framework/persistence/nrbf/NrbfError.h"
#include "framework/persistence/nrbf/Value.h"

namespace BrumelGameEngine::Persistence::Nrbf {

// What a field is, for the error when it cannot be read: a text, then optionally a quoted
// name and a number ("value of member 'level'", "element of array 3"). Put together only
// when a read fails, so that reading a valid stream builds no message.
struct What {
    // Implicit, so that a plain text can be passed where a What is asked for.
    constexpr What(const char* text) : text(text) {}
    constexpr What(std::string_view text) : text(text) {}
    constexpr What(std::string_view text, std::string_view name) : text(text), name(name) {}
    constexpr What(std::string_view text, std::int64_t number) : text(text), number(number) {}

    std::string str() const;

    std::string_view text;
    std::optional<std::string_view> name;
    std::optional<std::int64_t> number;
};

// A cursor over untrusted bytes. Every read checks that the bytes are there and fails with
// NrbfError naming the field being read (`what`) and its offset.
class ByteReader {
public:
    explicit ByteReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    std::size_t offset() const { return offset_; }
    std::size_t remaining() const { return bytes_.size() - offset_; }

    std::uint8_t u8(const What& what) {
        need(1, what);
        return bytes_[offset_++];
    }
    std::int32_t i32(const What& what) { return primitive<std::int32_t>(what); }

    // Little-endian; a Boolean must be the byte 0 or 1.
    template <Primitive T>
    T primitive(const What& what) {
        const std::size_t at = offset_;
        const std::uint64_t bits = littleEndian<sizeof(T)>(what);
        if constexpr (std::is_same_v<T, bool>) {
            if (bits > 1) {
                notABoolean(what, bits, at);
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
    // The count is bounded by `maxBytes` and by the bytes left. The view points into the
    // bytes being read.
    std::string_view lengthPrefixedView(const What& what, std::size_t maxBytes) {
        const std::string_view text = lengthPrefixedBytes(what, maxBytes);
        requireUtf8(text, what);
        return text;
    }
    // The same without the UTF-8 check, for a text that is compared with a known valid one
    // first; requireUtf8 checks it when it matters.
    std::string_view lengthPrefixedBytes(const What& what, std::size_t maxBytes);
    // `text` must be a view into these bytes; fails at its first ill-formed byte.
    void requireUtf8(std::string_view text, const What& what) const;
    std::string lengthPrefixedString(const What& what, std::size_t maxBytes) {
        return std::string(lengthPrefixedView(what, maxBytes));
    }

    [[noreturn]] static void fail(const std::string& problem, std::size_t at);

private:
    template <std::size_t Size>
    std::uint64_t littleEndian(const What& what) {
        need(Size, what);
        std::uint64_t value = 0;
        for (std::size_t i = 0; i < Size; ++i) {
            value |= std::uint64_t{bytes_[offset_ + i]} << (8 * i);
        }
        offset_ += Size;
        return value;
    }
    void need(std::size_t size, const What& what) const {
        if (size > remaining()) {
            endsInside(size, what);
        }
    }
    [[noreturn]] void endsInside(std::size_t size, const What& what) const;
    [[noreturn]] static void notABoolean(const What& what, std::uint64_t bits, std::size_t at);

    std::span<const std::uint8_t> bytes_;
    std::size_t offset_ = 0;
};

}  // namespace BrumelGameEngine::Persistence::Nrbf
