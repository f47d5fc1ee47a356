/*
 * Holds the settings of one profile and a stage counter in memory, and moves them to and from
 * disk. Load fills the record and sets the flags that decide whether the settings file may be
 * written; Save only raises mustSave, and onFrame does the writing later through writeSaveFiles.
 * The setters change the record alone, so a change reaches the disk only with a save. An attached
 * user-data manager is taken along on reset, load, save and delete. The stage arithmetic works on
 * mCurrentStage, which is separate from the stage reached that the record stores.
 */
#include "framework/persistence/PersistentDatasManager.h"

#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <utility>

#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "framework/core/GameVersionData.h"
#include "framework/persistence/SettingsFiles.h"

namespace BrumelGameEngine {

namespace {

// Takes the stage in 64 bits so that the check sees the true result before it is narrowed: with 10
// levels per world, world 25 gives 250 and passes, world 26 gives 260 and throws. `how` spells out
// the sum for the message.
std::uint8_t stageInRange(std::int64_t stage, const char* operation, const std::string& how) {
    if (stage < 0 || stage > 255) {
        throw std::overflow_error(std::string(operation) + ": stage " + std::to_string(stage) +
                                  " (" + how + ") is outside 0..255");
    }
    return static_cast<std::uint8_t>(stage);
}

}  // namespace

void PersistentDatasManager::onCreate() {
    Singleton<PersistentDatasManager>::onCreate();
    engine::log("Awake PersistentDatasManager");
    // Dropped before ResetSaveData, which would otherwise reset the attached user data as well.
    mUserDatasMgr.reset();
    mCurrentProfilLoaded = -1;
    mCurrentStage = 0;
    ResetSaveData();
    mNbLevelsPerWorld = 10;
    mNbWorlds = 1;
}

void PersistentDatasManager::onFrame() {
    // Real time, so that a save that keeps failing is retried while the game is paused too.
    if (mustSave && engine::Time::realtimeSinceStartup() >= nextSaveAttempt_) {
        writeSaveFiles();
    }
    // writeSaveFiles handles a FileError itself, so the user data still gets its update on a frame
    // whose save failed.
    if (mUserDatasMgr) {
        mUserDatasMgr->Update(engine::Time::deltaTime());
    }
}

// Writes the settings, the user data and the version code in that order. A FileError skips
// whatever comes after it, and the next attempt starts again from the first file, so files already
// written are simply written again.
void PersistentDatasManager::writeSaveFiles() {
    try {
        if (settingsUnread_) {
            // The profile's save is there but could not be read: what we hold is only the
            // defaults, and writing them would replace the player's settings.
            if (!heldSettingsReported_) {
                engine::logError("Did not save the settings of profile " +
                                 std::to_string(mCurrentProfilLoaded) +
                                 ": its save file could not be read and is kept as it is");
                // Load clears this flag, so the message appears once per load however many saves
                // follow.
                heldSettingsReported_ = true;
            }
        } else {
            Persistence::saveSettings(mCurrentProfilLoaded, mSaveData);
        }
        // Also runs when the settings are held back: only the settings file is protected by
        // settingsUnread_.
        if (mUserDatasMgr) {
            mUserDatasMgr->Save(mCurrentProfilLoaded);
        }
        Persistence::writeVersionCode(GameVersionData::version_code);
    } catch (const engine::files::FileError& error) {
        // The save stays pending: the next attempt writes whatever is current by then. One
        // error line per run of failures, not one per attempt.
        nextSaveAttempt_ = engine::Time::realtimeSinceStartup() + kSaveRetrySeconds;
        if (!saveFailing_) {
            engine::logError("Could not save profile " + std::to_string(mCurrentProfilLoaded) +
                             " (will try again every " +
                             std::to_string(static_cast<int>(kSaveRetrySeconds)) +
                             " s): " + error.what());
            saveFailing_ = true;
        }
        // mustSave is still true here, which brings onFrame back once nextSaveAttempt_ has passed.
        return;
    }
    if (saveFailing_) {
        engine::log("Saved profile " + std::to_string(mCurrentProfilLoaded) +
                    " after failed attempts");
        saveFailing_ = false;
    }
    mustSave = false;
    // Back to 0 so that the next Save() is written on the following frame, without a retry delay.
    nextSaveAttempt_ = 0.0;
}

void PersistentDatasManager::SetUserDatasManager(
    std::shared_ptr<cUserDatasManager> userDatasManager) {
    mUserDatasMgr = std::move(userDatasManager);
}

// Ends in one of three ways: file there but not readable (defaults, no save queued), no usable
// file (defaults, save queued), or record taken from a file.
bool PersistentDatasManager::Load(std::int16_t profile) {
    mCurrentProfilLoaded = profile;
    PatchToVersion(GameVersionData::version_code);
    Persistence::SaveFileRead<SSaveData> loaded = Persistence::loadSettings(profile);
    settingsUnread_ = loaded.outcome == Persistence::SaveFileOutcome::ReadFailed;
    heldSettingsReported_ = false;
    if (settingsUnread_) {
        // Play on with the defaults, but keep the user data the player has: its own file may
        // read, and a reset record must not be written over it either.
        ResetSaveData();
        if (mUserDatasMgr) {
            mUserDatasMgr->Load(profile);
        }
        return true;
    }
    // Only a missing or undecodable file gets here. read() is false for ReadFailed too, so that
    // case has to be handled first, or the user data would be reset and a save queued.
    if (!loaded.read()) {
        ResetSaveData();
        Save();
        return true;
    }
    mSaveData = std::move(*loaded.record);
    // Whatever the file held, a loaded profile no longer counts as new; HasSaveData tests this
    // field.
    mSaveData.mIsNewProfil = 0;
    mCurrentStage = mSaveData.mCurrentStageReached;
    // Play starts no further than the last stage of the first world: with 10 levels and stage 23
    // reached, mCurrentStage becomes 9 while the record keeps 23. The test for at least one level
    // matters because 0 - 1 would be stored as 255.
    if (mNbLevelsPerWorld >= 1 && mCurrentStage >= mNbLevelsPerWorld) {
        mCurrentStage = static_cast<std::uint8_t>(mNbLevelsPerWorld - 1);
    }
    if (mUserDatasMgr) {
        mUserDatasMgr->Load(profile);
    }
    return true;
}

void PersistentDatasManager::Save() {
    mustSave = true;
}

void PersistentDatasManager::ResetSaveData() {
    mSaveData = SSaveData{};
    mCurrentStage = mSaveData.mCurrentStageReached;
    if (mUserDatasMgr) {
        mUserDatasMgr->ResetSaveData();
    }
}

void PersistentDatasManager::Delete(std::int16_t profile) {
    mCurrentProfilLoaded = profile;
    // The settings go first: if this throws, the user data is still in place and profile 0 is not
    // loaded.
    Persistence::deleteSettings(profile);
    if (mUserDatasMgr) {
        mUserDatasMgr->Delete(profile);
    }
    // Also makes 0 the loaded profile. If profile 0 was the one deleted, no file is found and the
    // defaults are queued for saving.
    Load(0);
}

bool PersistentDatasManager::PatchToVersion(std::int32_t /*versionCode*/) {
    // Read so that a broken file is reported (and kept aside when it does not decode); every
    // version code written so far is the current one, so there is nothing to convert.
    Persistence::readVersionCode();
    return true;
}

// Muting leaves the stored volume alone, so unmuting brings it back.
int PersistentDatasManager::GetMusicVolume() const {
    return mSaveData.mIsSoundMute == 1 ? 0 : mSaveData.mAudioMusicVolume;
}

int PersistentDatasManager::GetSfxVolume() const {
    return mSaveData.mIsSoundMute == 1 ? 0 : mSaveData.mAudioSfxVolume;
}

void PersistentDatasManager::SetMusicVolume(int volume) {
    // Clamped before narrowing: 300 becomes 100, whereas the cast alone would make it 44.
    mSaveData.mAudioMusicVolume = static_cast<std::uint8_t>(std::clamp(volume, 0, 100));
}

void PersistentDatasManager::SetSfxVolume(int volume) {
    mSaveData.mAudioSfxVolume = static_cast<std::uint8_t>(std::clamp(volume, 0, 100));
}

void PersistentDatasManager::SetPlayerName(const std::string& name, std::uint16_t profile) {
    if (profile <= 2) {
        mSaveData.mName = name;
    }
}

std::string PersistentDatasManager::GetPlayerName(std::uint16_t profile) const {
    // The parameter is unsigned, so a profile of -1 arrives as 65535 and takes this branch.
    if (profile >= MAX_PROFIL) {
        return "Player1";
    }
    return mSaveData.mName.value_or("");
}

void PersistentDatasManager::SetLastGuiPage(const std::string& /*page*/) {}

// SetCurrentWorld checks the world's first stage, but adding the level is not checked. With 10
// levels per world, world 2 level 3 is stage 23, and world 25 level 7 is 257, stored as 1.
void PersistentDatasManager::SetCurrentStage(std::int16_t world, std::int16_t level) {
    SetCurrentWorld(world);
    mCurrentStage = static_cast<std::uint8_t>(mCurrentStage + level);
}

void PersistentDatasManager::SetCurrentWorld(int world) {
    const std::int64_t stage = std::int64_t{world} * mNbLevelsPerWorld;
    mCurrentStage =
        stageInRange(stage, "SetCurrentWorld",
                     "world " + std::to_string(world) + " x " + std::to_string(mNbLevelsPerWorld));
}

void PersistentDatasManager::SetCurrentLevel(int level) {
    // The world comes from the stage still held, and the level is not limited to that world: from
    // stage 23 with 10 levels per world, level 7 gives 27 and level 12 gives 32, which is in world
    // 3.
    const std::int64_t stage =
        std::int64_t{level} + std::int64_t{mNbLevelsPerWorld} * GetCurrentWorld();
    mCurrentStage =
        stageInRange(stage, "SetCurrentLevel",
                     "level " + std::to_string(level) + " + " + std::to_string(mNbLevelsPerWorld) +
                         " x world " + std::to_string(GetCurrentWorld()));
}

// Counterpart of GetLevelFromStage: with 10 levels per world, stage 23 is world 2, level 3. The
// zero test avoids a division by zero.
std::int16_t PersistentDatasManager::GetWorldFromStage(std::uint8_t stage) const {
    if (mNbLevelsPerWorld == 0) {
        return 0;
    }
    return static_cast<std::int16_t>(stage / mNbLevelsPerWorld);
}

std::int16_t PersistentDatasManager::GetLevelFromStage(std::uint8_t stage) const {
    if (mNbLevelsPerWorld == 0) {
        return stage;
    }
    return static_cast<std::int16_t>(stage % mNbLevelsPerWorld);
}

// With 10 levels per world, stage 8 gives false and stage 9 true, since stage 10 opens world 1.
// Stage 255 gives true as well: its next stage is 0, back in world 0.
bool PersistentDatasManager::IsStageChanged() const {
    return GetWorldFromStage(mCurrentStage) != GetWorldFromStage(GetNextStage());
}

void PersistentDatasManager::SetCurrentStageReached(std::uint8_t stage) {
    if (stage > mSaveData.mCurrentStageReached) {
        mSaveData.mCurrentStageReached = stage;
    }
}

void PersistentDatasManager::IncreaseCurrentStageReached(int count) {
    // Adding as unsigned keeps the wrap well defined: 250 plus 10 is stored as 4, and a count of
    // -1 lowers 5 to 4.
    mSaveData.mCurrentStageReached =
        static_cast<std::uint8_t>(static_cast<std::uint32_t>(mSaveData.mCurrentStageReached) +
                                  static_cast<std::uint32_t>(count));
}

}  // namespace BrumelGameEngine
