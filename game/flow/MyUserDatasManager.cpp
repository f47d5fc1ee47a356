/*
 * Keeps one user data record in memory and moves it to and from a file per profile. Load settles
 * what the record holds for each read outcome and then tops up the weapon entries, while
 * UnlockWeapon and IncreaseGamePlayed change the record and save it straight away. Load and Save
 * share unreadFile_: a failed read sets it, and Save then refuses that path until a later Load
 * clears it.
 */
#include "game/flow/MyUserDatasManager.h"

#include <stdexcept>
#include <string>

#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "framework/persistence/SaveFileReader.h"

namespace BrumelGame {

namespace {

// The reset value of one weapon entry, used both for filling short arrays and for answering about
// missing entries, so the two agree.
constexpr bool resetWeaponEntry(int id) {
    return id == MyUserDatasManager::GUN;
}

bool isWeaponId(int id) {
    return id >= MyUserDatasManager::GUN && id < MyUserDatasManager::MAX_WEAPONS;
}

}  // namespace

std::filesystem::path MyUserDatasManager::saveFile(int profile) {
    return engine::paths::persistentDataPath() /
           ("saveuserdata" + std::to_string(profile) + ".bin");
}

void MyUserDatasManager::ResetSaveData() {
    mSaveUserData.weaponUnlocked.emplace(MAX_WEAPONS, false);
    mSaveUserData.weaponUnlocked->at(GUN) = true;
    mSaveUserData.nbGamePlayed = 0;
}

void MyUserDatasManager::Save(int _profil) {
    const std::filesystem::path file = saveFile(_profil);
    // Compares paths, so only the profile that failed to load is held back. An empty unreadFile_
    // never matches, since saveFile always yields a name.
    if (file == unreadFile_) {
        if (!heldSaveReported_) {
            engine::logError("Did not save the user data to " + file.string() +
                             ": the file could not be read and is kept as it is");
            heldSaveReported_ = true;
        }
        return;
    }
    engine::files::writeAtomically(file, mSaveUserData.encode());
}

bool MyUserDatasManager::Load(int _profil) {
    using BrumelGameEngine::Persistence::SaveFileOutcome;
    const std::filesystem::path file = saveFile(_profil);
    auto loaded = BrumelGameEngine::Persistence::readSaveFile(file, &sSaveUserData::decode);
    // Each load starts with a clean slate, so a file that has become readable can be saved again
    // and a new failure is logged again.
    unreadFile_.clear();
    heldSaveReported_ = false;
    switch (loaded.outcome) {
        case SaveFileOutcome::Read:
            mSaveUserData = std::move(*loaded.record);
            break;
        case SaveFileOutcome::Undecodable:
            ResetSaveData();
            break;
        case SaveFileOutcome::ReadFailed:
            // The player's unlocks may be in there: play on with what we hold, write nothing
            // over it.
            unreadFile_ = file;
            break;
        case SaveFileOutcome::Missing:
            break;
    }
    // Runs for every outcome: a new record with no file gets the gun here, and a decoded one may
    // hold a short array or none.
    fillMissingWeapons();
    return true;
}

void MyUserDatasManager::fillMissingWeapons() {
    // Without this a profile whose user file is gone would have no weapon at all, not even
    // the gun every new player starts with.
    if (!mSaveUserData.weaponUnlocked) {
        mSaveUserData.weaponUnlocked.emplace();
    }
    std::vector<bool>& weapons = *mSaveUserData.weaponUnlocked;
    // Only appends, so stored entries keep their values. An array of two gains false for ids 2 and
    // 3, an empty one gains true, false, false, false.
    for (int id = static_cast<int>(weapons.size()); id < MAX_WEAPONS; ++id) {
        weapons.push_back(resetWeaponEntry(id));
    }
}

void MyUserDatasManager::Delete(int _profil) {
    engine::files::removeFile(saveFile(_profil));
}

void MyUserDatasManager::Update(float /*_delta*/) {}

void MyUserDatasManager::Display() {
    throw std::logic_error("MyUserDatasManager does not support Display");
}

bool MyUserDatasManager::IsWeaponUnlocked(int id) const {
    if (!isWeaponId(id)) {
        return false;
    }
    const auto& weapons = mSaveUserData.weaponUnlocked;
    // This const method cannot fill the array, so a missing entry is answered with its reset
    // value. The range check above has already ruled out negative ids, which makes the cast sound.
    if (!weapons || static_cast<std::size_t>(id) >= weapons->size()) {
        return resetWeaponEntry(id);
    }
    return (*weapons)[static_cast<std::size_t>(id)];
}

void MyUserDatasManager::UnlockWeapon(int id) {
    if (!isWeaponId(id)) {
        engine::logError("UnlockWeapon: there is no weapon " + std::to_string(id) +
                         " (weapons are 0 to " + std::to_string(MAX_WEAPONS - 1) + ")");
        return;
    }
    // Guarantees an entry for each valid id, so the index below stays in range even before any
    // Load or reset.
    fillMissingWeapons();
    (*mSaveUserData.weaponUnlocked)[static_cast<std::size_t>(id)] = true;
    Save(0);
}

void MyUserDatasManager::IncreaseGamePlayed(int _nb) {
    // Wraps like the stored 32-bit counter rather than overflowing.
    mSaveUserData.nbGamePlayed = static_cast<std::int32_t>(
        static_cast<std::uint32_t>(mSaveUserData.nbGamePlayed) + static_cast<std::uint32_t>(_nb));
    Save(0);
}

}  // namespace BrumelGame
