// The persistent data manager over its files: first and later launches, the legacy file,
// files that do not decode and files that cannot be read, the once-per-frame flush and its
// retried failures, delete, the settings accessors and the stage arithmetic.

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "framework/persistence/PersistentDatasManager.h"
#include "framework/persistence/SSaveData.h"
#include "framework/persistence/nrbf/Writer.h"
#include "tests/framework/persistence/PersistenceTest.h"

namespace BrumelGameEngine::Persistence {
namespace {

using Testing::legacySettingsFile;
using Bytes = std::vector<std::uint8_t>;

// Records the cycle the manager drives; writes no file of its own.
class RecordingUserData : public cUserDatasManager {
public:
    void ResetSaveData() override { calls.push_back("ResetSaveData"); }
    void Save(int profile) override { calls.push_back("Save " + std::to_string(profile)); }
    // Reports success every time, so the tests never see the manager react to a failed user data
    // load.
    bool Load(int profile) override {
        calls.push_back("Load " + std::to_string(profile));
        return true;
    }
    void Delete(int profile) override { calls.push_back("Delete " + std::to_string(profile)); }
    // Counted apart from calls, because an entry per frame would break the exact call lists that
    // the tests compare.
    void Update(float delta) override {
        ++updates;
        lastDelta = delta;
    }
    void Display() override {}

    // The calls in order, each with its profile number where it has one; tests clear it to look at
    // a later step alone.
    std::vector<std::string> calls;
    int updates = 0;
    float lastDelta = 0.0f;
};

// A record that differs from a default one, so a test can tell a loaded file from a reset. Stage 7
// lies within the first ten levels, which lets Load keep it as the current stage.
SSaveData customSettings() {
    SSaveData record;
    record.mIsNewProfil = 0;
    record.mCurrentStageReached = 7;
    record.mAudioMusicVolume = 70;
    record.mName = "Ann";
    record.mLastGuiPage = "ShopMenu";
    return record;
}

class PersistentDatas : public Testing::PersistenceTest {
protected:
    // Starts a new run with a fresh recorder attached before any Load, so the list holds
    // everything that Load asks of the user data.
    PersistentDatasManager& launchWithUserData() {
        PersistentDatasManager& manager = launch();
        user = std::make_shared<RecordingUserData>();
        manager.SetUserDatasManager(user);
        return manager;
    }

