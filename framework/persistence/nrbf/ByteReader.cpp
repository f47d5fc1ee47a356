/*
 * Decodes length-prefixed strings and builds the error messages for a cursor whose simple reads
 * are inline in the header. The cursor moves forward as bytes are consumed, and a failure throws,
 * so a caller never gets a partly read string. Errors about a prefix point at its first byte, not
 * at where the cursor stopped.
 */
#include "framework/persistence/nrbf/ByteReader.h"

#include "framework/persistence/nrbf/Utf8.h"

namespace BrumelGameEngine::Persistence::Nrbf {

std::string What::str() const {
    std::string described(text);
    if (name) {
        described += " '";
        described += *name;
        described += "'";
    }
    if (number) {
        described += " " + std::to_string(*number);
    }
    return described;
}

void ByteReader::fail(const std::string& problem, std::size_t at) {
    throw NrbfError(problem, at);
}

void ByteReader::endsInside(std::size_t size, const What& what) const {
    fail("stream ends inside " + what.str() + ": " + std::to_string(size) + " bytes needed, " +
             std::to_string(remaining()) + " left",
         offset_);
}

void ByteReader::notABoolean(const What& what, std::uint64_t bits, std::size_t at) {
    fail(what.str() + " is the byte " + std::to_string(bits) + ", which is not a Boolean (0 or 1)",
         at);
}

void ByteReader::requireUtf8(std::string_view text, const What& what) const {
    if (const auto bad = findInvalidUtf8(text)) {
        // The subtraction is only meaningful because the text is a view into bytes_; it turns the
        // view's position back into a stream offset, to which the index of the bad byte is added.
        const auto start = static_cast<std::size_t>(
            reinterpret_cast<const std::uint8_t*>(text.data()) - bytes_.data());
        fail(what.str() + " is not valid UTF-8", start + *bad);
    }
}

std::string_view ByteReader::lengthPrefixedBytes(const What& what, std::size_t maxBytes) {
    const std::size_t start = offset_;
    // Seven bits per byte, low bits first; the fifth byte may only carry the top 3 bits of
    // a 31-bit count.
    std::uint32_t length = 0;
    // For example, the bytes 0xAC 0x02 give 0x2C, which is 44, then 2 << 7, which is 256: a length
    // of 300.
    for (int index = 0;; ++index) {
        if (remaining() == 0) {
            fail("stream ends inside length of " + what.str() + ": 1 bytes needed, 0 left",
                 offset_);
        }
        const std::uint8_t byte = bytes_[offset_++];
        // This also refuses a fifth byte with its continuation bit set, so the loop cannot reach a
        // sixth byte or shift past the 32 bits of length.
        if (index == 4 && byte > 0x07) {
            fail("length of " + what.str() +
                     " does not fit in 31 bits (7-bit length prefix longer than 5 bytes "
                     "or too large)",
                 start);
        }
        length |= std::uint32_t{byte & 0x7Fu} << (7 * index);
        if ((byte & 0x80) == 0) {
            break;
        }
    }
    if (length > maxBytes) {
        fail(what.str() + " declares " + std::to_string(length) +
                 " bytes, more than the limit of " + std::to_string(maxBytes),
             start);
    }
    if (length > remaining()) {
        fail(what.str() + " declares " + std::to_string(length) + " bytes but only " +
                 std::to_string(remaining()) + " are left",
             start);
    }
    // No bytes are copied, so the view lasts only as long as the input buffer.
    const std::string_view text(reinterpret_cast<const char*>(bytes_.data() + offset_), length);
    offset_ += length;
    return text;
}

}  // namespace BrumelGameEngine::Persistence::Nrbf
