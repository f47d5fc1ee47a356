// The reader on streams made by hand: every way of giving a value, binding by name, defaults
// and unknown members, and broken or hostile streams.

#include <gtest/gtest.h>

#include <functional>

#include "framework/persistence/nrbf/NrbfError.h"
#include "framework/persistence/nrbf/Reader.h"
#include "tests/framework/persistence/NrbfTestStream.h"

namespace BrumelGameEngine::Persistence::Nrbf {
namespace {

using Testing::TestStream;
using B = BinaryType;
using P = PrimitiveType;

// A class with one member of each kind: primitive, string, primitive array.
const Schema& probeSchema() {
    // The local static is built on the first call and then shared by const reference. A test that
    // needs other settings copies it and changes the copy, as the default and strictness tests do.
    static const Schema schema{"Test.Probe",
                               {{"count", MemberType::primitiveOf(P::Int32), {}},
                                {"label", MemberType::string(), {}},
                                {"flags", MemberType::primitiveArrayOf(P::Boolean), {}}}};
    return schema;
}

// The same three members as a stream declares them, in schema order. Tests pick them by index, 0
// for count, 1 for label and 2 for flags, so reordering this list changes what those streams
// contain. The label names no primitive type, so its declaration adds no primitive type byte.
const std::vector<TestStream::MemberDecl> kProbeMembers = {
    {"count", B::Primitive, P::Int32},
    {"label", B::String},
    {"flags", B::PrimitiveArray, P::Boolean}};

// Header, library and class record of a probe; its member values follow.
TestStream probeClass() {
    // The library record comes before the class record that names its id 2. A caller then appends
    // an Int32 for count, a string form for label and an array form for flags, in that order.
    return TestStream()
        .header()
        .library(2, "Test, Version=1.0.0.0")
        .classRecord(1, "Test.Probe", kProbeMembers, 2);
}

ClassValue probeValue(std::int32_t count, NullableString label, NullableArray<bool> flags) {
    // The library text is part of the compared value, so a stream checked against this result must
    // define its library with exactly this name.
    return {"Test.Probe",
            "Test, Version=1.0.0.0",
            {{"count", count}, {"label", std::move(label)}, {"flags", std::move(flags)}}};
}

// Strings and arrays each appear inline, by reference and as null, and the shared string also
// shows a reference back to an object already read.
TEST(NrbfReader, ReadsEveryFormAValueCanTake) {
    const Schema schema{"Test.Forms",
                        {{"inline", MemberType::string(), {}},
                         {"shared", MemberType::string(), {}},
                         {"later", MemberType::string(), {}},
                         {"none", MemberType::string(), {}},
                         {"inline_array", MemberType::primitiveArrayOf(P::Int16), {}},
                         {"referenced_array", MemberType::primitiveArrayOf(P::Int16), {}},
                         {"no_array", MemberType::primitiveArrayOf(P::Int16), {}}}};
    // After the class record the values follow in declared order. Reference 3 points back to the
    // inline string, while 5 and 6 point forward to objects that come only after the last member,
    // so the reader can fill those two members only once it has read on.
    const TestStream stream = TestStream()
                                  .header()
                                  .library(2, "Lib")
                                  .classRecord(1, "Test.Forms",
                                               {{"inline", B::String},
                                                {"shared", B::String},
                                                {"later", B::String},
                                                {"none", B::String},
                                                {"inline_array", B::PrimitiveArray, P::Int16},
                                                {"referenced_array", B::PrimitiveArray, P::Int16},
                                                {"no_array", B::PrimitiveArray, P::Int16}},
                                               2)
                                  .stringObject(3, "first")
                                  .reference(3)
                                  .reference(5)
                                  .null()
                                  .arrayHeader(4, 1, P::Int16)
                                  .raw({0xFE, 0xFF})
                                  .reference(6)
                                  .null()
                                  .stringObject(5, "after the class")
                                  .arrayHeader(6, 2, P::Int16)
                                  .raw({0x01, 0x00, 0x00, 0x80})
                                  .end();

    const ClassValue value = read(stream.bytes(), schema);

    // Int16 elements are little-endian and signed: FE FF is 0xFFFE, which gives -2, and 00 80 is
    // 0x8000, which gives -32768. The two null records must come back as empty optionals, not as
    // an empty string or array.
    const ClassValue expected{
        "Test.Forms",
        "Lib",
        {{"inline", NullableString("first")},
         {"shared", NullableString("first")},
         {"later", NullableString("after the class")},
         {"none", NullableString()},
         {"inline_array", NullableArray<std::int16_t>(std::vector<std::int16_t>{-2})},
         {"referenced_array", NullableArray<std::int16_t>(std::vector<std::int16_t>{1, -32768})},
         {"no_array", NullableArray<std::int16_t>()}}};
    EXPECT_EQ(value, expected);
}

TEST(NrbfReader, BindsMembersByNameAndReturnsThemInSchemaOrder) {
    // The stream declares flags, count, label, so reference 3 belongs to flags, 5 to count and the
    // null to label. The array with id 3 follows after the last member value.
    const TestStream stream =
        TestStream()
            .header()
            .library(2, "Test, Version=1.0.0.0")
            .classRecord(1, "Test.Probe", {kProbeMembers[2], kProbeMembers[0], kProbeMembers[1]}, 2)
            .reference(3)
            .i32(5)
            .null()
            .boolArray(3, {true})
            .end();
    // The expected value lists count, label, flags, so a reader that kept the stream's order would
    // fail the comparison.
    EXPECT_EQ(read(stream.bytes(), probeSchema()), probeValue(5, {}, std::vector<bool>{true}));
}

TEST(NrbfReader, AMemberTheStreamLacksTakesTheSchemaDefault) {
    // A copy, because the shared probe schema is const and other tests rely on its label having no
    // default.
    Schema schema = probeSchema();
    schema.members[1].defaultIfAbsent = NullableString("unnamed");
    // The class record declares only count and flags, so 9 and the null belong to those two and no
    // value is written for label.
    const TestStream stream =
        TestStream()
            .header()
            .library(2, "Test, Version=1.0.0.0")
            .classRecord(1, "Test.Probe", {kProbeMembers[0], kProbeMembers[2]}, 2)
            .i32(9)
            .null()
            .end();
    EXPECT_EQ(read(stream.bytes(), schema), probeValue(9, "unnamed", {}));
}

TEST(NrbfReader, UnknownMembersAreSkippedOnlyWhenTheSchemaAllowsIt) {
    // Values of unknown members still have to be consumed, or the later ones would be read from
    // the wrong place. The eight raw bytes fill the Double, object 3 is defined inside newer_text
    // and then referenced by label, and reference 4 leads to a byte array that follows the
    // members.
    const TestStream stream = TestStream()
                                  .header()
                                  .library(2, "Test, Version=1.0.0.0")
                                  .classRecord(1, "Test.Probe",
                                               {kProbeMembers[0],
                                                {"newer_number", B::Primitive, P::Double},
                                                {"newer_text", B::String},
                                                kProbeMembers[1],
                                                {"newer_bytes", B::PrimitiveArray, P::Byte},
                                                kProbeMembers[2]},
                                               2)
                                  .i32(3)
                                  .raw({0, 0, 0, 0, 0, 0, 0xF0, 0x3F})
                                  .stringObject(3, "dropped")
                                  .reference(3)
                                  .reference(4)
                                  .null()
                                  .arrayHeader(4, 2, P::Byte)
                                  .raw({7, 8})
                                  .end();
    // The skipped string is still an object that a known member may refer to.
    EXPECT_EQ(read(stream.bytes(), probeSchema()), probeValue(3, "dropped", {}));

    // The same bytes are read again under a copy of the schema that refuses unknown members. The
    // first one in declaration order, newer_number, is the one the error must name.
    Schema strict = probeSchema();
    strict.skipUnknownMembers = false;
    try {
        read(stream.bytes(), strict);
        FAIL() << "an unknown member was accepted";
    } catch (const NrbfError& error) {
        EXPECT_NE(std::string(error.what()).find("unexpected member 'newer_number'"),
                  std::string::npos)
            << error.what();
    }
}

// One row of the table below: how to build a stream with a single fault, and the error the reader
// must give for it.
struct BrokenStream {
    // It also becomes the test's name with punctuation turned into underscores, so two rows must
    // differ in more than spaces or hyphens.
    const char* name;
    // Runs inside the test body. It has to mark the fault, since the test stops on a stream
    // without a mark.
    std::function<TestStream()> build;
    const char* message;  // part of the error's text
    // Rows that leave this out read with the default limits; others tighten a single limit so that
    // a short stream can exceed it.
    ReadLimits limits = {};
};

// The mark in each row is the offset the error must report, usually the start of the broken field
// or record. Where a stream continues after the mark, the extra bytes either complete the fault or
// keep a different error from being found first.
const BrokenStream kBrokenStreams[] = {
    {"no serialization header", [] { return TestStream().fault().library(2, "Lib"); },
     "does not start with a serialization header"},
    {"another format version",
     [] {
         // Written by hand to put the mark between the header id and the major version. The minor
         // version still has to follow, because the message gives both numbers.
         return TestStream()
             .record(RecordType::SerializedStreamHeader)
             .i32(1)
             .i32(-1)
             .fault()
             .i32(2)
             .i32(0);
     },
     "format version 2.0"},
    {"a record type the format lacks", [] { return TestStream().header().fault().u8(99); },
     "unknown record type 99"},
    {"an array before the class record",
     [] { return TestStream().header().library(2, "Lib").fault().record(RecordType::BinaryArray); },
     "expected the class record"},
    {"a class without member types",
     [] { return TestStream().header().fault().record(RecordType::ClassWithMembers); },
     "found ClassWithMembers"},
    {"a class id that is not the root",
     [] {
         // The header names object 1 as root while the class record carries id 5. The mark lies
         // after the record type byte, on the id itself.
         return TestStream()
             .header(1)
             .library(2, "Lib")
             .record(RecordType::ClassWithMembersAndTypes)
             .fault()
             .i32(5);
     },
     "object id 5 but the header names root object 1"},
    {"another class",
     [] {
         // The stream ends right after the name, so the class name has to be compared before the
         // member count is read.
         return TestStream()
             .header()
             .library(2, "Lib")
             .record(RecordType::ClassWithMembersAndTypes)
             .i32(1)
             .fault()
             .text("Test.Intruder");
     },
     "holds class 'Test.Intruder', expected 'Test.Probe'"},
    {"a string length past the end",
     [] {
         // The prefix holds seven bits per byte, lowest first: E8 gives 0x68, or 104, and 07 adds
         // 7 * 128 = 896, making 1000. Only the letter L is left after it.
         return TestStream()
             .header()
             .record(RecordType::BinaryLibrary)
             .i32(2)
             .fault()
             .raw({0xE8, 0x07, 'L'});
     },
     "library name declares 1000 bytes but only 1 are left"},
    {"the largest string length",
     [] {
         // Four bytes of seven set bits and a last byte of three make 31 set bits, or 2147483647.
         // One byte is left, yet the message names the limit, so the limit is checked before the
         // remaining size.
         return TestStream()
             .header()
             .record(RecordType::BinaryLibrary)
             .i32(2)
             .fault()
             .raw({0xFF, 0xFF, 0xFF, 0xFF, 0x07, 'L'});
     },
     "declares 2147483647 bytes, more than the limit"},
    {"a length prefix of six bytes",
     [] {
         // The fifth byte still has its high bit set and so announces a sixth, which is more than
         // a 31-bit length can need. The offset is that of the prefix's first byte.
         return TestStream()
             .header()
             .record(RecordType::BinaryLibrary)
             .i32(2)
             .fault()
             .raw({0x80, 0x80, 0x80, 0x80, 0x80, 0x01});
     },
     "does not fit in 31 bits"},
    {"a string above the limit",
     [] {
         // The name is well formed and complete; its 7 bytes are refused only because this row
         // sets the limit to 4. The offset is that of the length prefix.
         return TestStream()
             .header()
             .record(RecordType::BinaryLibrary)
             .i32(2)
             .fault()
             .text("Library");
     },
     "more than the limit of 4",
     {.maxStringBytes = 4}},
    {"a string that is not UTF-8",
     [] {
         // C3 opens a two-byte sequence and needs a continuation byte from 80 to BF. 28 is not
         // one, and the reported offset is that of the 28, not of the C3 before it.
         return TestStream()
             .header()
             .record(RecordType::BinaryLibrary)
             .i32(2)
             .u8(2)
             .u8(0xC3)
             .fault()
             .u8(0x28);
     },
     "not valid UTF-8"},
    {"a library id defined twice",
     [] {
         // The repeated name is the same as the first, so it is the id alone that makes the second
         // record an error.
         return TestStream()
             .header()
             .library(2, "Lib")
             .record(RecordType::BinaryLibrary)
             .fault()
             .i32(2)
             .text("Lib");
     },
     "library id 2 is defined twice"},
    {"more library records than the limit",
     [] { return TestStream().header().library(2, "A").library(3, "B").fault().library(4, "C"); },
     "more than 2 library records",
     {.maxLibraries = 2}},
    {"a class name that is not UTF-8",
     [] {
         // FF can never occur in UTF-8. The offset points at that byte within the name, and the
         // encoding error comes before any complaint that this is another class.
         return TestStream()
             .header()
             .library(2, "Lib")
             .record(RecordType::ClassWithMembersAndTypes)
             .i32(1)
             .u8(2)
             .u8('T')
             .fault()
             .u8(0xFF);
     },
     "class name is not valid UTF-8"},
    {"an unknown member name that is not UTF-8",
     [] {
         // The probe schema skips unknown members, but their names must still be valid UTF-8. The
         // mark lies on the third byte of the name, where the sequence begun by C3 breaks.
         return TestStream()
             .header()
             .library(2, "Lib")
             .record(RecordType::ClassWithMembersAndTypes)
             .i32(1)
             .text("Test.Probe")
             .i32(1)
             .u8(3)
             .u8('x')
             .u8(0xC3)
             .fault()
             .u8(0x28);
     },
     "member name is not valid UTF-8"},
    {"a member count past the end",
     [] {
         // Each member needs at least a length byte for its name, so 100 remaining bytes cannot
         // hold 1000 members. The count is refused before any name is read.
         return TestStream()
             .header()
             .library(2, "Lib")
             .record(RecordType::ClassWithMembersAndTypes)
             .i32(1)
             .text("Test.Probe")
             .fault()
             .i32(1000)
             .raw(std::vector<std::uint8_t>(100, 0));
     },
     "member count 1000 is more than the bytes left can hold"},
    {"a negative member count",
     [] {
         // The 16 zero bytes leave room for a few members, so the sign is the only thing wrong
         // with the count.
         return TestStream()
             .header()
             .library(2, "Lib")
             .record(RecordType::ClassWithMembersAndTypes)
             .i32(1)
             .text("Test.Probe")
             .fault()
             .i32(-1)
             .raw(std::vector<std::uint8_t>(16, 0));
     },
     "member count -1 is negative"},
    {"a member count above the limit",
     [] {
         // Three is the number of members the probe really has, and 16 bytes could hold three
         // short declarations. Only the row's limit of 2 makes the count an error.
         return TestStream()
             .header()
             .library(2, "Lib")
             .record(RecordType::ClassWithMembersAndTypes)
             .i32(1)
             .text("Test.Probe")
             .fault()
             .i32(3)
             .raw(std::vector<std::uint8_t>(16, 0));
     },
     "member count 3 is above the limit of 2",
     {.maxMembers = 2}},
    {"a member declared twice",
     [] {
         // The mark lies on the second name's length prefix and no type bytes follow, so the
         // duplicate has to be noticed while the names are being read.
         return TestStream()
             .header()
             .library(2, "Lib")
             .record(RecordType::ClassWithMembersAndTypes)
             .i32(1)
             .text("Test.Probe")
             .i32(2)
             .text("count")
             .fault()
             .text("count");
     },
     "member 'count' is declared twice"},
    {"a member of a class type",
     [] {
         // The mark lies on the binary type byte. The stream stops there, so the type is refused
         // before any further type information is needed.
         return TestStream()
             .header()
             .library(2, "Lib")
             .record(RecordType::ClassWithMembersAndTypes)
             .i32(1)
             .text("Test.Probe")
             .i32(1)
             .text("count")
             .fault()
             .u8(static_cast<std::uint8_t>(B::Class));
     },
     "member 'count' has binary type Class"},
    {"a member of an unsupported primitive type",
     [] {
         // Primitive itself is accepted as a binary type; the mark is one byte further on, at the
         // primitive type that follows it.
         return TestStream()
             .header()
             .library(2, "Lib")
             .record(RecordType::ClassWithMembersAndTypes)
             .i32(1)
             .text("Test.Probe")
             .i32(1)
             .text("count")
             .u8(static_cast<std::uint8_t>(B::Primitive))
             .fault()
             .u8(static_cast<std::uint8_t>(P::Decimal));
     },
     "primitive type Decimal, which is not supported"},
    {"a member of the wrong type",
     [] {
         // The three binary types come first, then primitive types for count and flags only, as
         // String has none. The mismatch is in count's Int64, three bytes after the mark, but the
         // error reports the start of the type bytes.
         return TestStream()
             .header()
             .library(2, "Lib")
             .record(RecordType::ClassWithMembersAndTypes)
             .i32(1)
             .text("Test.Probe")
             .i32(3)
             .text("count")
             .text("label")
             .text("flags")
             .fault()
             .u8(static_cast<std::uint8_t>(B::Primitive))
             .u8(static_cast<std::uint8_t>(B::String))
             .u8(static_cast<std::uint8_t>(B::PrimitiveArray))
             .u8(static_cast<std::uint8_t>(P::Int64))
             .u8(static_cast<std::uint8_t>(P::Boolean));
     },
     "member 'count' is Int64 in the stream, expected Int32"},
    {"a required member missing",
     [] {
         // A missing member has no bytes of its own to point at, so the offset is that of the
         // class record's type byte.
         return TestStream().header().library(2, "Lib").fault().classRecord(
             1, "Test.Probe", {kProbeMembers[0], kProbeMembers[2]}, 2);
     },
     "lacks member 'label'"},
    {"a library id no record defines",
     [] {
         // classRecord writes the whole record in one call and ends with the four-byte library id,
         // so the mark is set afterwards by stepping back over it.
         return TestStream()
             .header()
             .library(2, "Lib")
             .classRecord(1, "Test.Probe", kProbeMembers, 9)
             .faultBefore(4);
     },
     "library id 9, which no library record defines"},
    {"a Boolean byte that is neither 0 nor 1",
     [] { return probeClass().i32(1).null().arrayHeader(3, 2, P::Boolean).u8(1).fault().u8(2); },
     "byte 2, which is not a Boolean"},
    {"a reference to an id never defined",
     [] { return probeClass().i32(1).fault().reference(42).null().end(); },
     "refers to object id 42, which the stream does not define"},
    {"a reference to the class object",
     [] { return probeClass().i32(1).fault().reference(1).null().end(); },
     "the class object itself"},
    {"a reference to an object of another type",
     [] { return probeClass().i32(1).stringObject(3, "text").fault().reference(3).end(); },
     "member 'flags' (Boolean[]) refers to object id 3, which is String"},
    {"a reference to an array of another element type",
     [] {
         // The array comes after the reference, so its element type is unknown when the reference
         // is read. The error must still point back to the reference record and not to the array.
         return probeClass()
             .i32(1)
             .null()
             .fault()
             .reference(3)
             .arrayHeader(3, 1, P::Byte)
             .u8(1)
             .end();
     },
     "which is Byte[]"},
    {"a string member given an array",
     [] { return probeClass().i32(1).fault().boolArray(3, {true}); },
     "member 'label' (String) cannot hold a record of type ArraySinglePrimitive"},
    {"an array member given a string",
     [] { return probeClass().i32(1).null().fault().stringObject(3, "text"); },
     "member 'flags' (Boolean[]) cannot hold a record of type BinaryObjectString"},
    {"a string member given several nulls",
     [] { return probeClass().i32(1).fault().record(RecordType::ObjectNullMultiple256).u8(2); },
     "cannot hold a record of type ObjectNullMultiple256"},
    {"an object id defined twice",
     [] { return probeClass().i32(1).stringObject(3, "text").fault().boolArray(3, {true}); },
     "object id 3 is defined twice"},
    {"more objects than the class has members",
     [] {
         // Objects 3 and 4 satisfy the two references, and 5 is accepted although nothing refers
         // to it, as it is only the third object. Object 6 would be the fourth for a class of
         // three members.
         return probeClass()
             .i32(1)
             .reference(3)
             .reference(4)
             .stringObject(3, "a")
             .boolArray(4, {true})
             .stringObject(5, "b")
             .fault()
             .stringObject(6, "c");
     },
     "object 6 is one more than the 3 members of the class"},
    {"an array length far past the end",
     [] {
         // The message names the element type, which comes after the length, so both are read
         // before the check. The offset is still that of the length. The limit is reported even
         // though no element bytes follow at all.
         return probeClass()
             .i32(1)
             .null()
             .record(RecordType::ArraySinglePrimitive)
             .i32(3)
             .fault()
             .i32(0x7FFFFFFF)
             .u8(static_cast<std::uint8_t>(P::Int64));
     },
     "declares 2147483647 Int64 elements; that count is above the limit of 1048576"},
    {"an array length past the end",
     [] {
         // 1 << 20 is 1048576, exactly the default limit, so that check passes. At eight bytes
         // each the elements would need 8388608 bytes and only 64 are left.
         return probeClass()
             .i32(1)
             .null()
             .record(RecordType::ArraySinglePrimitive)
             .i32(3)
             .fault()
             .i32(1 << 20)
             .u8(static_cast<std::uint8_t>(P::Int64))
             .raw(std::vector<std::uint8_t>(64, 0));
     },
     "declares 1048576 Int64 elements; that count is more than the bytes left can hold"},
    {"a negative array length",
     [] {
         // The length is marked again, not the element type after it, which is valid here and only
         // appears in the message.
         return probeClass()
             .i32(1)
             .null()
             .record(RecordType::ArraySinglePrimitive)
             .i32(3)
             .fault()
             .i32(-4)
             .u8(static_cast<std::uint8_t>(P::Boolean));
     },
     "declares -4 Boolean elements; that count is negative"},
    {"an array above the limit",
     [] {
         // All three elements are present and valid, so without the row's limit of 2 this array
         // would read normally.
         return probeClass()
             .i32(1)
             .null()
             .record(RecordType::ArraySinglePrimitive)
             .i32(3)
             .fault()
             .i32(3)
             .u8(static_cast<std::uint8_t>(P::Boolean))
             .raw({1, 1, 1});
     },
     "above the limit of 2",
     {.maxArrayElements = 2}},
    {"an array of an unsupported element type",
     [] {
         // The length of 1 is within bounds and the mark lies after it, on the element type byte.
         return probeClass()
             .i32(1)
             .null()
             .record(RecordType::ArraySinglePrimitive)
             .i32(3)
             .i32(1)
             .fault()
             .u8(static_cast<std::uint8_t>(P::Char));
     },
     "element type Char, which is not supported"},
    {"a second class record",
     [] {
         // Both nulls complete the first class object, so the reader is past the member values
         // when it meets another class record. The record is otherwise valid and uses a new id.
         return probeClass().i32(1).null().null().fault().classRecord(4, "Test.Probe",
                                                                      kProbeMembers, 2);
     },
     "unexpected ClassWithMembersAndTypes record after the class record"},
    {"no end record", [] { return probeClass().i32(1).null().null().fault(); },
     "stream ends inside record type"},
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// BrokenStream. Failures then show the row's name.
void PrintTo(const BrokenStream& broken, std::ostream* out) {
    *out << broken.name;
}

class NrbfBrokenStream : public testing::TestWithParam<BrokenStream> {};

// Each row is read with the probe schema and has to fail with the expected text at the expected
// offset; being refused for another reason does not pass.
TEST_P(NrbfBrokenStream, IsRefusedWithTheFaultAndItsOffset) {
    const BrokenStream& broken = GetParam();
    const TestStream stream = broken.build();
    // Stops here if a row forgot its mark, because the offset comparison below would have nothing
    // to compare with.
    ASSERT_TRUE(stream.faultAt().has_value()) << "the case marks no fault";
    try {
        read(stream.bytes(), probeSchema(), broken.limits);
        FAIL() << "the stream was accepted";
    } catch (const NrbfError& error) {
        // Only a part of the text is looked for, so the error may add context around it.
        EXPECT_NE(std::string(error.what()).find(broken.message), std::string::npos)
            << error.what();
        EXPECT_EQ(error.offset(), stream.faultAt()) << error.what();
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, NrbfBrokenStream, testing::ValuesIn(kBrokenStreams),
                         [](const testing::TestParamInfo<BrokenStream>& info) {
                             // GoogleTest allows only letters, digits and underscores in these
                             // names, so "no end record" becomes no_end_record.
                             std::string name;
                             for (const char c : std::string_view(info.param.name)) {
                                 // std::isalnum is undefined for negative values, which a plain
                                 // char can hold; the cast rules them out.
                                 name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             }
                             return name;
                         });

}  // namespace
}  // namespace BrumelGameEngine::Persistence::Nrbf