    // Shared with the manager so that a test can read the record; null until launchWithUserData(),
    // and replaced by each further call to it.
    std::shared_ptr<RecordingUserData> user;
};

// A file with other values is put in place first: had creation read it, the record would not equal
// the defaults. The profile stays -1 until a Load.
TEST_F(PersistentDatas, CreationLogsAndResetsWithoutReadingAFile) {
    writeFile("newsavedata0.bin", customSettings().encode());
    PersistentDatasManager& manager = launch();
    EXPECT_TRUE(log.contains("Awake PersistentDatasManager"));
    EXPECT_EQ(manager.saveData(), SSaveData{});
    EXPECT_EQ(manager.currentProfilLoaded(), -1);
    EXPECT_EQ(manager.mNbLevelsPerWorld, 10);
    EXPECT_FALSE(manager.HasSaveData());
    EXPECT_FALSE(manager.isSavePending());
}

// With no file to read, Load still returns true, resets the record and the user data and leaves a
// save pending. The next frame carries that save out, and HasSaveData() keeps the answer from load
// time even though the file now exists.
TEST_F(PersistentDatas, FirstLaunchResetsAndWritesFreshFilesInTheNextFrameOnly) {
    PersistentDatasManager& manager = launchWithUserData();
    EXPECT_TRUE(manager.Load(0));
    EXPECT_FALSE(manager.HasSaveData());
    EXPECT_TRUE(manager.isSavePending());
    EXPECT_EQ(user->calls, (std::vector<std::string>{"ResetSaveData"})) << "no user data load";
    EXPECT_TRUE(dataFiles().empty()) << "nothing is written inside Load";

    frames(1);
    EXPECT_EQ(SSaveData::decode(bytesOf("newsavedata0.bin")), SSaveData{})
        << "written as a new profile";
    // A four-byte integer, low byte first.
    EXPECT_EQ(bytesOf("version_code.bin"), (Bytes{0x40, 0x00, 0x00, 0x00}));
    EXPECT_EQ(user->calls, (std::vector<std::string>{"ResetSaveData", "Save 0"}));
    EXPECT_FALSE(manager.isSavePending());
    EXPECT_FALSE(manager.HasSaveData()) << "for the rest of the first run";

    // The flush has cleared the pending save, so idle frames must not touch the disk.
    countWrites();
    frames(2);
    EXPECT_EQ(writes, 0);
}

TEST_F(PersistentDatas, ALaterLaunchReadsTheRecordThenTheUserData) {
    PersistentDatasManager& first = launch();
    first.Load(0);
    // No Save() is needed for these two changes: Load left a save pending, and the next frame
    // writes the record as it stands by then.
    first.SetMusicVolume(70);
    first.SetCurrentStageReached(7);
    frames(1);

    // launch() destroys the previous manager, so first must not be used from here on.
    PersistentDatasManager& later = launchWithUserData();
    later.Load(0);
    EXPECT_TRUE(later.HasSaveData());
    EXPECT_FALSE(later.isSavePending());
    EXPECT_EQ(later.GetMusicVolume(), 70);
    EXPECT_EQ(later.GetCurrentStage(), 7);
    EXPECT_EQ(user->calls, (std::vector<std::string>{"Load 0"}));
}

// Load derives the current stage from the stage reached, capped at the last level of the first
// world: 25 reached with 10 levels per world gives 9, and 7 stays 7. With 0 levels per world there
// is no cap and 25 stays 25. The stage reached itself is not altered.
TEST_F(PersistentDatas, LoadPutsTheCurrentStageInTheFirstWorld) {
    const struct {
        std::uint8_t reached;
        std::int32_t levelsPerWorld;
        std::uint8_t stage;
    } cases[] = {{25, 10, 9}, {7, 10, 7}, {10, 10, 9}, {9, 10, 9}, {25, 1, 0}, {25, 0, 25}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.reached) + " reached, " + std::to_string(c.levelsPerWorld) +
                     " levels per world");
        SSaveData record;
        record.mCurrentStageReached = c.reached;
        writeFile("newsavedata0.bin", record.encode());
        PersistentDatasManager& manager = launch();
        // Must be set before Load, which uses it for the cap; a new manager starts at 10.
        manager.mNbLevelsPerWorld = c.levelsPerWorld;
        manager.Load(0);
        EXPECT_EQ(manager.GetCurrentStage(), c.stage);
        EXPECT_EQ(manager.GetCurrentStageReached(), c.reached);
    }
}

TEST_F(PersistentDatas, SavesAskedSeveralTimesInAFrameWriteEachFileOnce) {
    PersistentDatasManager& manager = launchWithUserData();
    manager.Load(0);
    // Lets the first-launch save go out, so that the counts below cover only the saves asked for
    // here.
    frames(1);
    user->calls.clear();
    countWrites();

    manager.SetSfxVolume(10);
    manager.Save();
    manager.Save();
    EXPECT_EQ(writes, 0) << "deferred to the next frame";
    frames(1);
    EXPECT_EQ(writes, 2) << "the settings file and the version-code file";
    EXPECT_EQ(user->calls, (std::vector<std::string>{"Save 0"}));
    EXPECT_EQ(SSaveData::decode(bytesOf("newsavedata0.bin")).mAudioSfxVolume, 10);
    frames(1);
    EXPECT_EQ(writes, 2);
}

// Delete removes both the current and the legacy file at once, then has the user data deleted and
// reset, in that order. The defaults reach the disk only with the next frame's flush.
TEST_F(PersistentDatas, DeleteRemovesTheProfileAndLeavesFreshDefaultsAfterTheNextFrame) {
    PersistentDatasManager& manager = launchWithUserData();
    writeFile("newsavedata0.bin", customSettings().encode());
    writeFile("savedata0.bin", legacySettingsFile(3, "Old"));
    manager.Load(0);
    user->calls.clear();

    manager.Delete(0);
    EXPECT_FALSE(has("newsavedata0.bin"));
    EXPECT_FALSE(has("savedata0.bin"));
    EXPECT_EQ(user->calls, (std::vector<std::string>{"Delete 0", "ResetSaveData"}));
    EXPECT_EQ(manager.saveData(), SSaveData{});
    frames(1);
    EXPECT_EQ(SSaveData::decode(bytesOf("newsavedata0.bin")), SSaveData{});
    EXPECT_FALSE(has("savedata0.bin")) << "the legacy file is never written";
}

