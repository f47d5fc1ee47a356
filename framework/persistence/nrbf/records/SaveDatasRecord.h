#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "framework/persistence/nrbf/ClassValue.h"
#include "framework/persistence/nrbf/Schema.h"

namespace BrumelGameEngine::Persistence {

// The game's progress record, kept in "/playerInfo.dat". A default record is the one a
// first launch starts with.
struct SaveDatasRecord {
    static constexpr std::string_view kClassName = "BrumelGame.GameManager+SaveDatas";
    static constexpr std::string_view kLibraryName =
        "BrumelGame, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";

    std::int32_t level = 1;  // 1-based
    std::int32_t coins = 0;
    bool no_ads = false;

    Nrbf::ClassValue to_class() const;
    // Throws Nrbf::NrbfError when `object` is not this record.
    static SaveDatasRecord from_class(const Nrbf::ClassValue& object);
    static const Nrbf::Schema& schema();

    std::vector<std::uint8_t> encode() const;
    // Throws Nrbf::NrbfError when `bytes` do not hold this record.
    static SaveDatasRecord decode(std::span<const std::uint8_t> bytes);

    friend bool operator==(const SaveDatasRecord&, const SaveDatasRecord&) = default;
};

}  // namespace BrumelGameEngine::Persistence
