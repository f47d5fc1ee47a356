#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "framework/persistence/nrbf/ClassValue.h"
#include "framework/persistence/nrbf/Schema.h"

namespace BrumelGameEngine::Persistence {

// The game's user data (unlocked weapons, games played), kept in "/saveuserdata<profile>.bin".
// A default record is the record as constructed, before any reset or load: no weapon array.
struct SaveUserDataRecord {
    static constexpr std::string_view kClassName = "BrumelGame.MyUserDatasManager+sSaveUserData";
    static constexpr std::string_view kLibraryName =
        "BrumelGame, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";

    Nrbf::NullableArray<bool> weaponUnlocked;  // entry i: weapon i is unlocked
    std::int32_t nbGamePlayed = 0;

    Nrbf::ClassValue to_class() const;
    // Throws Nrbf::NrbfError when `object` is not this record.
    static SaveUserDataRecord from_class(const Nrbf::ClassValue& object);
    static const Nrbf::Schema& schema();

    std::vector<std::uint8_t> encode() const;
    // Throws Nrbf::NrbfError when `bytes` do not hold this record.
    static SaveUserDataRecord decode(std::span<const std::uint8_t> bytes);

    friend bool operator==(const SaveUserDataRecord&, const SaveUserDataRecord&) = default;
};

}  // namespace BrumelGameEngine::Persistence