// No user data manager is attached here, so this also runs Load and Delete without one. Deleting
// profile 2 leaves profile 0 loaded from its own file, and since that file exists, no save is
// pending.
TEST_F(PersistentDatas, DeletingAnotherProfileReloadsProfile0) {
    writeFile("newsavedata0.bin", customSettings().encode());
    writeFile("newsavedata2.bin", SSaveData{}.encode());
    PersistentDatasManager& manager = launch();
    manager.Load(2);
    manager.Delete(2);
    EXPECT_FALSE(has("newsavedata2.bin"));
    EXPECT_EQ(manager.currentProfilLoaded(), 0);
    EXPECT_EQ(manager.GetPlayerName(0), "Ann");
    EXPECT_FALSE(manager.isSavePending());
}

// Without a current file the legacy one counts as save data, and its decoded text goes to the log.
// The next save writes the current file only; from then on its volume 12 wins over the 55 in the
// legacy file.
TEST_F(PersistentDatas, TheLegacyFileIsReadOnlyWhileThereIsNoCurrentFile) {
    const Bytes legacy = legacySettingsFile(4, "Bob");
    writeFile("savedata0.bin", legacy);
    PersistentDatasManager& manager = launchWithUserData();
    manager.Load(0);
    EXPECT_TRUE(manager.HasSaveData());
    EXPECT_EQ(manager.GetCurrentStage(), 4);
    // The name comes back at its fixed width of nine with the padding zeros kept. The explicit
    // length is needed because a plain literal would end at the first zero.
    EXPECT_EQ(manager.GetPlayerName(0), std::string("Bob\0\0\0\0\0\0", 9));
    EXPECT_TRUE(log.contains(decodeLegacySaveData(legacy).toText()));
    EXPECT_EQ(user->calls, (std::vector<std::string>{"Load 0"}));

    manager.SetMusicVolume(12);
    manager.Save();
    frames(1);
    EXPECT_EQ(bytesOf("savedata0.bin"), legacy) << "kept, never rewritten";
    PersistentDatasManager& later = launch();
    later.Load(0);
    EXPECT_EQ(later.GetMusicVolume(), 12) << "the current file takes precedence";
}

// A file that cannot be read is kept under another name, named in an error with the reader's
// reason, and the load goes on as if it were missing.
struct UnreadableCase {
    // Doubles as the test's name, so it must be unique and hold only letters, digits and
    // underscores.
    const char* title;
    const char* file;
    Bytes bytes;
    const char* reason;  // part of the reader's error

    // Prints the title in place of a dump of the file's bytes.
    friend void PrintTo(const UnreadableCase& c, std::ostream* out) { *out << c.title; }
};

// Keeps the valid start of a stream, so reading gets past the header and fails further on, unlike
// the junk case.
Bytes truncatedSettings() {
    Bytes bytes = customSettings().encode();
    bytes.resize(bytes.size() / 2);
    return bytes;
}

// A well-formed stream that holds a different class, so it is the record's class name that gets it
// refused, not its layout.
Bytes progressRecordFile() {
    return Nrbf::write(
        {"BrumelGame.GameManager+SaveDatas",
         "BrumelGame, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null",
         {{"level", std::int32_t{3}}, {"coins", std::int32_t{0}}, {"no_ads", false}}});
}

class UnreadableSettings : public PersistentDatas,
                           public testing::WithParamInterface<UnreadableCase> {};

