#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "framework/persistence/nrbf/ClassValue.h"
#include "framework/persistence/nrbf/Schema.h"

namespace BrumelGameEngine {

// The framework's settings record for one profile, kept in "newsavedata<profile>.bin".
// A default record is the record after a reset.
struct SSaveData {
    static constexpr std::string_view kClassName = "BrumelGameEngine.SSaveData";
    static constexpr std::string_view kLibraryName =
        "BrumelGameEngine, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";

    std::uint16_t mIsNewProfil = 1;  // 1 until the profile has been loaded from a file
    std::uint8_t mCurrentStageReached = 0;
    std::uint8_t mAudioMusicVolume = 40;  // 0 to 100
    std::uint8_t mAudioSfxVolume = 50;    // 0 to 100
    std::uint16_t mIsSoundMute = 0;       // 0 off, 1 on
    std::uint8_t mLanguage = 0;
    Persistence::Nrbf::NullableString mAvatar = "Avatar";
    Persistence::Nrbf::NullableString mName = "Player1";
    Persistence::Nrbf::NullableString mLastGuiPage;

    // The record as one line for the log; a null string adds nothing.
    std::string toText() const;

    Persistence::Nrbf::ClassValue toClass() const;
    // Throws Persistence::Nrbf::NrbfError when `object` is not this record.
    static SSaveData fromClass(const Persistence::Nrbf::ClassValue& object);
    static const Persistence::Nrbf::Schema& schema();

    std::vector<std::uint8_t> encode() const;
    // Throws Persistence::Nrbf::NrbfError when `bytes` do not hold this record. Bytes after
    // the stream's end (left over from a longer earlier content) are ignored.
    static SSaveData decode(std::span<const std::uint8_t> bytes);

    friend bool operator==(const SSaveData&, const SSaveData&) = default;
};

}  // namespace BrumelGameEngine
