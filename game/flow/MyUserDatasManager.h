#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string_view>
#include <vector>

#include "framework/persistence/cUserDatasManager.h"
#include "framework/persistence/nrbf/ClassValue.h"
#include "framework/persistence/nrbf/Schema.h"

namespace BrumelGame {

// The game's user data: which weapons are unlocked and how many games have been played,
// kept in "saveuserdata<profile>.bin" and driven by the PersistentDatasManager. The game
// manager creates one at start-up and attaches it before loading profile 0.
class MyUserDatasManager : public BrumelGameEngine::cUserDatasManager {
public:
    enum eWEAPON : int { GUN = 0, SHOTGUN = 1, CROSSBOW = 2, MACHINE_GUN = 3, MAX_WEAPONS = 4 };

    // The stored record. As constructed it has no weapon array; a reset gives the four
    // entries with only the gun unlocked.
    struct sSaveUserData {
        static constexpr std::string_view kClassName =
            "BrumelGame.MyUserDatasManager+sSaveUserData";
        static constexpr std::string_view kLibraryName =
            "BrumelGame, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";

        BrumelGameEngine::Persistence::Nrbf::NullableArray<bool> weaponUnlocked;
        std::int32_t nbGamePlayed = 0;  // also the seed of generated balance levels

        BrumelGameEngine::Persistence::Nrbf::ClassValue toClass() const;
        // Throws Nrbf::NrbfError when `object` is not this record.
        static sSaveUserData fromClass(
            const BrumelGameEngine::Persistence::Nrbf::ClassValue& object);
        static const BrumelGameEngine::Persistence::Nrbf::Schema& schema();

        std::vector<std::uint8_t> encode() const;
        // Throws Nrbf::NrbfError when `bytes` do not hold this record; bytes after the
        // stream's end are ignored.
        static sSaveUserData decode(std::span<const std::uint8_t> bytes);

        friend bool operator==(const sSaveUserData&, const sSaveUserData&) = default;
    };

    // "saveuserdata<profile>.bin" in the persistent data folder.
    static std::filesystem::path saveFile(int profile);

    // Four weapon entries, only the gun unlocked; no games played.
    void ResetSaveData() override;
    // Writes the record at once. Throws engine::files::FileError. Writes nothing (one error
    // logged) over a file that the last Load found but could not read.
    void Save(int _profil) override;
    // Replaces the record with the profile's file. Without a file the record stays, except
    // that a record with no weapon array takes the reset one; a file whose content does not
    // decode is kept aside with an error logged and the record is reset. A file that is there
    // but cannot be read is reported, left in place, and not written over until a later Load
    // reads it; the record stays as it was. Weapon entries a file lacks take their reset
    // values. Returns true.
    bool Load(int _profil) override;
    // Removes the profile's file if there is one. Throws engine::files::FileError when it
    // cannot be removed.
    void Delete(int _profil) override;
    void Update(float _delta) override;
    // Not supported: throws std::logic_error.
    void Display() override;

    // False for ids outside GUN..MACHINE_GUN.
    bool IsWeaponUnlocked(int id) const;
    // Unlocks and saves profile 0 at once. An id outside GUN..MACHINE_GUN is refused with an
    // error logged and nothing changes.
    void UnlockWeapon(int id);
    // Adds `_nb` games and saves profile 0 at once.
    void IncreaseGamePlayed(int _nb);
    int GetNbGamePlayed() const { return mSaveUserData.nbGamePlayed; }

    // Public for the balance controller, which counts a skipped level itself and then saves.
    sSaveUserData mSaveUserData;

private:
    void fillMissingWeapons();

    // The file the last Load found but could not read (empty when there is none).
    std::filesystem::path unreadFile_;
    bool heldSaveReported_ = false;
};

}  // namespace BrumelGame
