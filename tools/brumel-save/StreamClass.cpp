/*
 * Steps through the front of a stream until the class record, and returns the class name with its
 * position. The reads must keep this order, since each one moves the same reader on to the next
 * field. Nothing after the name is looked at, so a result says nothing about the rest of the
 * stream.
 */
#include "tools/brumel-save/StreamClass.h"

#include "framework/persistence/nrbf/ByteReader.h"
#include "framework/persistence/nrbf/FormatEnums.h"
#include "framework/persistence/nrbf/Schema.h"

namespace BrumelTools::Save {

namespace Nrbf = BrumelGameEngine::Persistence::Nrbf;
using Nrbf::RecordType;

StreamClass findStreamClass(std::span<const std::uint8_t> bytes) {
    const Nrbf::ReadLimits limits;
    Nrbf::ByteReader in(bytes);
    const auto first = static_cast<RecordType>(in.u8("serialization header"));
    if (first != RecordType::SerializedStreamHeader) {
        Nrbf::ByteReader::fail("the stream does not start with a serialization header (found " +
                                   Nrbf::describe(first) + ")",
                               0);
    }
    // Both ids are unused here, but must be read to get to the version.
    in.i32("root object id");
    in.i32("header id");
    // Saved before the version is read, so the error points at its first byte: 1 type byte and two
    // 4-byte ids put it at offset 9.
    const std::size_t versionAt = in.offset();
    const std::int32_t major = in.i32("major version");
    const std::int32_t minor = in.i32("minor version");
    if (major != 1 || minor != 0) {
        Nrbf::ByteReader::fail(
            "format version " + std::to_string(major) + "." + std::to_string(minor) + " is not 1.0",
            versionAt);
    }
    // Each library record takes bytes, so the loop ends with the input at the latest.
    for (;;) {
        // Taken before the type byte, so an unexpected record is reported at its start.
        const std::size_t at = in.offset();
        const auto type = static_cast<RecordType>(in.u8("record type"));
        if (type == RecordType::BinaryLibrary) {
            in.i32("library id");
            // The name is not needed, but its length decides where the next record begins; a view
            // skips it without building a string.
            in.lengthPrefixedView("library name", limits.maxStringBytes);
        } else if (type == RecordType::ClassWithMembersAndTypes) {
            in.i32("class object id");
            // Saved first, because reading the name moves the reader past it.
            const std::size_t nameAt = in.offset();
            return {in.lengthPrefixedString("class name", limits.maxStringBytes), nameAt};
        } else {
            Nrbf::ByteReader::fail("expected the class record (ClassWithMembersAndTypes), found " +
                                       Nrbf::describe(type),
                                   at);
        }
    }
}

}  // namespace BrumelTools::Save
