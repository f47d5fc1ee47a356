#include "framework/persistence/nrbf/ByteReader.h"

#include "framework/persistence/nrbf/Utf8.h"

namespace BrumelGameEngine::Persistence::Nrbf {

void ByteReader::fail(const std::string& problem, std::size_t at) {
    throw NrbfError(problem, at);
}

void ByteReader::need(std::size_t size, std::string_view what) const {
    if (size > remaining()) {
        fail("stream ends inside " + std::string(what) + ": " + std::to_string(size) +
                 " bytes needed, " + std::to_string(remaining()) + " left",
             offset_);
    }
}

std::uint64_t ByteReader::little_endian(std::size_t size, std::string_view what) {
    need(size, what);
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < size; ++i) {
        value |= std::uint64_t{bytes_[offset_ + i]} << (8 * i);
    }
    offset_ += size;
    return value;
}

std::uint8_t ByteReader::u8(std::string_view what) {
    return static_cast<std::uint8_t>(little_endian(1, what));
}

std::int32_t ByteReader::i32(std::string_view what) {
    return primitive<std::int32_t>(what);
}

std::string ByteReader::length_prefixed_string(std::string_view what, std::size_t max_bytes) {
    const std::size_t start = offset_;
    const std::string prefix = "length of " + std::string(what);
    // Seven bits per byte, low bits first; the fifth byte may only carry the top 3 bits of
    // a 31-bit count.
    std::uint32_t length = 0;
    for (int index = 0;; ++index) {
        const std::uint8_t byte = u8(prefix);
        if (index == 4 && byte > 0x07) {
            fail(prefix +
                     " does not fit in 31 bits (7-bit length prefix longer than 5 bytes "
                     "or too large)",
                 start);
        }
        length |= std::uint32_t{byte & 0x7Fu} << (7 * index);
        if ((byte & 0x80) == 0) {
            break;
        }
    }
    if (length > max_bytes) {
        fail(std::string(what) + " declares " + std::to_string(length) +
                 " bytes, more than the limit of " + std::to_string(max_bytes),
             start);
    }
    if (length > remaining()) {
        fail(std::string(what) + " declares " + std::to_string(length) + " bytes but only " +
                 std::to_string(remaining()) + " are left",
             start);
    }
    std::string text(reinterpret_cast<const char*>(bytes_.data() + offset_), length);
    if (const auto bad = find_invalid_utf8(text)) {
        fail(std::string(what) + " is not valid UTF-8", offset_ + *bad);
    }
    offset_ += length;
    return text;
}

}  // namespace BrumelGameEngine::Persistence::Nrbf
