#include "framework/persistence/nrbf/ByteWriter.h"

#include <limits>

#include "framework/persistence/nrbf/NrbfError.h"

namespace BrumelGameEngine::Persistence::Nrbf {

void ByteWriter::littleEndian(std::uint64_t value, std::size_t size) {
    for (std::size_t i = 0; i < size; ++i) {
        bytes_.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
    }
}

void ByteWriter::lengthPrefixedString(std::string_view text) {
    if (text.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) {
        throw NrbfError("a string of " + std::to_string(text.size()) +
                        " bytes is too long for a length prefix");
    }
    auto length = static_cast<std::uint32_t>(text.size());
    while (length >= 0x80) {
        u8(static_cast<std::uint8_t>(length | 0x80));
        length >>= 7;
    }
    u8(static_cast<std::uint8_t>(length));
    bytes_.insert(bytes_.end(), text.begin(), text.end());
}

}  // namespace BrumelGameEngine::Persistence::Nrbf
