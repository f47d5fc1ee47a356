// The reference save files, written by another implementation of the format, against the
// codec and the three records: decoding, byte-exact writing, truncation and trailing bytes.

#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>
#include <span>

#include "framework/persistence/SSaveData.h"
#include "framework/persistence/nrbf/NrbfError.h"
#include "framework/persistence/nrbf/Reader.h"
#include "framework/persistence/nrbf/Writer.h"
#include "framework/persistence/nrbf/records/SaveDatasRecord.h"
#include "framework/persistence/nrbf/records/SaveUserDataRecord.h"
#include "tests/framework/persistence/ReferenceFiles.h"

namespace BrumelGameEngine::Persistence::Nrbf {
namespace {

using Json = nlohmann::ordered_json;
using Bytes = std::vector<std::uint8_t>;

// Each record the game stores, by the class name its files carry.
struct RecordCodec {
    std::string_view class_name;
    const Schema& (*schema)();
    Bytes (*decode_and_encode)(std::span<const std::uint8_t>);
};

const RecordCodec kRecords[] = {
    {SSaveData::kClassName, &SSaveData::schema,
     [](std::span<const std::uint8_t> bytes) { return SSaveData::decode(bytes).encode(); }},
    {SaveDatasRecord::kClassName, &SaveDatasRecord::schema,
     [](std::span<const std::uint8_t> bytes) { return SaveDatasRecord::decode(bytes).encode(); }},
    {SaveUserDataRecord::kClassName, &SaveUserDataRecord::schema,
     [](std::span<const std::uint8_t> bytes) {
         return SaveUserDataRecord::decode(bytes).encode();
     }},
};

const RecordCodec* record_for(std::string_view class_name) {
    for (const RecordCodec& codec : kRecords) {
        if (codec.class_name == class_name) {
            return &codec;
        }
    }
    return nullptr;
}

Value value_from_json(MemberType type, const Json& json) {
    if (type.binary == BinaryType::String) {
        return json.is_null() ? NullableString() : NullableString(json.get<std::string>());
    }
    Value value;
    dispatch_primitive(type.primitive, [&](auto tag) {
        using T = typename decltype(tag)::type;
        if (type.binary == BinaryType::Primitive) {
            value = Value(std::in_place_type<T>, json.get<T>());
        } else if (json.is_null()) {
            value.emplace<NullableArray<T>>();
        } else {
            value.emplace<NullableArray<T>>(json.get<std::vector<T>>());
        }
    });
    return value;
}

struct ReferenceFile {
    std::string name;
    Bytes bytes;   // the whole file
    Bytes stream;  // up to and including the end record
    ClassValue expected;
    const RecordCodec* codec;
};

// Calls `check` for every reference file, with the values its .json gives in the shape of
// the record's schema.
void for_each_reference_file(const std::function<void(const ReferenceFile&)>& check) {
    const auto dir = Testing::reference_dir();
    if (!dir) {
        GTEST_SKIP() << "the reference save files are not in this build";
    }
    bool any = false;
    for (const auto& entry : std::filesystem::directory_iterator(*dir)) {
        if (entry.path().extension() != ".bin") {
            continue;
        }
        any = true;
        ReferenceFile file;
        file.name = entry.path().filename().string();
        SCOPED_TRACE(file.name);
        const Json json = Json::parse(
            Testing::read_text(std::filesystem::path(entry.path()).replace_extension(".json")));
        file.codec = record_for(json.at("class").get<std::string>());
        ASSERT_NE(file.codec, nullptr) << "no record has class " << json.at("class");
        const Schema& schema = file.codec->schema();

        file.bytes = Testing::read_bytes(entry.path());
        const auto stream_bytes = json.at("stream_bytes").get<std::size_t>();
        ASSERT_EQ(file.bytes.size(), stream_bytes + json.at("trailing_bytes").get<std::size_t>());
        file.stream.assign(file.bytes.begin(),
                           file.bytes.begin() + static_cast<std::ptrdiff_t>(stream_bytes));

        const Json& stream_members = json.at("stream_members");
        const Json& values = json.at("members");
        ASSERT_EQ(stream_members.size(), schema.members.size());
        ASSERT_EQ(values.size(), schema.members.size());
        file.expected = {json.at("class"), json.at("library"), {}};
        auto value = values.begin();
        for (std::size_t i = 0; i < schema.members.size(); ++i, ++value) {
            ASSERT_EQ(schema.members[i].name, stream_members[i]) << "member " << i;
            file.expected.members.push_back(
                {schema.members[i].name, value_from_json(schema.members[i].type, *value)});
        }
        check(file);
    }
    ASSERT_TRUE(any) << "no .bin file in " << *dir;
}

TEST(NrbfReferenceFiles, DecodeToTheirValues) {
    for_each_reference_file([](const ReferenceFile& file) {
        SCOPED_TRACE(file.name);
        EXPECT_EQ(read(file.bytes, file.codec->schema()), file.expected);
    });
}

TEST(NrbfReferenceFiles, AreWrittenByteForByteFromTheirValues) {
    for_each_reference_file([](const ReferenceFile& file) {
        SCOPED_TRACE(file.name);
        EXPECT_EQ(write(file.expected), file.stream);
        EXPECT_EQ(file.codec->decode_and_encode(file.bytes), file.stream);
    });
}

TEST(NrbfReferenceFiles, EveryTruncationIsAnError) {
    for_each_reference_file([](const ReferenceFile& file) {
        for (std::size_t length = 0; length < file.stream.size(); ++length) {
            SCOPED_TRACE(file.name + " cut to " + std::to_string(length) + " bytes");
            const std::span<const std::uint8_t> prefix(file.stream.data(), length);
            EXPECT_THROW(read(prefix, file.codec->schema()), NrbfError);
        }
    });
}

TEST(NrbfReferenceFiles, BytesAfterTheEndRecordAreIgnored) {
    for_each_reference_file([](const ReferenceFile& file) {
        SCOPED_TRACE(file.name);
        // What a longer earlier content leaves behind: any bytes, records included.
        Bytes longer = file.stream;
        longer.insert(longer.end(), {0x06, 0xFF, 0xFF, 0xFF, 0xFF, 0x0B, 0x00, 0x42});
        longer.insert(longer.end(), file.stream.begin(), file.stream.end());
        EXPECT_EQ(read(longer, file.codec->schema()), file.expected);
    });
}

}  // namespace
}  // namespace BrumelGameEngine::Persistence::Nrbf