// Whichever file is bad, the load moves it aside byte for byte, logs one error with both paths and
// the reason, and then acts as on a first launch: defaults, a user data reset without a load, and
// a pending save.
TEST_P(UnreadableSettings, AreKeptAsideLoggedAndLoadedAsMissing) {
    const UnreadableCase& c = GetParam();
    writeFile(c.file, c.bytes);
    PersistentDatasManager& manager = launchWithUserData();
    manager.Load(0);

    const std::string aside = std::string(c.file) + ".unreadable";
    EXPECT_FALSE(has(c.file));
    EXPECT_EQ(bytesOf(aside), c.bytes);
    // An assertion that ends the test, because the next line indexes the first error.
    ASSERT_EQ(log.errors().size(), 1u);
    const std::string error = log.errors()[0];
    EXPECT_NE(error.find((dataDir / c.file).string()), std::string::npos) << error;
    EXPECT_NE(error.find((dataDir / aside).string()), std::string::npos) << error;
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;

    EXPECT_EQ(manager.saveData(), SSaveData{});
    EXPECT_EQ(user->calls, (std::vector<std::string>{"ResetSaveData"}));
    EXPECT_TRUE(manager.isSavePending());
    frames(1);
    EXPECT_EQ(SSaveData::decode(bytesOf("newsavedata0.bin")), SSaveData{});
    EXPECT_EQ(bytesOf(aside), c.bytes) << "the next save leaves the kept file alone";
}

// The junk case names record type 106 because that is the character code of its first byte, 'j'.
// The short legacy file has 100 bytes where 146 are expected. The odd version code has three bytes
// and fails with no settings file present at all.
INSTANTIATE_TEST_SUITE_P(
    Files, UnreadableSettings,
    testing::Values(
        UnreadableCase{"not_a_stream", "newsavedata0.bin", Bytes{'j', 'u', 'n', 'k'},
                       "does not start with a serialization header (found unknown record "
                       "type 106) (at byte offset 0)"},
        UnreadableCase{"cut_in_half", "newsavedata0.bin", truncatedSettings(),
                       "are left (at byte offset "},
        UnreadableCase{"another_record", "newsavedata0.bin", progressRecordFile(),
                       "'BrumelGame.GameManager+SaveDatas'"},
        UnreadableCase{"short_legacy_file", "savedata0.bin", Bytes(100, 0), "146"},
        UnreadableCase{"odd_version_code", "version_code.bin", Bytes{0x40, 0, 0},
                       "exactly 4 bytes"}),
    [](const testing::TestParamInfo<UnreadableCase>& info) { return info.param.title; });

// Being set aside makes the current file count as missing, so the legacy file gets its turn and
// the run still has save data.
TEST_F(PersistentDatas, AnUnreadableCurrentFileFallsBackToTheLegacyFile) {
    writeFile("newsavedata0.bin", {'j', 'u', 'n', 'k'});
    writeFile("savedata0.bin", legacySettingsFile(6, "Eve"));
    PersistentDatasManager& manager = launch();
    manager.Load(0);
    EXPECT_TRUE(manager.HasSaveData());
    EXPECT_EQ(manager.GetCurrentStage(), 6);
    EXPECT_TRUE(has("newsavedata0.bin.unreadable"));
}

// The first load moves its file away, which frees the name for the second one. As the plain
// ".unreadable" name is then taken, the second file gets "-2" and both survive.
TEST_F(PersistentDatas, AnotherUnreadableFileDoesNotReplaceTheOneKeptBefore) {
    writeFile("newsavedata0.bin", {'f', 'i', 'r', 's', 't'});
    launch().Load(0);
    writeFile("newsavedata0.bin", {'s', 'e', 'c', 'o', 'n', 'd'});
    launch().Load(0);
    EXPECT_EQ(bytesOf("newsavedata0.bin.unreadable"), (Bytes{'f', 'i', 'r', 's', 't'}));
    EXPECT_EQ(bytesOf("newsavedata0.bin.unreadable-2"), (Bytes{'s', 'e', 'c', 'o', 'n', 'd'}));
}

