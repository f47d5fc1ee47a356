#pragma once

#include <bit>
#include <cstdint>
#include <string_view>
#include <vector>

#include "framework/persistence/nrbf/FormatEnums.h"
#include "framework/persistence/nrbf/Value.h"

namespace BrumelGameEngine::Persistence::Nrbf {

// Appends the format's little-endian fields to a byte buffer.
class ByteWriter {
public:
    void u8(std::uint8_t value) { bytes_.push_back(value); }
    void i32(std::int32_t value) { primitive(value); }
    void record(RecordType type) { u8(static_cast<std::uint8_t>(type)); }

    template <Primitive T>
    void primitive(T value) {
        if constexpr (std::is_same_v<T, bool>) {
            u8(value ? 1 : 0);
        } else if constexpr (std::is_same_v<T, float>) {
            littleEndian(std::bit_cast<std::uint32_t>(value), sizeof(T));
        } else if constexpr (std::is_same_v<T, double>) {
            littleEndian(std::bit_cast<std::uint64_t>(value), sizeof(T));
        } else {
            littleEndian(static_cast<std::make_unsigned_t<T>>(value), sizeof(T));
        }
    }

    // 7-bit encoded byte count, then the bytes; throws NrbfError past 2^31 - 1 bytes.
    void lengthPrefixedString(std::string_view text);

    void reserve(std::size_t size) { bytes_.reserve(size); }
    std::vector<std::uint8_t> take() { return std::move(bytes_); }

private:
    // Whole runs at once: the writer's cost is mostly member names and strings.
    void append(const void* data, std::size_t size);
    void littleEndian(std::uint64_t value, std::size_t size);

    std::vector<std::uint8_t> bytes_;
};

}  // namespace BrumelGameEngine::Persistence::Nrbf
