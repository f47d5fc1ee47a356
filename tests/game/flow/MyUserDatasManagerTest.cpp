// The game's user data, driven by the persistent data manager as the game's boot does:
// weapons and games played across restarts, a missing user file, one that does not decode
// and one that cannot be read, weapon
// arrays of other lengths, and weapon ids that do not exist.

#include <gtest/gtest.h>

#include <cerrno>
#include <climits>
#include <memory>

#include "framework/persistence/PersistentDatasManager.h"
#include "framework/persistence/SSaveData.h"
#include "game/flow/MyUserDatasManager.h"
#include "tests/framework/persistence/PersistenceTest.h"

namespace BrumelGame {
namespace {

using BrumelGameEngine::PersistentDatasManager;
using BrumelGameEngine::SSaveData;
using UserData = MyUserDatasManager::sSaveUserData;
using Weapons = std::vector<bool>;

// Each test works on the files in the data directory. Every boot makes a new MyUserDatasManager,
// so nothing in memory carries over, and whatever a second boot still knows was read back from
// disk. The fixture shares ownership of the current one through `user`, so a test can go on
// driving it after boot() returns.
class UserDatas : public BrumelGameEngine::Persistence::Testing::PersistenceTest {
protected:
    // A start of the game: a new user-data manager attached, then profile 0 loaded.
    MyUserDatasManager& boot() {
        // The order matters: the new user-data manager has to be attached before Load(0), because
        // the load fills whichever one is attached at that moment.
        PersistentDatasManager& manager = launch();
        user = std::make_shared<MyUserDatasManager>();
        manager.SetUserDatasManager(user);
        manager.Load(0);
        return *user;
    }

    // Decodes what is on disk now, not what the manager holds, so a change that was made but not
    // saved shows up as a difference.
    UserData userFile() const { return UserData::decode(bytesOf("saveuserdata0.bin")); }

