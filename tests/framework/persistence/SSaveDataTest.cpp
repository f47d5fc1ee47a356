// The settings record: its log text, round trips of every kind of value, files that other
// builds wrote (another library name), another record's file, and a file overwritten in
// place by a shorter record.

#include <gtest/gtest.h>

#include <string>

#include "framework/persistence/SSaveData.h"
#include "framework/persistence/nrbf/NrbfError.h"
#include "framework/persistence/nrbf/Writer.h"

namespace BrumelGameEngine::Persistence {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Each field set here differs from the default that the first text test prints, so a field lost on
// the way through the codec shows up as a mismatch; mIsSoundMute alone keeps its default.
SSaveData typicalSettings() {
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
    EXPECT_EQ(SSaveData().toText(),
              "IsNewProfil 1 mCurrentStageReach 0 audio music 40 sfx volume 50 mute 0 lan 0 "
              "avatar Avatar name Player1 gui ");
}

TEST(SSaveDataText, TrimsOnlyTheAvatarAndLeavesNullStringsOut) {
    SSaveData data = typicalSettings();
    // The tab, spaces and newline around the avatar must go, while the name keeps its own spaces:
    // a label's space plus the name's gives the two spaces on either side of Bob in the expected
    // text.
    data.mAvatar = " \tcat \n";
    data.mName = " Bob ";
    data.mLastGuiPage.reset();
    EXPECT_EQ(data.toText(),
              "IsNewProfil 0 mCurrentStageReach 7 audio music 80 sfx volume 100 mute 0 lan 2 "
              "avatar cat name  Bob  gui ");
    data.mAvatar.reset();
    data.mName.reset();
    // A null string prints as nothing but its label and separators stay, which leaves two spaces
    // after "avatar" and after "name".
    EXPECT_NE(data.toText().find(" avatar  name  gui "), std::string::npos) << data.toText();
}

struct RoundTrip {
    const char* name;
    SSaveData record;
};

// Takes a plain function pointer, so the lambdas in the table must not capture. Each case starts
// from a new typical record and alters just the fields it is about.
SSaveData with(void (*change)(SSaveData&)) {
    SSaveData record = typicalSettings();
    change(record);
    return record;
}

// Long strings cross the one- and two-byte length prefixes; the empty strings share one
// object in the stream, which the reader must resolve to all three members.
const RoundTrip kRoundTrips[] = {
    {"defaults", SSaveData{}},
    {"typical", typicalSettings()},
    {"empty strings", with([](SSaveData& r) { r.mAvatar = r.mName = r.mLastGuiPage = ""; })},
    {"null strings", with([](SSaveData& r) { r.mAvatar = r.mName = r.mLastGuiPage = {}; })},
    {"null page name", with([](SSaveData& r) { r.mLastGuiPage.reset(); })},
    {"long strings", with([](SSaveData& r) {
         // Lengths are stored seven bits to a byte: 200 is above 127 and needs two bytes, 20,000
         // is above 16,383 and needs three.
         r.mAvatar = std::string(200, 'a');
         r.mName = std::string(20'000, 'n');
     })},
    {"non-ASCII text", with([](SSaveData& r) {
         // Mixes UTF-8 sequences of one to four bytes, so a length counted in characters instead
         // of bytes would cut the text short.
         r.mName = "Zoë Łukasz 日本語 \xF0\x9F\x8E\xAE";
         r.mAvatar = "Ωmega";
     })},
    {"zero characters", with([](SSaveData& r) { r.mName = std::string("Bob\0\0\0", 6); })},
    {"largest values", with([](SSaveData& r) {
         // 0xFFFF fills 16 bits and 255 fills 8, so a value narrowed or sign-extended on the way
         // would come back different.
         r.mIsNewProfil = 0xFFFF;
         r.mCurrentStageReached = r.mAudioMusicVolume = r.mAudioSfxVolume = r.mLanguage = 255;
         r.mIsSoundMute = 0xFFFF;
     })},
};

TEST(SSaveDataStream, EveryKindOfValueRoundTrips) {
    for (const RoundTrip& c : kRoundTrips) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SSaveData::decode(c.record.encode()), c.record);
    }
}

TEST(SSaveDataStream, AShorterRecordWrittenOverALongerFileReadsAsTheNewRecord) {
    const Bytes older = typicalSettings().encode();
    SSaveData newer;
    newer.mAvatar = "a";
    Bytes file = newer.encode();
    // The tail is copied from this offset in the older bytes, so the newer stream has to be the
    // shorter one or the iterator below would pass the end. The result is as long as the older
    // file: its start is the new record, its end is left over from the old one.
    ASSERT_LT(file.size(), older.size());
    file.insert(file.end(), older.begin() + static_cast<std::ptrdiff_t>(file.size()), older.end());
    EXPECT_EQ(SSaveData::decode(file), newer);
}

TEST(SSaveDataStream, LoadsUnderAnyLibraryName) {
    // Goes through the class value instead of encode() so that the library name can be replaced
    // before writing.
    Nrbf::ClassValue object = typicalSettings().toClass();
    object.libraryName = "BrumelGameEngine, Version=2.1.0.0, Culture=neutral, PublicKeyToken=null";
    EXPECT_EQ(SSaveData::decode(Nrbf::write(object)), typicalSettings());
}

TEST(SSaveDataStream, RefusesAnotherRecordsFileNamingItsClass) {
    const Nrbf::ClassValue progress{
        "BrumelGame.GameManager+SaveDatas",
        "BrumelGame, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null",
        {{"level", std::int32_t{3}}, {"coins", std::int32_t{0}}, {"no_ads", false}}};
    try {
        SSaveData::decode(Nrbf::write(progress));
        // FAIL returns from the test and does not throw, so the handler below sees just the
        // reader's own error.
        FAIL() << "a progress file was read as settings";
    } catch (const Nrbf::NrbfError& error) {
        EXPECT_NE(std::string(error.what()).find("'BrumelGame.GameManager+SaveDatas'"),
                  std::string::npos)
            << error.what();
    }
    // The conversion from a class value must check the class by itself too, without the reader in
    // front of it.
    EXPECT_THROW(SSaveData::fromClass(progress), Nrbf::NrbfError);
}

}  // namespace
}  // namespace BrumelGameEngine::Persistence
