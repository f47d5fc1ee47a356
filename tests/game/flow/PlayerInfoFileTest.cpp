// The progress file: a first launch, a save read back, a file left longer by an older write,
// files that do not decode and files that cannot be read.

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "engine/core/Files.h"
#include "framework/persistence/nrbf/Writer.h"
#include "game/flow/PlayerInfoFile.h"
#include "support/EngineTest.h"

namespace BrumelGame {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Runs PlayerInfoFile against the test's own data directory, with a read fault that single tests
// switch on.
class PlayerInfo : public engine::tests::EngineTest {
protected:
    // The fault is set through a free function and so outlives the test object. Clearing it here
    // covers a test that an ASSERT ends early, which would otherwise leave a lambda holding
    // references to dead locals.
    ~PlayerInfo() override { engine::files::setReadFaultForTesting({}); }
};

TEST_F(PlayerInfo, WithoutAFileANewRecordStartsAndNothingIsWritten) {
    // A new record is level 1 with no coins.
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
    // Two whole records back to back: decoding has to stop at the end of the first and give 3 and
    // 40, never 99.
    Bytes file = SaveDatas{3, 40, false}.encode();
    const Bytes older = SaveDatas{99, 99, true}.encode();
    file.insert(file.end(), older.begin(), older.end());
    engine::files::writeAtomically(PlayerInfoFile::path(), file);
    EXPECT_EQ(PlayerInfoFile::load(), (SaveDatas{3, 40, false}));
}

TEST_F(PlayerInfo, AnUnreadableFileIsKeptAsideAndANewRecordStarts) {
    // A well-formed stream whose class name alone is wrong, so it gets past the parsing and must
    // be refused for its class.
    const Bytes anotherClass = [] {
        BrumelGameEngine::Persistence::Nrbf::ClassValue object = SaveDatas{5, 5, false}.toClass();
        object.className = "BrumelGame.GameManager+Other";
        return BrumelGameEngine::Persistence::Nrbf::write(object);
    }();
    // The order counts: each refused file is moved aside under a new name, so the empty one
    // becomes ".unreadable" and the third ".unreadable-3", as checked after the loop.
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

TEST_F(PlayerInfo, AFileThatCannotBeReadStaysInPlaceAndIsNotWrittenOver) {
    const Bytes saved = SaveDatas{42, 900, true}.encode();
    engine::files::writeAtomically(PlayerInfoFile::path(), saved);
    const std::filesystem::path file = PlayerInfoFile::path();
    for (const int osError : {EIO, ENFILE, EINTR}) {
        SCOPED_TRACE(osError);
        log.clear();
        // Returns the error for the progress file alone and 0, meaning no fault, for other paths.
        // It captures locals by reference, so it must be cleared before they go out of scope.
        engine::files::setReadFaultForTesting(
            [&](const std::filesystem::path& read) { return read == file ? osError : 0; });
        EXPECT_EQ(PlayerInfoFile::load(), SaveDatas{}) << "a new record to play on with";
        engine::files::setReadFaultForTesting({});
        ASSERT_EQ(log.errors().size(), 1u);
        EXPECT_NE(log.errors()[0].find(file.string()), std::string::npos) << log.errors()[0];
        EXPECT_NE(log.errors()[0].find(std::strerror(osError)), std::string::npos)
            << log.errors()[0];

        // The fault is already lifted, yet the save is refused: since the last load failed, the
        // record in memory does not come from the file and would replace level 42 with level 2.
        EXPECT_FALSE(PlayerInfoFile::save({2, 10, false}));
        EXPECT_FALSE(PlayerInfoFile::save({3, 20, false}));
        EXPECT_EQ(engine::files::readAll(file), saved);
        EXPECT_FALSE(engine::files::exists(dataDir / "playerInfo.dat.unreadable"));
        // The load logged the first error and the first refused save the second. The second
        // refused save is silent.
        EXPECT_EQ(log.errors().size(), 2u) << "the held write is reported once";
    }
    // This successful load is what lifts the hold, so it has to come before the save that follows.
    EXPECT_EQ(PlayerInfoFile::load(), (SaveDatas{42, 900, true}));
    EXPECT_TRUE(PlayerInfoFile::save({43, 950, true})) << "writes again once it has been read";
    EXPECT_EQ(PlayerInfoFile::load(), (SaveDatas{43, 950, true}));
}

}  // namespace
}  // namespace BrumelGame