TEST_F(PersistentDatas, AFailedSaveStaysPendingAndIsRetriedAtABoundedRateWithOneErrorLine) {
    PersistentDatasManager& manager = launch();
    manager.Load(0);
    // Flushes the first-launch save, so there is a good file on disk to compare with after the
    // failure.
    frames(1);
    const Bytes before = bytesOf("newsavedata0.bin");

    manager.SetMusicVolume(5);
    manager.Save();
    int attempts = 0;
    // Counts attempts at the "write" stage and then fails each at "flush". One attempt counts once
    // because the failed settings file ends it before the version-code file is begun.
    engine::files::setWriteFaultForTesting([&attempts](std::string_view stage) {
        attempts += stage == "write" ? 1 : 0;
        return stage == "flush";
    });
    frames(1);
    ASSERT_EQ(log.errors().size(), 1u);
    EXPECT_NE(log.errors()[0].find("Could not save profile 0"), std::string::npos)
        << log.errors()[0];
    EXPECT_NE(log.errors()[0].find("newsavedata0.bin"), std::string::npos) << log.errors()[0];
    EXPECT_EQ(bytesOf("newsavedata0.bin"), before);
    EXPECT_TRUE(manager.isSavePending()) << "the volume change is not dropped";
    EXPECT_EQ(attempts, 1);

    // Thirty frames make half a second, so a frame here lasts a sixtieth of a second.
    frames(30);  // half a second
    EXPECT_EQ(attempts, 1) << "not retried every frame";
    // This ends 180 frames, or three seconds, after the first attempt. Retries about a second
    // apart give attempts at 0, 1 and 2 seconds, and the one due at 3 may fall on either side of
    // the last frame, hence three or four.
    frames(150);  // two and a half seconds more
    EXPECT_GE(attempts, 3);
    EXPECT_LE(attempts, 4);
    EXPECT_EQ(log.errors().size(), 1u) << "one error line, not one per attempt";

    engine::files::setWriteFaultForTesting({});
    // One frame more than a second, so that a retry is sure to fall due.
    frames(61);
    EXPECT_FALSE(manager.isSavePending());
    EXPECT_EQ(SSaveData::decode(bytesOf("newsavedata0.bin")).mAudioMusicVolume, 5)
        << "written without another Save()";
    EXPECT_TRUE(log.contains("Saved profile 0 after failed attempts"));

    manager.Save();
    // Setting the fault after Save() is early enough, because the write waits for the next frame.
    engine::files::setWriteFaultForTesting([](std::string_view stage) { return stage == "flush"; });
    frames(1);
    // The successful save ended the first run of failures, so this one gets an error line of its
    // own.
    EXPECT_EQ(log.errors().size(), 2u) << "a new run of failures is reported again";
}

// A good save whose read fails for a moment (an I/O error, no file handle left, an open
// interrupted by a signal) is neither kept aside nor replaced by defaults.
TEST_F(PersistentDatas, ASaveThatCannotBeReadStaysInPlaceAndIsNotWrittenOver) {
    const struct {
        const char* file;
        Bytes bytes;
        int osError;
    } cases[] = {
        {"newsavedata0.bin", customSettings().encode(), EIO},
        {"newsavedata0.bin", customSettings().encode(), EMFILE},
        {"newsavedata0.bin", customSettings().encode(), EINTR},
        {"savedata0.bin", legacySettingsFile(4, "Bob"), EIO},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " failing with errno " + std::to_string(c.osError));
        // The cases share one data folder, so files from the case before would upset the listing
        // below.
        std::filesystem::remove_all(dataDir.path());
        std::filesystem::create_directories(dataDir.path());
        writeFile(c.file, c.bytes);
        log.clear();
        // Set before the load and lifted right after it, so only this load meets the fault.
        failReadsOf(c.file, c.osError);
        PersistentDatasManager& manager = launchWithUserData();
        manager.Load(0);
        engine::files::setReadFaultForTesting({});  // the fault passes; the load is done

        ASSERT_EQ(log.errors().size(), 1u);
        EXPECT_NE(log.errors()[0].find((dataDir / c.file).string()), std::string::npos)
            << log.errors()[0];
        EXPECT_NE(log.errors()[0].find(std::strerror(c.osError)), std::string::npos)
            << log.errors()[0];
        // The listing shows that the file was neither renamed nor joined by a new one, unlike a
        // file that reads but does not decode.
        EXPECT_EQ(dataFiles(), std::vector<std::string>{c.file}) << "nothing kept aside";
        EXPECT_FALSE(manager.isSavePending());
        EXPECT_FALSE(manager.HasSaveData());
        EXPECT_EQ(manager.saveData(), SSaveData{}) << "plays on with the defaults";
        // A missing file leads to the reset alone; here the load of the user data follows it,
        // since the profile does exist.
        EXPECT_EQ(user->calls, (std::vector<std::string>{"ResetSaveData", "Load 0"}))
            << "the user data is still loaded";

        manager.SetMusicVolume(9);
        manager.Save();
        frames(2);
        // The manager holds defaults plus one changed volume, and writing those would destroy the
        // good save.
        EXPECT_EQ(bytesOf(c.file), c.bytes);
        if (std::string_view(c.file) == "savedata0.bin") {
            EXPECT_FALSE(has("newsavedata0.bin"))
                << "it would take precedence over the legacy file";
        }
        // The save counts as done although the settings were held back: the user data and the
        // version code are still written, and nothing is left to retry.
        EXPECT_FALSE(manager.isSavePending());
        EXPECT_EQ(user->calls.back(), "Save 0");
        EXPECT_TRUE(has("version_code.bin"));
        ASSERT_EQ(log.errors().size(), 2u);
        EXPECT_NE(log.errors()[1].find("Did not save the settings of profile 0"), std::string::npos)
            << log.errors()[1];
        manager.Save();
        frames(1);
        EXPECT_EQ(log.errors().size(), 2u) << "reported once";

        // The hold on the settings file lasts only as long as the manager that failed to read it.
        PersistentDatasManager& later = launch();
        later.Load(0);
        EXPECT_TRUE(later.HasSaveData()) << "the next run reads the save";
    }
}

