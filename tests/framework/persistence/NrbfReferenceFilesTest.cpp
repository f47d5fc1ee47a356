// The reference save files, written by another implementation of the format, against the
// codec: decoding, byte-exact writing, truncation and trailing bytes, for all three records.

#include <gtest/gtest.h>

#include <span>

#include "framework/persistence/SSaveData.h"
#include "framework/persistence/nrbf/NrbfError.h"
#include "framework/persistence/nrbf/Reader.h"
#include "framework/persistence/nrbf/Writer.h"
#include "tests/framework/persistence/RecordSchemas.h"
#include "tests/framework/persistence/ReferenceFiles.h"

namespace BrumelGameEngine::Persistence::Nrbf {
namespace {

using Bytes = std::vector<std::uint8_t>;
using Testing::ReferenceFile;

// Fixes the schema lookup to schemaOfClass, so the tests that use this helper only supply the
// check. The settings test calls the underlying function with a lookup of its own.
void forEachFile(const std::function<void(const ReferenceFile&)>& check) {
    Testing::forEachReferenceFile(&Testing::schemaOfClass, check);
}

TEST(NrbfReferenceFiles, DecodeToTheirValues) {
    forEachFile([](const ReferenceFile& file) {
        SCOPED_TRACE(file.name);
        EXPECT_EQ(read(file.bytes, *file.schema), file.expected);
    });
}

TEST(NrbfReferenceFiles, AreWrittenByteForByteFromTheirValues) {
    forEachFile([](const ReferenceFile& file) {
        SCOPED_TRACE(file.name);
        // The writer gets no schema, so the class, library and member types must all come from the
        // value.
        EXPECT_EQ(write(file.expected), file.stream);
    });
}

TEST(NrbfReferenceFiles, SettingsFilesRoundTripThroughTheRecord) {
    Testing::forEachReferenceFile(
        [](std::string_view className) {
            // Gives a schema for the settings class alone and null for every other class name.
            return className == SSaveData::kClassName ? &SSaveData::schema() : nullptr;
        },
        [](const ReferenceFile& file) {
            SCOPED_TRACE(file.name);
            // Going through the struct's own fields means that one lost or altered in either
            // direction shows up as a difference in the bytes.
            EXPECT_EQ(SSaveData::decode(file.bytes).encode(), file.stream);
        });
}

TEST(NrbfReferenceFiles, EveryTruncationIsAnError) {
    forEachFile([](const ReferenceFile& file) {
        // Starts with an empty stream and ends one byte short of the full one, so even a missing
        // last byte has to be an error.
        for (std::size_t length = 0; length < file.stream.size(); ++length) {
            SCOPED_TRACE(file.name + " cut to " + std::to_string(length) + " bytes");
            const std::span<const std::uint8_t> prefix(file.stream.data(), length);
            EXPECT_THROW(read(prefix, *file.schema), NrbfError);
        }
    });
}

TEST(NrbfReferenceFiles, BytesAfterTheEndRecordAreIgnored) {
    forEachFile([](const ReferenceFile& file) {
        SCOPED_TRACE(file.name);
        // What a longer earlier content leaves behind: any bytes, records included.
        Bytes longer = file.stream;
        longer.insert(longer.end(), {0x06, 0xFF, 0xFF, 0xFF, 0xFF, 0x0B, 0x00, 0x42});
        // A complete second copy follows, so a reader that went on past the first end record would
        // meet another header and class.
        longer.insert(longer.end(), file.stream.begin(), file.stream.end());
        EXPECT_EQ(read(longer, *file.schema), file.expected);
    });
}

}  // namespace
}  // namespace BrumelGameEngine::Persistence::Nrbf
