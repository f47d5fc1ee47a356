// The progress file: a first launch, a save read back, a file left longer by an older write,
// and unreadable files.

#include <gtest/gtest.h>

#include "engine/core/Files.h"
#include "framework/persistence/nrbf/Writer.h"
#include "game/flow/PlayerInfoFile.h"
#include "support/EngineTest.h"

namespace BrumelGame {
namespace {

using Bytes = std::vector<std::uint8_t>;

class PlayerInfo : public engine::tests::EngineTest {};

TEST_F(PlayerInfo, WithoutAFileANewRecordStartsAndNothingIsWritten) {
    EXPECT_EQ(PlayerInfoFile::load(), (SaveDatas{1, 0, false}));
    EXPECT_FALSE(engine::files::exists(dataDir / "playerInfo.dat"));
    EXPECT_TRUE(log.errors().empty());
}

TEST_F(PlayerInfo, ASavedRecordLoadsBack) {
    PlayerInfoFile::save({7, 120, true});
    EXPECT_EQ(PlayerInfoFile::path(), dataDir / "playerInfo.dat");
    EXPECT_EQ(PlayerInfoFile::load(), (SaveDatas{7, 120, true}));
    PlayerInfoFile::save({8, 0, false});
    EXPECT_EQ(PlayerInfoFile::load(), (SaveDatas{8, 0, false}));
}

TEST_F(PlayerInfo, BytesLeftPastTheRecordByALongerOlderFileAreIgnored) {
    Bytes file = SaveDatas{3, 40, false}.encode();
    const Bytes older = SaveDatas{99, 99, true}.encode();
    file.insert(file.end(), older.begin(), older.end());
    engine::files::writeAtomically(PlayerInfoFile::path(), file);
    EXPECT_EQ(PlayerInfoFile::load(), (SaveDatas{3, 40, false}));
}

TEST_F(PlayerInfo, AnUnreadableFileIsKeptAsideAndANewRecordStarts) {
    const Bytes anotherClass = [] {
        BrumelGameEngine::Persistence::Nrbf::ClassValue object = SaveDatas{5, 5, false}.toClass();
        object.className = "BrumelGame.GameManager+Other";
        return BrumelGameEngine::Persistence::Nrbf::write(object);
    }();
    const Bytes cases[] = {{}, {0x00, 0x01}, anotherClass};
    for (const Bytes& bytes : cases) {
        SCOPED_TRACE(bytes.size());
        log.clear();
        engine::files::writeAtomically(PlayerInfoFile::path(), bytes);
        EXPECT_EQ(PlayerInfoFile::load(), SaveDatas{});
        EXPECT_FALSE(engine::files::exists(PlayerInfoFile::path()));
        ASSERT_EQ(log.errors().size(), 1u);
        EXPECT_NE(log.errors()[0].find(PlayerInfoFile::path().string()), std::string::npos)
            << log.errors()[0];
        EXPECT_NE(log.errors()[0].find("MS-NRBF: "), std::string::npos) << log.errors()[0];
    }
    EXPECT_EQ(engine::files::readAll(dataDir / "playerInfo.dat.unreadable"), Bytes{});
    EXPECT_EQ(engine::files::readAll(dataDir / "playerInfo.dat.unreadable-3"), anotherClass);
}

}  // namespace
}  // namespace BrumelGame