// No profile has been loaded, so the updates do not depend on a Load.
TEST_F(PersistentDatas, TheUserDataIsUpdatedEveryFrameWithTheFrameTime) {
    launchWithUserData();
    frames(3, 0.05f);
    EXPECT_EQ(user->updates, 3);
    EXPECT_FLOAT_EQ(user->lastDelta, 0.05f);
}

// Volumes are held to 0 through 100: 150 is stored as 100 and -5 as 0. Muting changes only what
// the getters return.
TEST_F(PersistentDatas, VolumesAreClampedAndReadAsZeroOnlyWhileMuteIsOne) {
    PersistentDatasManager& manager = launch();
    manager.SetMusicVolume(150);
    manager.SetSfxVolume(-5);
    EXPECT_EQ(manager.saveData().mAudioMusicVolume, 100);
    EXPECT_EQ(manager.saveData().mAudioSfxVolume, 0);

    manager.SetSfxVolume(30);
    manager.SetIsSoundMute(true);
    EXPECT_TRUE(manager.GetIsSoundMute());
    EXPECT_EQ(manager.GetMusicVolume(), 0);
    EXPECT_EQ(manager.GetSfxVolume(), 0);
    EXPECT_EQ(manager.saveData().mAudioMusicVolume, 100) << "the stored values stay";

    // Any value but zero reads as muted, yet only exactly 1 silences the volumes, so with 2 the
    // music volume still reads as the record's 40.
    SSaveData oddMute;
    oddMute.mIsSoundMute = 2;  // only a file can hold it
    writeFile("newsavedata0.bin", oddMute.encode());
    manager.Load(0);
    EXPECT_TRUE(manager.GetIsSoundMute());
    EXPECT_EQ(manager.GetMusicVolume(), 40);
}

// Profiles 0 to 2 share a single name: setting it for 2 changes what 0 returns, while 3 is ignored
// on writing and reads as "Player1". A page name set after a reset does not read back; one from a
// loaded file does.
TEST_F(PersistentDatas, OneNameForProfiles0To2AndNoPageNameAfterAReset) {
    PersistentDatasManager& manager = launch();
    manager.SetPlayerName("Ann", 3);
    EXPECT_EQ(manager.GetPlayerName(0), "Player1");
    manager.SetPlayerName("Ann", 2);
    EXPECT_EQ(manager.GetPlayerName(0), "Ann");
    EXPECT_EQ(manager.GetPlayerName(3), "Player1");

    EXPECT_EQ(manager.GetLastGuiPage(), std::nullopt);
    manager.SetLastGuiPage("MainMenu");
    EXPECT_EQ(manager.GetLastGuiPage(), std::nullopt);
    writeFile("newsavedata0.bin", customSettings().encode());
    manager.Load(0);
    EXPECT_EQ(manager.GetLastGuiPage(), "ShopMenu");
}

