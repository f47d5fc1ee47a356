// Save files as JSON: what `write` makes of an object and what `show` makes of a stream, and
// the clear errors for objects, values and files that are not a save of the game.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "framework/persistence/SSaveData.h"
#include "framework/persistence/nrbf/NrbfError.h"
#include "framework/persistence/nrbf/Reader.h"
#include "framework/persistence/nrbf/Writer.h"
#include "game/flow/MyUserDatasManager.h"
#include "game/flow/SaveDatas.h"
#include "tests/tools/SaveToolTest.h"
#include "tools/brumel-save/SaveTool.h"
#include "tools/brumel-save/ToolErrors.h"

namespace BrumelTools::Save {
namespace {

namespace Nrbf = BrumelGameEngine::Persistence::Nrbf;
using BrumelGame::SaveDatas;
using BrumelGameEngine::SSaveData;
using UserData = BrumelGame::MyUserDatasManager::sSaveUserData;
using Bytes = std::vector<std::uint8_t>;
using ::testing::HasSubstr;
using Testing::writeError;

// Builds an object in the shape showFile gives back, so a round trip can be compared as one whole
// value. The zero for "trailing_bytes" matches a stream with nothing after its end record.
Json saveObject(std::string_view className, std::string_view library, Json members) {
    Json object = Json::object();
    object["class"] = className;
    object["library"] = library;
    object["members"] = std::move(members);
    object["trailing_bytes"] = 0;
    return object;
}

// Leaves members out in three ways: no "members" key, a few members of the settings record, and
// one member of another record. A missing member must come out as a default-constructed record has
// it.
TEST(SaveFileJson, WriteKeepsTheRecordDefaultsOfMembersLeftOut) {
    Json input = Json::object();
    input["class"] = SSaveData::kClassName;
    const Bytes allDefaults = writeFile(input);
    EXPECT_EQ(SSaveData::decode(allDefaults), SSaveData{});
    // The library name is read from the stream itself, to show that an input without "library"
    // gets the record's own name.
    EXPECT_EQ(Nrbf::read(allDefaults, SSaveData::schema()).libraryName, SSaveData::kLibraryName);

    // The same input is reused, so "members" springs into being here as an object holding just
    // these two entries.
    input["members"]["<mName>k__BackingField"] = "Zoé";
    input["members"]["<mAudioSfxVolume>k__BackingField"] = 7;
    input["library"] = "BrumelGameEngine, Version=2.1.0.0, Culture=neutral, PublicKeyToken=null";
    const Bytes someSet = writeFile(input);
    SSaveData expected;
    expected.mName = "Zoé";
    expected.mAudioSfxVolume = 7;
    EXPECT_EQ(SSaveData::decode(someSet), expected);
    EXPECT_EQ(Nrbf::read(someSet, SSaveData::schema()).libraryName, input["library"]);

    // Starts again from an empty object: the settings members left in the old one would be unknown
    // to this class and refused.
    input = Json::object();
    input["class"] = UserData::kClassName;
    input["members"]["nbGamePlayed"] = 3;
    // The left-out array defaults to an empty optional, which is null in JSON, not to an empty
    // list.
    EXPECT_EQ(UserData::decode(writeFile(input)), (UserData{std::nullopt, 3}));
}

// Writes an object, shows the bytes and expects the same object, which covers the encoding and
// decoding of a value together.
TEST(SaveFileJson, ShowThenWriteKeepsEveryKindOfValue) {
    // The prefix carries seven bits of length per byte, so 127 is the longest text with a one-byte
    // prefix. 300 is 2 * 128 + 44, stored as 0xAC (44 with the continuation bit) and then 0x02.
    const std::string longText(300, 'w');  // a two-byte length prefix
    // The values sit at the edges of their types: both ends of a signed 32-bit integer, 65535 for
    // 16 bits, 0 and 255 for a byte. Null and an empty array must stay distinct, a library name
    // other than the record's own must survive, and the text needs both multi-byte characters and
    // escaped quotes.
    const Json cases[] = {
        saveObject(UserData::kClassName, UserData::kLibraryName,
                   {{"weaponUnlocked", nullptr}, {"nbGamePlayed", -1}}),
        saveObject(UserData::kClassName, UserData::kLibraryName,
                   {{"weaponUnlocked", Json::array()},
                    {"nbGamePlayed", std::numeric_limits<std::int32_t>::max()}}),
        saveObject(
            SaveDatas::kClassName, "another build",
            {{"level", std::numeric_limits<std::int32_t>::min()}, {"coins", 0}, {"no_ads", false}}),
        saveObject(SSaveData::kClassName, SSaveData::kLibraryName,
                   {{"<mIsNewProfil>k__BackingField", 65535},
                    {"<mCurrentStageReached>k__BackingField", 255},
                    {"<mAudioMusicVolume>k__BackingField", 0},
                    {"<mAudioSfxVolume>k__BackingField", 100},
                    {"<mIsSoundMute>k__BackingField", 1},
                    {"<mLanguage>k__BackingField", 3},
                    {"<mAvatar>k__BackingField", nullptr},
                    {"<mName>k__BackingField", "Привет 🎮 \"quoted\""},
                    {"<mLastGuiPage>k__BackingField", longText}}),
    };
    for (const Json& object : cases) {
        SCOPED_TRACE(object.dump());
        // Comparing the whole object also checks the class, the library and that no bytes trail
        // the stream.
        EXPECT_EQ(showFile(writeFile(object)), object);
    }
}

TEST(SaveFileJson, WriteRefusesValuesTheMemberCannotHold) {
    struct Case {
        std::string_view className;
        const char* member;
        Json value;
        const char* problem;
    };
    // The numeric cases lie one step outside the range, such as 2147483648 against a maximum of
    // 2147483647. Array elements are counted from 0, so in [true, 1] the bad one is element 1.
    // Null suits the array member but not the integer one.
    const Case cases[] = {
        {SaveDatas::kClassName, "level", "3", "member 'level' must be an integer"},
        {SaveDatas::kClassName, "level", 1.5, "member 'level' must be an integer"},
        {SaveDatas::kClassName, "level", 2147483648U, "from -2147483648 to 2147483647"},
        {SaveDatas::kClassName, "no_ads", 1, "member 'no_ads' must be true or false"},
        {SSaveData::kClassName, "<mAudioMusicVolume>k__BackingField", 256, "from 0 to 255"},
        {SSaveData::kClassName, "<mIsNewProfil>k__BackingField", -1, "from 0 to 65535"},
        {SSaveData::kClassName, "<mAvatar>k__BackingField", 5, "must be a string or null"},
        {UserData::kClassName, "weaponUnlocked", Json::array({true, 1}),
         "element 1 of member 'weaponUnlocked' must be true or false"},
        {UserData::kClassName, "weaponUnlocked", Json::object(), "must be an array or null"},
        {UserData::kClassName, "nbGamePlayed", nullptr, "not null"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.member) + " = " + c.value.dump());
        Json input = Json::object();
        input["class"] = c.className;
        input["members"][c.member] = c.value;
        // writeError returns an empty string when the write succeeds, so a value wrongly accepted
        // fails here too.
        EXPECT_THAT(writeError(input), HasSubstr(c.problem));
    }
}

// Expects one message for both bad names, in input order, along with the names that would have
// worked. 'Coins' is unknown because member names are matched by case.
TEST(SaveFileJson, WriteNamesEveryUnknownMember) {
    Json input = Json::object();
    input["class"] = SaveDatas::kClassName;
    input["members"] = {{"level", 2}, {"lives", 3}, {"Coins", 4}};
    EXPECT_EQ(writeError(input),
              "class 'BrumelGame.GameManager+SaveDatas' has no members 'lives', 'Coins' (its "
              "members: 'level', 'coins', 'no_ads')");
}

TEST(SaveFileJson, WriteRefusesObjectsThatAreNoSaveFile) {
    // The class name in JSON quotes, ready to be spliced into the texts below. With a valid class
    // in place, the error has to come from the other key.
    const std::string progress = "\"" + std::string(SaveDatas::kClassName) + "\"";
    const struct {
        std::string json;
        const char* problem;
    } cases[] = {
        {"[]", "must be a JSON object, not an array"},
        {"{}", "either \"class\" (a save file) or \"notifications\""},
        {"{\"class\": " + progress + ", \"notifications\": []}", "not both"},
        {"{\"class\": \"Other.Thing\"}", "'Other.Thing', which is not a save record"},
        {"{\"class\": 3}", "\"class\" must be a string, not the number 3"},
        {"{\"class\": " + progress + ", \"memebers\": {}}", "unknown key 'memebers'"},
        {"{\"class\": " + progress + ", \"members\": [1]}", "\"members\" must be a JSON object"},
        {"{\"class\": " + progress + ", \"library\": null}", "\"library\" must be a string"},
        {"{\"class\": " + progress + ", \"trailing_bytes\": -1}", "\"trailing_bytes\" must be"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        // Each text parses as JSON, so the refusal comes from the checks on the object's shape.
        EXPECT_THAT(writeError(Json::parse(c.json)), HasSubstr(c.problem));
    }
}

// Cuts a valid stream at each length from 0 to one byte short of whole, and expects showFile to
// pass on what the reader says about that cut.
TEST(SaveFileJson, ShowGivesTheReaderErrorForEveryTruncation) {
    const Bytes stream = SaveDatas{5, 100, true}.encode();
    for (std::size_t length = 0; length < stream.size(); ++length) {
        SCOPED_TRACE("cut to " + std::to_string(length) + " bytes");
        // A view into the stream, not a copy, so the stream must outlive it.
        const std::span<const std::uint8_t> cut(stream.data(), length);
        std::string readerError;
        try {
            Nrbf::read(cut, SaveDatas::schema());
        } catch (const Nrbf::NrbfError& error) {
            // The expected text is taken from the reader at run time, which keeps this test free
            // of a table of messages and offsets.
            readerError = error.what();
        }
        // Must stop the test when the reader accepted the cut: readerError would be empty, and the
        // substring check below would then match any message.
        ASSERT_THAT(readerError, HasSubstr("at byte offset"));
        try {
            showFile(cut);
            ADD_FAILURE() << "a cut stream was shown";
        } catch (const std::exception& error) {
            // Catches the general exception type because the kind of error may differ with the
            // cut; length 0, for one, gives an UnknownFileError, as the next test shows. A
            // substring match leaves room for text around the reader's message.
            EXPECT_THAT(error.what(), HasSubstr(readerError));
        }
    }
}

TEST(SaveFileJson, ShowRefusesFilesOfNoKnownKind) {
    const auto text = [](std::string_view chars) { return Bytes(chars.begin(), chars.end()); };
    const Nrbf::Value one(std::in_place_type<std::int32_t>, 1);
    // A well-formed stream, so the refusal must rest on the class name. Its offset of 33 adds up
    // as 17 bytes of header, 11 for the library record with "Other", then 1 for the record type
    // and 4 for the object id before the name.
    const Bytes otherClass = Nrbf::write(Nrbf::ClassValue{"Other.Thing", "Other", {{"x", one}}});
    const struct {
        const char* name;
        Bytes bytes;
        const char* problem;
    } cases[] = {
        {"empty", {}, "neither a save file (MS-NRBF: "},
        {"text", text("hello world"), "the stream does not start with a serialization header"},
        {"another class", otherClass,
         "the stream holds class 'Other.Thing' (at byte offset 33), which is not a save record"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Another exception type would escape this handler and fail the test, so the kind of error
        // is checked as well as its text.
        try {
            showFile(c.bytes);
            ADD_FAILURE() << "shown";
        } catch (const UnknownFileError& error) {
            EXPECT_THAT(error.what(), HasSubstr(c.problem));
        }
    }
}

}  // namespace
}  // namespace BrumelTools::Save
