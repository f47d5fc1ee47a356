#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "framework/persistence/nrbf/ClassValue.h"
#include "framework/persistence/nrbf/Schema.h"

namespace BrumelGame {

// The player's progress, kept in "playerInfo.dat". The game manager exposes it as its nested
// GameManager::SaveDatas; the file names the class that way. A default record is the one a
// first launch starts with.
struct SaveDatas {
    static constexpr std::string_view kClassName = "BrumelGame.GameManager+SaveDatas";
    static constexpr std::string_view kLibraryName =
        "BrumelGame, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";

    std::int32_t level = 1;  // 1-based
    std::int32_t coins = 0;
    bool no_ads = false;  // stored and read back; nothing else uses it

    BrumelGameEngine::Persistence::Nrbf::ClassValue toClass() const;
    // Throws Nrbf::NrbfError when `object` is not this record.
    static SaveDatas fromClass(const BrumelGameEngine::Persistence::Nrbf::ClassValue& object);
    static const BrumelGameEngine::Persistence::Nrbf::Schema& schema();

    std::vector<std::uint8_t> encode() const;
    // Throws Nrbf::NrbfError when `bytes` do not hold this record; bytes after the stream's
    // end are ignored.
    static SaveDatas decode(std::span<const std::uint8_t> bytes);

    friend bool operator==(const SaveDatas&, const SaveDatas&) = default;
};

}  // namespace BrumelGame