TEST_F(PersistentDatas, StageWorldAndLevelArithmetic) {
    PersistentDatasManager& manager = launch();
    // With ten levels per world, 9, 19 and 29 are last levels, as the stage after each starts a
    // new world. 255 counts too, because the stage after it wraps to 0.
    for (const int stage : {9, 19, 29, 255}) {
        manager.SetCurrentStage(static_cast<std::uint8_t>(stage));
        EXPECT_TRUE(manager.IsStageChanged()) << stage;
    }
    manager.SetCurrentStage(std::uint8_t{10});
    EXPECT_FALSE(manager.IsStageChanged());
    // Stage 23 splits into 23 % 10 = 3 and 23 / 10 = 2, both counted from 0.
    EXPECT_EQ(manager.GetLevelFromStage(23), 3);
    EXPECT_EQ(manager.GetWorldFromStage(23), 2);

    // The previous and next stage are worked out in a single byte, so they wrap at both ends.
    manager.SetCurrentStage(std::uint8_t{0});
    EXPECT_EQ(manager.GetPrevStage(), 255);
    manager.SetCurrentStage(std::uint8_t{255});
    EXPECT_EQ(manager.GetNextStage(), 0);

    // Setting the world goes to its first level, 3 * 10 = 30, whatever the level was before;
    // setting the level then gives 30 + 5 = 35.
    manager.SetCurrentWorld(3);
    EXPECT_EQ(manager.GetCurrentStage(), 30);
    manager.SetCurrentLevel(5);
    EXPECT_EQ(manager.GetCurrentStage(), 35);
    // These setters throw instead of wrapping: world 26 would be stage 260, and the other two come
    // out negative.
    EXPECT_THROW(manager.SetCurrentWorld(26), std::overflow_error);
    EXPECT_THROW(manager.SetCurrentWorld(-1), std::overflow_error);
    EXPECT_THROW(manager.SetCurrentLevel(-40), std::overflow_error);
    EXPECT_EQ(manager.GetCurrentStage(), 35) << "a rejected stage changes nothing";

    // The casts select the overload that takes a world and a level. Unlike the setters above it
    // wraps: 2 * 10 + 300 = 320 becomes 64, and 20 - 25 = -5 becomes 251.
    manager.SetCurrentStage(std::int16_t{2}, std::int16_t{300});
    EXPECT_EQ(manager.GetCurrentStage(), 64) << "20 + 300 wraps at 256";
    manager.SetCurrentStage(std::int16_t{2}, std::int16_t{-25});
    EXPECT_EQ(manager.GetCurrentStage(), 251);

    // Zero levels per world must not lead to a division by zero; everything then lies in world 0
    // and the level equals the stage.
    manager.mNbLevelsPerWorld = 0;
    EXPECT_EQ(manager.GetWorldFromStage(23), 0);
    EXPECT_EQ(manager.GetLevelFromStage(23), 23);
}

// Setting a lower stage is ignored, so 3 leaves 5 in place. Increasing has no such guard and wraps
// in a byte: 5 + 300 = 305 becomes 49, and 49 - 50 = -1 becomes 255.
TEST_F(PersistentDatas, TheStageReachedOnlyRisesUnlessIncreasedPastTheWrap) {
    PersistentDatasManager& manager = launch();
    manager.SetCurrentStageReached(5);
    manager.SetCurrentStageReached(3);
    EXPECT_EQ(manager.GetCurrentStageReached(), 5);
    manager.IncreaseCurrentStageReached(300);
    EXPECT_EQ(manager.GetCurrentStageReached(), 49);
    manager.IncreaseCurrentStageReached(-50);
    EXPECT_EQ(manager.GetCurrentStageReached(), 255);
}

}  // namespace
}  // namespace BrumelGameEngine::Persistence
