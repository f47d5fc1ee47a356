#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "framework/core/Singleton.h"
#include "framework/persistence/SSaveData.h"
#include "framework/persistence/cUserDatasManager.h"

namespace BrumelGameEngine {

// Owns the settings record of the loaded profile and its files (see SettingsFiles.h), drives
// an attached game user-data manager through the same reset, load, save and delete cycle,
// and offers the settings accessors and a stage / world / level arithmetic over one stage
// counter.
//
// Saving is deferred: Save() marks a save as pending and the next frame writes the settings
// file, the user data and the version-code file once, however often Save() was called. A
// write that fails keeps the save pending and is tried again every kSaveRetrySeconds of real
// time, with one error line until it succeeds.
//
// A settings file that is there but cannot be read (an I/O error, no file handle left) is
// never written over in that run: the profile plays on with the defaults, the file keeps the
// player's settings for the next run. Only a file whose content does not decode is kept aside
// and replaced by defaults. Main thread only.
class PersistentDatasManager : public Utility::Singleton<PersistentDatasManager> {
    ENGINE_TYPE("BrumelGameEngine::PersistentDatasManager",
                Utility::Singleton<PersistentDatasManager>)
public:
    // Profiles 0 to MAX_PROFIL - 1 have a player name of their own.
    static constexpr std::int16_t MAX_PROFIL = 3;

    // Levels per world, L in the stage arithmetic; 10 from creation.
    std::int32_t mNbLevelsPerWorld = 10;
    // Number of worlds; stored only.
    std::int32_t mNbWorlds = 1;

    // Resets the record; reads no file.
    void onCreate() override;
    // Writes a pending save, then updates the user data with the frame time.
    void onFrame() override;

    // Attach before the first Load, or the user data is neither reset nor loaded.
    void SetUserDatasManager(std::shared_ptr<cUserDatasManager> userDatasManager);
    const std::shared_ptr<cUserDatasManager>& GetUserDatasManager() const { return mUserDatasMgr; }

    // Makes `profile` the loaded profile and reads its record: the current file, else the
    // legacy file, else (none, or only ones that do not decode) a reset record with a save
    // pending. After a file the user data is loaded too. When a file is there but cannot be
    // read, the record is reset with no save pending, the user data is loaded, and the
    // settings file is left alone until a later Load reads it. Returns true.
    bool Load(std::int16_t profile);
    // Marks a save as pending for the next frame.
    void Save();
    // The defaults, stage 0, and the user data reset. Does not save.
    void ResetSaveData();
    // True once a record has been loaded from a file.
    bool HasSaveData() const { return mSaveData.mIsNewProfil == 0; }
    // Removes the profile's files and its user data, then loads profile 0. Throws
    // engine::files::FileError when a file exists but cannot be removed.
    void Delete(std::int16_t profile);
    // Reads the version-code file if there is one; no version so far needs a conversion.
    // Returns true.
    bool PatchToVersion(std::int32_t versionCode);

    // 0 while muted.
    int GetMusicVolume() const;
    int GetSfxVolume() const;
    // Clamped to 0..100; not saved until Save().
    void SetMusicVolume(int volume);
    void SetSfxVolume(int volume);
    bool GetIsSoundMute() const { return mSaveData.mIsSoundMute != 0; }
    void SetIsSoundMute(bool mute) { mSaveData.mIsSoundMute = mute ? 1 : 0; }
    // The record holds one name whatever the profile; profiles past 2 are ignored.
    void SetPlayerName(const std::string& name, std::uint16_t profile);
    // "Player1" for profiles past 2; an absent name reads as empty.
    std::string GetPlayerName(std::uint16_t profile) const;
    // Does nothing: the page name is kept as loaded.
    void SetLastGuiPage(const std::string& page);
    // nullopt when the record holds none (the reset state).
    std::optional<std::string> GetLastGuiPage() const { return mSaveData.mLastGuiPage; }

    // Stages are 0..255 and wrap where noted; worlds and levels are derived with L levels
    // per world.
    std::uint8_t GetCurrentStage() const { return mCurrentStage; }
    void SetCurrentStage(std::uint8_t stage) { mCurrentStage = stage; }
    // The world's first stage plus `level`, wrapping at 256. Throws std::overflow_error as
    // SetCurrentWorld does.
    void SetCurrentStage(std::int16_t world, std::int16_t level);
    // Stage world x L; throws std::overflow_error when that is outside 0..255.
    void SetCurrentWorld(int world);
    // Stage level + L x the current world; throws std::overflow_error outside 0..255.
    void SetCurrentLevel(int level);
    std::uint8_t GetNextStage() const { return static_cast<std::uint8_t>(mCurrentStage + 1); }
    std::uint8_t GetPrevStage() const { return static_cast<std::uint8_t>(mCurrentStage - 1); }
    // stage / L; 0 when L is 0.
    std::int16_t GetWorldFromStage(std::uint8_t stage) const;
    // stage mod L; the stage itself when L is 0.
    std::int16_t GetLevelFromStage(std::uint8_t stage) const;
    std::int16_t GetCurrentWorld() const { return GetWorldFromStage(mCurrentStage); }
    std::int16_t GetCurrentLevel() const { return GetLevelFromStage(mCurrentStage); }
    // True when the current stage is the last of its world (the next stage, wrapping at
    // 256, is in another world).
    bool IsStageChanged() const;
    std::uint8_t GetCurrentStageReached() const { return mSaveData.mCurrentStageReached; }
    // Raises only.
    void SetCurrentStageReached(std::uint8_t stage);
    // Wraps at 256.
    void IncreaseCurrentStageReached(int count);

    // Seconds of real time between attempts at a save that failed.
    static constexpr double kSaveRetrySeconds = 1.0;

    // For tests and tools.
    const SSaveData& saveData() const { return mSaveData; }
    std::int16_t currentProfilLoaded() const { return mCurrentProfilLoaded; }
    bool isSavePending() const { return mustSave; }

private:
    void writeSaveFiles();

    bool mustSave = false;
    SSaveData mSaveData;
    std::int16_t mCurrentProfilLoaded = -1;
    std::shared_ptr<cUserDatasManager> mUserDatasMgr;
    std::uint8_t mCurrentStage = 0;
    // The loaded profile's settings file is there but could not be read.
    bool settingsUnread_ = false;
    bool heldSettingsReported_ = false;
    // Set while saves fail: the time of the next attempt, and whether the failure was logged.
    double nextSaveAttempt_ = 0.0;
    bool saveFailing_ = false;
};

}  // namespace BrumelGameEngine
