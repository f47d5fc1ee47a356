/*
 * Encodes integers and strings at the end of a growing buffer, low byte first whatever the byte
 * order of the machine.
 */
#include "framework/persistence/nrbf/ByteWriter.h"

#include <bit>
#include <cstring>
#include <limits>

#include "framework/persistence/nrbf/NrbfError.h"

namespace BrumelGameEngine::Persistence::Nrbf {

void ByteWriter::append(const void* data, std::size_t size) {
    const std::size_t at = bytes_.size();
    bytes_.resize(at + size);
    std::memcpy(bytes_.data() + at, data, size);
}

void ByteWriter::littleEndian(std::uint64_t value, std::size_t size) {
    if constexpr (std::endian::native == std::endian::little) {
        // On a little-endian machine the low bytes of value come first in memory, so copying the
        // first size bytes is enough.
        append(&value, size);
    } else {
        std::uint8_t bytes[sizeof value];
        for (std::size_t i = 0; i < size; ++i) {
            bytes[i] = static_cast<std::uint8_t>(value >> (8 * i));
        }
        append(bytes, size);
    }
}

void ByteWriter::lengthPrefixedString(std::string_view text) {
    if (text.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) {
        throw NrbfError("a string of " + std::to_string(text.size()) +
                        " bytes is too long for a length prefix");
    }
    auto length = static_cast<std::uint32_t>(text.size());
    while (length >= 0x80) {
        // The cast keeps the low 7 bits plus the continuation bit. A length of 300 is written as
        // 0xAC, then 300 >> 7 leaves 2 for the last byte.
        u8(static_cast<std::uint8_t>(length | 0x80));
        length >>= 7;
    }
    u8(static_cast<std::uint8_t>(length));
    append(text.data(), text.size());
}

}  // namespace BrumelGameEngine::Persistence::Nrbf