    std::shared_ptr<MyUserDatasManager> user;
};

TEST_F(UserDatas, AFirstLaunchWritesTheResetStateWithOnlyTheGunUnlocked) {
    MyUserDatasManager& data = boot();
    // Shifted by one so that ids just outside the range fit: id -1 reads expected[0], the gun (id
    // 0) reads expected[1], and id 4 reads expected[5]. Both outside ids must answer "locked".
    const bool expected[] = {false, true, false, false, false, false};
    for (int id = -1; id <= 4; ++id) {
        EXPECT_EQ(data.IsWeaponUnlocked(id), expected[id + 1]) << "weapon " << id;
    }
    EXPECT_FALSE(has("saveuserdata0.bin")) << "written with the settings, next frame";
    frames(1);
    EXPECT_EQ(userFile(), (UserData{Weapons{true, false, false, false}, 0}));
}

TEST_F(UserDatas, UnlockedWeaponsAndGamesPlayedAreSavedAtOnceAndSurviveARestart) {
    boot();
    frames(1);
    // The crossbow is id 2, hence the third entry. No frame runs before the file is decoded, so
    // the unlock itself has to do the writing.
    user->UnlockWeapon(MyUserDatasManager::CROSSBOW);
    EXPECT_EQ(userFile().weaponUnlocked, (Weapons{true, false, true, false})) << "before any frame";
    for (int game = 0; game < 3; ++game)
        user->IncreaseGamePlayed(1);
    EXPECT_EQ(userFile().nbGamePlayed, 3);

    // Replaces `user` with a new manager, so the crossbow and the count of 3 can come only from
    // the file.
    MyUserDatasManager& restarted = boot();
    EXPECT_TRUE(restarted.IsWeaponUnlocked(2));
    EXPECT_FALSE(restarted.IsWeaponUnlocked(1));
    EXPECT_EQ(restarted.GetNbGamePlayed(), 3);
}

TEST_F(UserDatas, WithSettingsButNoUserFileTheUserDataIsTheResetState) {
    SSaveData settings;
    settings.mIsNewProfil = 0;
    writeFile("newsavedata0.bin", settings.encode());
    MyUserDatasManager& data = boot();
    // The weapon array is optional, and the next line dereferences it, so the test stops here if
    // it is absent.
    ASSERT_TRUE(data.mSaveUserData.weaponUnlocked);
    EXPECT_EQ(*data.mSaveUserData.weaponUnlocked, (Weapons{true, false, false, false}));
    data.UnlockWeapon(MyUserDatasManager::SHOTGUN);
    EXPECT_EQ(userFile(), (UserData{Weapons{true, true, false, false}, 0}));
}

TEST_F(UserDatas, AWeaponIdOutside0To3IsRefusedWithAnErrorAndNothingChanges) {
    MyUserDatasManager& data = boot();
    // The first write waits for a frame. Without this one there would be no file to decode into
    // `before`.
    frames(1);
    const UserData before = userFile();
    // The nearest ids on both sides of 0 to 3, then the extremes of int. The log is cleared for
    // each id so that exactly one error belongs to it.
    for (const int id : {4, -1, INT_MIN, INT_MAX}) {
        log.clear();
        data.UnlockWeapon(id);
        ASSERT_EQ(log.errors().size(), 1u) << id;
        EXPECT_NE(log.errors()[0].find(std::to_string(id)), std::string::npos) << log.errors()[0];
    }
    EXPECT_EQ(data.mSaveUserData, before);
    EXPECT_EQ(userFile(), before);
}

TEST_F(UserDatas, WeaponEntriesAFileLacksTakeTheirResetValues) {
    // Entries present in the file win by position and only the missing ones take the reset value:
    // {false, true} becomes {false, true, false, false}, so even the gun stays locked. Entries
    // past the fourth are kept. The count of 5 games must come through in each case.
    const struct {
        const char* title;
        UserData file;
        Weapons loaded;
    } cases[] = {
        {"no array", UserData{std::nullopt, 5}, {true, false, false, false}},
        {"empty array", UserData{Weapons{}, 5}, {true, false, false, false}},
        {"two entries", UserData{Weapons{false, true}, 5}, {false, true, false, false}},
        {"six entries", UserData{Weapons(6, true), 5}, Weapons(6, true)},
    };
    writeFile("newsavedata0.bin", SSaveData{}.encode());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        writeFile("saveuserdata0.bin", c.file.encode());
        MyUserDatasManager& data = boot();
        EXPECT_EQ(data.mSaveUserData, (UserData{c.loaded, 5}));
        EXPECT_EQ(data.IsWeaponUnlocked(MyUserDatasManager::GUN), c.loaded[0]);
    }
}

TEST_F(UserDatas, AnUnreadableUserFileIsKeptAsideAndTheUserDataReset) {
    writeFile("newsavedata0.bin", SSaveData{}.encode());
    writeFile("saveuserdata0.bin", {0x00, 0x01, 0x02});
    MyUserDatasManager data;
    // Differs from the reset state in both fields, so a load that failed and simply left the old
    // values in place would be caught.
    data.mSaveUserData = UserData{Weapons(4, true), 9};  // what a previous load left
    data.Load(0);
    EXPECT_EQ(data.mSaveUserData, (UserData{Weapons{true, false, false, false}, 0}));
    EXPECT_EQ(bytesOf("saveuserdata0.bin.unreadable"), (Bytes{0x00, 0x01, 0x02}));
    ASSERT_EQ(log.errors().size(), 1u);
    EXPECT_NE(log.errors()[0].find("saveuserdata0.bin"), std::string::npos) << log.errors()[0];
}

// The unlocks a player bought must survive a boot whose read of them failed for a moment.
TEST_F(UserDatas, AUserFileThatCannotBeReadStaysInPlaceAndIsNotWrittenOver) {
    // Both the weapons and the count differ from the reset state, so writing the fallback data
    // over this file would be noticed.
    const UserData saved{Weapons{true, true, false, true}, 12};
    writeFile("newsavedata0.bin", SSaveData{}.encode());
    writeFile("saveuserdata0.bin", saved.encode());
    for (const int osError : {EIO, EMFILE, EINTR}) {
        SCOPED_TRACE(osError);
        log.clear();
        failReadsOf("saveuserdata0.bin", osError);
        MyUserDatasManager& data = boot();
        // Reads work again from here on, so what holds back the saves below is the remembered
        // failure of the load, not a fault still in force.
        engine::files::setReadFaultForTesting({});  // the fault passes; the boot is done
        ASSERT_EQ(log.errors().size(), 1u);
        EXPECT_NE(log.errors()[0].find("saveuserdata0.bin"), std::string::npos) << log.errors()[0];
        EXPECT_FALSE(has("saveuserdata0.bin.unreadable"));
        EXPECT_TRUE(data.IsWeaponUnlocked(MyUserDatasManager::GUN)) << "plays on with the gun";

        data.UnlockWeapon(MyUserDatasManager::CROSSBOW);  // saves at once
        data.IncreaseGamePlayed(1);
        // The third way to save, after the unlock and the game count. None of them, nor the frame
        // that follows, may touch the file.
        PersistentDatasManager::Instance()->Save();
        frames(1);
        EXPECT_EQ(userFile(), saved);
        // One error from the failed load and one from the first held write; the later attempts add
        // none.
        ASSERT_EQ(log.errors().size(), 2u) << "the held write is reported once";
        EXPECT_NE(log.errors()[1].find("Did not save the user data"), std::string::npos)
            << log.errors()[1];
    }
    EXPECT_EQ(boot().mSaveUserData, saved) << "the next boot reads it";
}

TEST_F(UserDatas, DeletingTheProfileRemovesTheUserFileAndWritesAFreshOne) {
    boot();
    user->UnlockWeapon(MyUserDatasManager::MACHINE_GUN);
    // The file goes at once, while its replacement waits for the next frame. That replacement
    // holds the reset state, so the unlock must be gone from memory as well.
    PersistentDatasManager::Instance()->Delete(0);
    EXPECT_FALSE(has("saveuserdata0.bin"));
    frames(1);
    EXPECT_EQ(userFile(), (UserData{Weapons{true, false, false, false}, 0}));
}

}  // namespace
}  // namespace BrumelGame
