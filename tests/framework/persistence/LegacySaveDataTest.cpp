// The fixed-layout settings file of older builds, and the UTF-8 repair its text ranges need.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "framework/persistence/LegacySaveData.h"
#include "framework/persistence/SaveFormatError.h"
#include "framework/persistence/nrbf/Utf8.h"

namespace BrumelGameEngine::Persistence {
namespace {

using Bytes = std::vector<std::uint8_t>;

void put(Bytes& bytes, std::size_t at, std::string_view text) {
    std::copy(text.begin(), text.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at));
}

// Distinct values in every field, and the unread bytes set so that reading them would show.
Bytes legacyFile() {
    Bytes bytes(kLegacySaveDataSize, 0);
    bytes[0] = 0x01;  // mIsNewProfil 0x0201: both bytes count
    bytes[1] = 0x02;
    bytes[2] = 23;    // stage reached
    bytes[3] = 60;    // music
    bytes[4] = 70;    // sfx
    bytes[5] = 0x01;  // mute
    bytes[6] = 0x00;
    bytes[7] = 4;  // language
    bytes[8] = 'X';
    put(bytes, 9, "Fox");
    put(bytes, 73, "Bob");
    bytes[82] = 'Y';
    put(bytes, 83, "MainMenu");
    return bytes;
}

TEST(LegacySaveData, TakesEachFieldFromItsFixedPlace) {
    const SSaveData record = decodeLegacySaveData(legacyFile());
    EXPECT_EQ(record.mIsNewProfil, 0x0201);
    EXPECT_EQ(record.mCurrentStageReached, 23);
    EXPECT_EQ(record.mAudioMusicVolume, 60);
    EXPECT_EQ(record.mAudioSfxVolume, 70);
    EXPECT_EQ(record.mIsSoundMute, 1);
    EXPECT_EQ(record.mLanguage, 4);
    EXPECT_EQ(record.mAvatar, "Fox" + std::string(61, '\0'));
    EXPECT_EQ(record.mLastGuiPage, "MainMenu" + std::string(55, '\0'));
}

TEST(LegacySaveData, ZeroBytesOfATextRangeAreCharactersOfTheString) {
    const SSaveData record = decodeLegacySaveData(legacyFile());
    ASSERT_TRUE(record.mName);
    EXPECT_EQ(record.mName->size(), 9u);
    EXPECT_EQ(*record.mName, std::string("Bob\0\0\0\0\0\0", 9));
}

TEST(LegacySaveData, BytesThatAreNotUtf8BecomeReplacementCharacters) {
    Bytes bytes = legacyFile();
    put(bytes, 73, "A\xFF\xC3");  // a stray byte, then a sequence cut short by the range's end
    bytes[81] = 0xC3;
    const SSaveData record = decodeLegacySaveData(bytes);
    EXPECT_EQ(*record.mName, "A\xEF\xBF\xBD\xEF\xBF\xBD" + std::string(5, '\0') + "\xEF\xBF\xBD");
}

TEST(LegacySaveData, AShortFileIsAnErrorNamingBothSizes) {
    const Bytes bytes(100, 0);
    try {
        decodeLegacySaveData(bytes);
        FAIL() << "a 100-byte file was read";
    } catch (const SaveFormatError& error) {
        EXPECT_NE(std::string(error.what()).find("146"), std::string::npos) << error.what();
        EXPECT_NE(std::string(error.what()).find("100"), std::string::npos) << error.what();
    }
    Bytes longer = legacyFile();
    longer.resize(300, 0xFF);
    EXPECT_EQ(decodeLegacySaveData(longer), decodeLegacySaveData(legacyFile()));
}

TEST(Utf8Repair, ReplacesEachIllFormedSubsequenceOnce) {
    const struct {
        std::string_view in;
        std::string_view out;
    } cases[] = {
        {"plain", "plain"},
        {"Zo\xC3\xAB", "Zo\xC3\xAB"},
        {"\x80", "\xEF\xBF\xBD"},
        {"\xC0\xAF", "\xEF\xBF\xBD\xEF\xBF\xBD"},  // overlong: two bad leads
        {"\xE2\x82", "\xEF\xBF\xBD"},              // cut-short sequence: one
        {"\xE2\x82"
         "A",
         "\xEF\xBF\xBD"
         "A"},                                                     // the next byte is kept
        {"\xED\xA0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},  // surrogate
        {"\xF4\x90\x80\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
    };
    for (const auto& c : cases) {
        const std::string repaired = Nrbf::replaceInvalidUtf8(c.in);
        EXPECT_EQ(repaired, c.out) << "input of " << c.in.size() << " bytes";
        EXPECT_FALSE(Nrbf::findInvalidUtf8(repaired)) << "the result is valid";
    }
}

}  // namespace
}  // namespace BrumelGameEngine::Persistence
