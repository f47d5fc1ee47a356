// The writer's byte layout against streams built by hand, and write-then-read of every
// member type the codec supports.

#include <gtest/gtest.h>

#include <limits>

#include "framework/persistence/nrbf/ByteReader.h"
#include "framework/persistence/nrbf/ByteWriter.h"
#include "framework/persistence/nrbf/Reader.h"
#include "framework/persistence/nrbf/Writer.h"
#include "tests/framework/persistence/NrbfTestStream.h"

namespace BrumelGameEngine::Persistence::Nrbf {
namespace {

using Testing::TestStream;
using B = BinaryType;
using P = PrimitiveType;

// Ids 1 and 2 go to the class and its library, so strings number from 3. The first "" takes 3 and
// the later one is a reference back to it, while the second "x" is a new string object with id 5
// rather than a reference to 4. A null string is a null record and uses no id.
TEST(NrbfWriter, SharesTheEmptyStringButWritesEqualStringsAgain) {
    const ClassValue value{"Test.Strings",
                           "Lib",
                           {{"a", NullableString("")},
                            {"b", NullableString("x")},
                            {"c", NullableString("")},
                            {"d", NullableString("x")},
                            {"e", NullableString()}}};
    // The library record stands before the class record although its id is higher; the 2 that
    // closes classRecord names that library.
    const TestStream expected = TestStream()
                                    .header()
                                    .library(2, "Lib")
                                    .classRecord(1, "Test.Strings",
                                                 {{"a", B::String},
                                                  {"b", B::String},
                                                  {"c", B::String},
                                                  {"d", B::String},
                                                  {"e", B::String}},
                                                 2)
                                    .stringObject(3, "")
                                    .stringObject(4, "x")
                                    .reference(3)
                                    .stringObject(5, "x")
                                    .null()
                                    .end();
    EXPECT_EQ(write(value), expected.bytes());
}

// An array member leaves only a reference among the class's values, and its contents follow once
// the last member is written. Ids are still handed out in member order: "first" gets 3, the string
// 4, the null array none and "second" 5. A string, unlike an array, is written in place.
TEST(NrbfWriter, WritesArraysAfterTheClassRecordWithIdsInMemberOrder) {
    const ClassValue value{
        "Test.Arrays",
        "Lib",
        {{"first", NullableArray<std::int32_t>(std::vector<std::int32_t>{1, -1})},
         {"name", NullableString("n")},
         {"none", NullableArray<std::uint8_t>()},
         {"second", NullableArray<bool>(std::vector<bool>{})}}};
    // The empty array keeps its id and gets a header with length 0, which tells it apart from the
    // null array, a bare null record.
    const TestStream expected = TestStream()
                                    .header()
                                    .library(2, "Lib")
                                    .classRecord(1, "Test.Arrays",
                                                 {{"first", B::PrimitiveArray, P::Int32},
                                                  {"name", B::String},
                                                  {"none", B::PrimitiveArray, P::Byte},
                                                  {"second", B::PrimitiveArray, P::Boolean}},
                                                 2)
                                    .reference(3)
                                    .stringObject(4, "n")
                                    .null()
                                    .reference(5)
                                    .arrayHeader(3, 2, P::Int32)
                                    .raw({0x01, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF})
                                    .arrayHeader(5, 0, P::Boolean)
                                    .end();
    EXPECT_EQ(write(value), expected.bytes());
}

// Primitive values follow the class record bare, with no record of their own. 1.0f is 0x3F800000
// and gives 00 00 80 3F, -2.0 has only its top byte C0 set, and the int16 -2 is 0xFFFE and gives
// FE FF.
TEST(NrbfWriter, WritesPrimitivesLittleEndian) {
    const ClassValue value{"Test.Numbers",
                           "Lib",
                           {{"single", 1.0f},
                            {"double", -2.0},
                            {"short", std::int16_t{-2}},
                            {"long", std::uint64_t{0x0102030405060708}},
                            {"signed_byte", std::int8_t{-1}}}};
    const TestStream expected = TestStream()
                                    .header()
                                    .library(2, "Lib")
                                    .classRecord(1, "Test.Numbers",
                                                 {{"single", B::Primitive, P::Single},
                                                  {"double", B::Primitive, P::Double},
                                                  {"short", B::Primitive, P::Int16},
                                                  {"long", B::Primitive, P::UInt64},
                                                  {"signed_byte", B::Primitive, P::SByte}},
                                                 2)
                                    .raw({0x00, 0x00, 0x80, 0x3F})
                                    .raw({0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xC0})
                                    .raw({0xFE, 0xFF})
                                    .raw({0x08, 0x07, 0x06, 0x05, 0x04, 0x03, 0x02, 0x01})
                                    .raw({0xFF})
                                    .end();
    EXPECT_EQ(write(value), expected.bytes());
}

// Builds an array member from both ends of T's range with zero between them, so the round trip
// covers sign and full width for each element type.
template <class T>
Member extremes(const std::string& name) {
    using Limits = std::numeric_limits<T>;
    // lowest() is needed because min() of a floating-point type is its smallest positive normal
    // value, not its most negative one. For unsigned types lowest() is 0, so the first two
    // elements are equal.
    return {name, NullableArray<T>(std::vector<T>{Limits::lowest(), T{}, Limits::max()})};
}

// Compares values after a round trip, not bytes, so the layout itself is left to the tests above.
// The text holds a two-byte and a four-byte UTF-8 sequence, the 20000 characters of long_text need
// a three-byte length prefix (A0 9C 01), and the second empty string makes the reader resolve a
// reference.
TEST(NrbfWriter, EveryMemberTypeReadsBackAsWritten) {
    const ClassValue value{"Test.Everything",
                           "Everything, Version=1.2.3.4",
                           {{"bool", true},
                            {"byte", std::uint8_t{255}},
                            {"sbyte", std::int8_t{-128}},
                            {"int16", std::int16_t{-32768}},
                            {"uint16", std::uint16_t{65535}},
                            {"int32", std::numeric_limits<std::int32_t>::min()},
                            {"uint32", std::numeric_limits<std::uint32_t>::max()},
                            {"int64", std::numeric_limits<std::int64_t>::min()},
                            {"uint64", std::numeric_limits<std::uint64_t>::max()},
                            {"single", -std::numeric_limits<float>::infinity()},
                            {"double", std::numeric_limits<double>::denorm_min()},
                            {"text", NullableString("Zo\xC3\xAB \xF0\x9F\x98\xBA")},
                            {"long_text", NullableString(std::string(20000, 'w'))},
                            {"empty", NullableString("")},
                            {"empty_again", NullableString("")},
                            {"null_text", NullableString()},
                            {"bools", NullableArray<bool>(std::vector<bool>{true, false, true})},
                            extremes<std::uint8_t>("bytes"),
                            extremes<std::int8_t>("sbytes"),
                            extremes<std::int16_t>("int16s"),
                            extremes<std::uint16_t>("uint16s"),
                            extremes<std::int32_t>("int32s"),
                            extremes<std::uint32_t>("uint32s"),
                            extremes<std::int64_t>("int64s"),
                            extremes<std::uint64_t>("uint64s"),
                            extremes<float>("singles"),
                            extremes<double>("doubles"),
                            {"null_array", NullableArray<double>()}}};
    // The schema is derived from the value, so a member added above is covered without a second
    // list to keep in step.
    Schema schema{value.className, {}, false};
    for (const Member& member : value.members) {
        // The null string and the null array get a schema entry too, so type() must give their
        // type without any contents to look at.
        schema.members.push_back({member.name, member.type(), {}});
    }
    EXPECT_EQ(read(write(value), schema), value);
}

struct LengthPrefix {
    std::size_t length;
    std::vector<std::uint8_t> prefix;
    // GoogleTest finds this by argument-dependent lookup, so a failure names the length instead of
    // dumping the struct.
    friend void PrintTo(const LengthPrefix& c, std::ostream* out) { *out << "length " << c.length; }
};

class NrbfLengthPrefix : public testing::TestWithParam<LengthPrefix> {};

// Each prefix byte holds seven bits of the length, and its high bit says that another byte
// follows.
TEST_P(NrbfLengthPrefix, TakesSevenBitsPerByteLowFirst) {
    const std::string text(GetParam().length, 'a');
    ByteWriter writer;
    writer.lengthPrefixedString(text);
    const std::vector<std::uint8_t> bytes = writer.take();

    // Only the front of the output is compared here; the characters behind it are checked by
    // reading them back.
    const std::vector<std::uint8_t> prefix(
        bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(GetParam().prefix.size()));
    EXPECT_EQ(prefix, GetParam().prefix);
    ByteReader reader(bytes);
    EXPECT_EQ(reader.lengthPrefixedString("text", text.size()), text);
    // A leftover byte would mean that the writer put out more than the prefix and the text.
    EXPECT_EQ(reader.remaining(), 0u);
}

// The lengths sit on both sides of each size step: 127 is the last to fit one byte and 128 becomes
// 80 01 (0 + 1 * 128); 16383 is FF 7F (127 + 127 * 128) and 16384 needs a third byte.
INSTANTIATE_TEST_SUITE_P(Lengths, NrbfLengthPrefix,
                         testing::Values(LengthPrefix{0, {0x00}}, LengthPrefix{127, {0x7F}},
                                         LengthPrefix{128, {0x80, 0x01}},
                                         LengthPrefix{16383, {0xFF, 0x7F}},
                                         LengthPrefix{16384, {0x80, 0x80, 0x01}}),
                         [](const testing::TestParamInfo<LengthPrefix>& info) {
                             // GoogleTest wants unique names of letters, digits and underscores,
                             // so a length can be listed only once.
                             return "length_" + std::to_string(info.param.length);
                         });

}  // namespace
}  // namespace BrumelGameEngine::Persistence::Nrbf
