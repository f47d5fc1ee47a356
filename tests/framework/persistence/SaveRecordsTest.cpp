// The three save records: defaults, the settings record's log text, files that other
// builds of the game wrote (other library name, older or newer member lists), and files
// overwritten in place by a shorter record.

#include <gtest/gtest.h>

#include "framework/persistence/SSaveData.h"
#include "framework/persistence/nrbf/NrbfError.h"
#include "framework/persistence/nrbf/Reader.h"
#include "framework/persistence/nrbf/RecordLayout.h"
#include "framework/persistence/nrbf/Writer.h"
#include "framework/persistence/nrbf/records/SaveDatasRecord.h"
#include "framework/persistence/nrbf/records/SaveUserDataRecord.h"

namespace BrumelGameEngine::Persistence {
namespace {

using Bytes = std::vector<std::uint8_t>;

// The values differ from the defaults checked below, so a member that is dropped and falls back to
// its default is noticed.
SSaveData typical_settings() {
    SSaveData data;
    data.mIsNewProfil = 0;
    data.mCurrentStageReached = 7;
    data.mAudioMusicVolume = 80;
    data.mAudioSfxVolume = 100;
    data.mLanguage = 2;
    data.mAvatar = "avatar_03";
    data.mName = "Player";
    data.mLastGuiPage = "MainMenu";
    return data;
}

TEST(SSaveDataText, OfAResetRecordListsTheDefaults) {
    EXPECT_EQ(SSaveData().to_text(),
              "IsNewProfil 1 mCurrentStageReach 0 audio music 40 sfx volume 50 mute 0 lan 0 "
              "avatar Avatar name Player1 gui ");
}

TEST(SSaveDataText, TrimsOnlyTheAvatarAndLeavesNullStringsOut) {
    SSaveData data = typical_settings();
    data.mAvatar = " \tcat \n";
    data.mName = " Bob ";
    data.mLastGuiPage.reset();
    // The avatar loses its outer white space, the name keeps one space on each side, and the null
    // page name adds nothing after "gui ".
    EXPECT_EQ(data.to_text(),
              "IsNewProfil 0 mCurrentStageReach 7 audio music 80 sfx volume 100 mute 0 lan 2 "
              "avatar cat name  Bob  gui ");
    data.mAvatar.reset();
    data.mName.reset();
    EXPECT_NE(data.to_text().find(" avatar  name  gui "), std::string::npos) << data.to_text();
}

// Null and empty must stay apart: the avatar and page name are null while the name is an empty
// string, and the comparison fails if one comes back as the other. The weapon array is tried both
// as null and with four elements.
TEST(SaveRecords, RoundTripIncludingNullStringsAndANullArray) {
    SSaveData settings = typical_settings();
    settings.mAvatar.reset();
    settings.mName = "";
    settings.mLastGuiPage.reset();
    EXPECT_EQ(SSaveData::decode(settings.encode()), settings);

    const SaveUserDataRecord as_constructed;  // no weapon array yet
    EXPECT_EQ(SaveUserDataRecord::decode(as_constructed.encode()), as_constructed);
    SaveUserDataRecord after_reset;
    after_reset.weaponUnlocked = std::vector<bool>{true, false, false, false};
    after_reset.nbGamePlayed = 3;
    EXPECT_EQ(SaveUserDataRecord::decode(after_reset.encode()), after_reset);

    // The values are level, coins and no_ads in that order.
    const SaveDatasRecord progress{12, 3456, true};
    EXPECT_EQ(SaveDatasRecord::decode(progress.encode()), progress);
}

TEST(SaveRecords, AShorterRecordWrittenOverALongerFileReadsAsTheNewRecord) {
    const Bytes older = typical_settings().encode();
    SSaveData newer;
    newer.mAvatar = "a";
    Bytes file = newer.encode();
    ASSERT_LT(file.size(), older.size());
    // Appends the part of the older file that a shorter write in place would leave. Were the new
    // stream 300 bytes and the old one 320, the last 20 old bytes would follow it; decoding has to
    // stop at the end of the new record and ignore them.
    file.insert(file.end(), older.begin() + static_cast<std::ptrdiff_t>(file.size()), older.end());
    EXPECT_EQ(SSaveData::decode(file), newer);
}

TEST(SaveRecords, LoadUnderAnyLibraryName) {
    Nrbf::ClassValue object = typical_settings().to_class();
    // The class name stays as it was; with just the library name changed, the record must still be
    // accepted.
    object.library_name = "BrumelGameEngine, Version=2.1.0.0, Culture=neutral, PublicKeyToken=null";
    EXPECT_EQ(SSaveData::decode(Nrbf::write(object)), typical_settings());
}

TEST(SaveRecords, RefuseAnotherRecordsFile) {
    const Bytes progress_file = SaveDatasRecord().encode();
    try {
        SSaveData::decode(progress_file);
        FAIL() << "a progress file was read as settings";
    } catch (const Nrbf::NrbfError& error) {
        // The message has to quote the class that was found in the file, not merely say that the
        // class is wrong.
        EXPECT_NE(std::string(error.what()).find("'BrumelGame.GameManager+SaveDatas'"),
                  std::string::npos)
            << error.what();
    }
    // Checks a second pair of records, and the conversion alone, without a stream to read.
    EXPECT_THROW(SaveUserDataRecord::from_class(SaveDatasRecord().to_class()), Nrbf::NrbfError);
}

// The progress record as a later build might declare it, with a member added since.
struct ProgressWithGems {
    std::int32_t level = 1;
    std::int32_t coins = 0;
    bool no_ads = false;
    // The default is not zero, so a test can tell a member that kept its default from one that was
    // read as 0.
    std::int32_t gems = 5;
};

// Keeps the class and library names of the progress record, so that files of either layout pass as
// the same class. Of its four members just gems may be absent; the other three remain required.
constexpr Nrbf::RecordLayout kProgressWithGems{
    SaveDatasRecord::kClassName,
    SaveDatasRecord::kLibraryName,
    Nrbf::field("level", &ProgressWithGems::level),
    Nrbf::field("coins", &ProgressWithGems::coins),
    Nrbf::field("no_ads", &ProgressWithGems::no_ads),
    Nrbf::field("gems", &ProgressWithGems::gems, Nrbf::Presence::DefaultIfAbsent),
};

TEST(SaveRecords, SurviveAMemberAddedOrDroppedByAnotherBuild) {
    const Bytes older_file = SaveDatasRecord{4, 90, true}.encode();
    // The older file holds level 4, coins 90 and no_ads true but no gems, so gems keeps its
    // default of 5 while the rest come from the file.
    const ProgressWithGems upgraded =
        kProgressWithGems.from_class(Nrbf::read(older_file, kProgressWithGems.schema()));
    EXPECT_EQ(upgraded.level, 4);
    EXPECT_EQ(upgraded.coins, 90);
    EXPECT_TRUE(upgraded.no_ads);
    EXPECT_EQ(upgraded.gems, 5);

    // The other direction: the file carries gems 70, which the three-member record does not know
    // and must skip without disturbing 8, 10 and false.
    const Bytes newer_file = Nrbf::write(kProgressWithGems.to_class({8, 10, false, 70}));
    EXPECT_EQ(SaveDatasRecord::decode(newer_file), (SaveDatasRecord{8, 10, false}));

    // A member the record had from the start is required.
    Nrbf::ClassValue missing_coins = SaveDatasRecord().to_class();
    // Index 1 is coins, following the order level, coins, no_ads; if the members are ever
    // reordered, this index has to follow.
    missing_coins.members.erase(missing_coins.members.begin() + 1);
    EXPECT_THROW(SaveDatasRecord::decode(Nrbf::write(missing_coins)), Nrbf::NrbfError);
}

}  // namespace
}  // namespace BrumelGameEngine::Persistence
