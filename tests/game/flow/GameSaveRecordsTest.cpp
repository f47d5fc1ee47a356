// The game's two save records: the reference files through each record, round trips of the
// values each can hold, and files from builds with more or fewer members.

#include <gtest/gtest.h>

#include "framework/persistence/nrbf/NrbfError.h"
#include "framework/persistence/nrbf/Reader.h"
#include "framework/persistence/nrbf/RecordLayout.h"
#include "framework/persistence/nrbf/Writer.h"
#include "game/flow/MyUserDatasManager.h"
#include "game/flow/SaveDatas.h"
#include "tests/framework/persistence/ReferenceFiles.h"

namespace BrumelGame {
namespace {

namespace Nrbf = BrumelGameEngine::Persistence::Nrbf;
using Bytes = std::vector<std::uint8_t>;
using UserData = MyUserDatasManager::sSaveUserData;

// Checks that each save record survives the trip to bytes and back, and that its layout decides
// which files it accepts. A record becomes a class value, which the writer turns into bytes;
// decoding goes the opposite way and matches members against the layout. The reference files pin
// the exact bytes, and the later tests cover extreme values, foreign classes and changed member
// lists.
template <class Record>
void checkReferenceFilesOf() {
    Nrbf::Testing::forEachReferenceFile(
        [](std::string_view className) {
            // Answers with a schema only for this record's own class; for another class name it
            // returns null.
            return className == Record::kClassName ? &Record::schema() : nullptr;
        },
        [](const Nrbf::Testing::ReferenceFile& file) {
            SCOPED_TRACE(file.name);
            const Record record = Record::decode(file.bytes);
            EXPECT_EQ(record.toClass(), file.expected);
            // The output is compared with the file's stream, not with the bytes that were decoded.
            EXPECT_EQ(record.encode(), file.stream);
        });
}

TEST(GameSaveRecords, ReferenceFilesDecodeToTheirValuesAndEncodeByteForByte) {
    checkReferenceFilesOf<SaveDatas>();
    checkReferenceFilesOf<UserData>();
}

TEST(GameSaveRecords, ProgressRoundTrips) {
    for (const SaveDatas& record :
         {SaveDatas{}, SaveDatas{12, 3456, true}, SaveDatas{INT32_MAX, INT32_MIN, false}}) {
        EXPECT_EQ(SaveDatas::decode(record.encode()), record) << record.level;
    }
}

// A missing array and an empty one are different values and must stay so after decoding. The 300
// entries make a length that does not fit in one byte.
TEST(GameSaveRecords, UserDataRoundTripsWithNoEmptyAndFullWeaponArrays) {
    const UserData cases[] = {
        UserData{},  // as constructed: no array at all
        UserData{std::vector<bool>{}, 0},
        UserData{std::vector<bool>{true, false, false, true}, 42},
        UserData{std::vector<bool>(300, true), -1},
    };
    for (const UserData& record : cases) {
        SCOPED_TRACE(record.weaponUnlocked ? record.weaponUnlocked->size() : -1);
        EXPECT_EQ(UserData::decode(record.encode()), record);
    }
}

// Both records use the same format, so the refusal rests on the class described inside. The last
// check hands over a class value directly, without any bytes.
TEST(GameSaveRecords, EachRefusesTheOthersFile) {
    EXPECT_THROW(UserData::decode(SaveDatas{}.encode()), Nrbf::NrbfError);
    EXPECT_THROW(SaveDatas::decode(UserData{}.encode()), Nrbf::NrbfError);
    EXPECT_THROW(SaveDatas::fromClass(UserData{}.toClass()), Nrbf::NrbfError);
}

// The progress record as a later build might declare it, with a member added since.
struct ProgressWithGems {
    std::int32_t level = 1;
    std::int32_t coins = 0;
    bool no_ads = false;
    // This initial value is what remains when a file has no gems.
    std::int32_t gems = 5;
};

// It keeps the class and library names of SaveDatas, so each layout can be tried on the other's
// files. Only gems may be absent.
constexpr Nrbf::RecordLayout kProgressWithGems{
    SaveDatas::kClassName,
    SaveDatas::kLibraryName,
    Nrbf::field("level", &ProgressWithGems::level),
    Nrbf::field("coins", &ProgressWithGems::coins),
    Nrbf::field("no_ads", &ProgressWithGems::no_ads),
    Nrbf::field("gems", &ProgressWithGems::gems, Nrbf::Presence::DefaultIfAbsent),
};

TEST(GameSaveRecords, ProgressSurvivesAMemberAddedOrDroppedByAnotherBuild) {
    const Bytes olderFile = SaveDatas{4, 90, true}.encode();
    const ProgressWithGems upgraded =
        kProgressWithGems.fromClass(Nrbf::read(olderFile, kProgressWithGems.schema()));
    EXPECT_EQ(upgraded.level, 4);
    EXPECT_EQ(upgraded.coins, 90);
    EXPECT_TRUE(upgraded.no_ads);
    EXPECT_EQ(upgraded.gems, 5);

    // The 70 gems have no place in SaveDatas and are dropped, while the other three members are
    // read as usual.
    const Bytes newerFile = Nrbf::write(kProgressWithGems.toClass({8, 10, false, 70}));
    EXPECT_EQ(SaveDatas::decode(newerFile), (SaveDatas{8, 10, false}));

    // A member the record had from the start is required.
    Nrbf::ClassValue missingCoins = SaveDatas().toClass();
    // Members follow the declared order, level, coins, no_ads, so index 1 is coins.
    missingCoins.members.erase(missingCoins.members.begin() + 1);
    EXPECT_THROW(SaveDatas::decode(Nrbf::write(missingCoins)), Nrbf::NrbfError);
}

}  // namespace
}  // namespace BrumelGame
