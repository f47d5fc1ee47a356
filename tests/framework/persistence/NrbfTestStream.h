/*
 * Appends bytes to one vector through calls that return the same object, so a chain reads like the
 * stream it makes. Record methods write a type byte and then their fields through the small
 * integer and text writers. Ids, counts and order are written as given and never checked, so the
 * caller must make the calls in stream order. A chain started on a temporary has to be copied out
 * before the full expression ends.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "framework/persistence/nrbf/FormatEnums.h"

namespace BrumelGameEngine::Persistence::Nrbf::Testing {

// Builds MS-NRBF bytes record by record, independently of the codec's writer, so tests can
// state expected bytes and make broken streams. `fault()` remembers where the broken field
// starts, for checking the offset an error reports.
class TestStream {
public:
    struct MemberDecl {
        std::string_view name;
        BinaryType binary;
        // Stays None for members such as strings, for which classRecord then writes no primitive
        // type byte.
        PrimitiveType primitive = PrimitiveType::None;
    };

    TestStream& u8(std::uint8_t value) {
        bytes_.push_back(value);
        return *this;
    }
    TestStream& record(RecordType type) { return u8(static_cast<std::uint8_t>(type)); }
    TestStream& raw(std::vector<std::uint8_t> values) {
        bytes_.insert(bytes_.end(), values.begin(), values.end());
        return *this;
    }
    TestStream& littleEndian(std::uint64_t value, int size) {
        // Lowest byte first: 1000 in four bytes becomes E8 03 00 00. The size may be at most 8,
        // the width of the value.
        for (int i = 0; i < size; ++i) {
            u8(static_cast<std::uint8_t>(value >> (8 * i)));
        }
        return *this;
    }
    TestStream& i32(std::int32_t value) {
        // The conversion keeps the bit pattern, so -1 is written as four FF bytes.
        return littleEndian(static_cast<std::uint32_t>(value), 4);
    }
    TestStream& text(std::string_view value) {
        auto length = static_cast<std::uint32_t>(value.size());
        // Seven bits go out at a time, lowest first, with the high bit set while more follow. A
        // length of 200 becomes C8 01; an empty text is a single zero byte.
        while (length >= 0x80) {
            u8(static_cast<std::uint8_t>(length | 0x80));
            length >>= 7;
        }
        u8(static_cast<std::uint8_t>(length));
        bytes_.insert(bytes_.end(), value.begin(), value.end());
        return *this;
    }

    TestStream& header(std::int32_t rootId = 1, std::int32_t major = 1, std::int32_t minor = 0) {
        return record(RecordType::SerializedStreamHeader).i32(rootId).i32(-1).i32(major).i32(minor);
    }
    TestStream& library(std::int32_t id, std::string_view name) {
        return record(RecordType::BinaryLibrary).i32(id).text(name);
    }
    // The class record up to and including its library id; member values follow.
    TestStream& classRecord(std::int32_t id, std::string_view name,
                            const std::vector<MemberDecl>& members, std::int32_t libraryId) {
        record(RecordType::ClassWithMembersAndTypes).i32(id).text(name);
        i32(static_cast<std::int32_t>(members.size()));
        // Names, binary types and primitive types are three separate runs in the record, so these
        // loops cannot be merged into one.
        for (const MemberDecl& member : members) {
            text(member.name);
        }
        for (const MemberDecl& member : members) {
            u8(static_cast<std::uint8_t>(member.binary));
        }
        for (const MemberDecl& member : members) {
            if (member.primitive != PrimitiveType::None) {
                u8(static_cast<std::uint8_t>(member.primitive));
            }
        }
        return i32(libraryId);
    }
    TestStream& stringObject(std::int32_t id, std::string_view value) {
        return record(RecordType::BinaryObjectString).i32(id).text(value);
    }
    TestStream& reference(std::int32_t id) { return record(RecordType::MemberReference).i32(id); }
    TestStream& null() { return record(RecordType::ObjectNull); }
    TestStream& arrayHeader(std::int32_t id, std::int32_t length, PrimitiveType element) {
        return record(RecordType::ArraySinglePrimitive)
            .i32(id)
            .i32(length)
            .u8(static_cast<std::uint8_t>(element));
    }
    TestStream& boolArray(std::int32_t id, const std::vector<bool>& values) {
        arrayHeader(id, static_cast<std::int32_t>(values.size()), PrimitiveType::Boolean);
        for (bool value : values) {
            u8(value ? 1 : 0);
        }
        return *this;
    }
    TestStream& end() { return record(RecordType::MessageEnd); }

    TestStream& fault() {
        // Call this just before writing the broken field. A later mark replaces an earlier one.
        faultAt_ = bytes_.size();
        return *this;
    }
    // Marks the field that ends `size` bytes before the current end.
    TestStream& faultBefore(std::size_t size) {
        // The size must not exceed the bytes written so far, or the unsigned subtraction wraps
        // around.
        faultAt_ = bytes_.size() - size;
        return *this;
    }

    const std::vector<std::uint8_t>& bytes() const { return bytes_; }
    std::optional<std::size_t> faultAt() const { return faultAt_; }

private:
    std::vector<std::uint8_t> bytes_;
    // Empty until a fault is marked, which lets a test tell a missing mark from one at offset 0.
    std::optional<std::size_t> faultAt_;
};

}  // namespace BrumelGameEngine::Persistence::Nrbf::Testing
