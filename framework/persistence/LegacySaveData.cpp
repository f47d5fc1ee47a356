/*
 * Turns the fixed-layout settings bytes into a settings record: one length check up front, then
 * each field is picked from its constant offset.
 */
#include "framework/persistence/LegacySaveData.h"

#include <string>
#include <string_view>

#include "framework/persistence/SaveFormatError.h"
#include "framework/persistence/nrbf/Utf8.h"

namespace BrumelGameEngine::Persistence {

namespace {

// Low byte first, so the bytes 2C 01 give 300. There is no bounds check here; decodeLegacySaveData
// has to check the length before calling.
std::uint16_t u16At(std::span<const std::uint8_t> bytes, std::size_t at) {
    return static_cast<std::uint16_t>(bytes[at] | (bytes[at + 1] << 8));
}

std::string textAt(std::span<const std::uint8_t> bytes, std::size_t at, std::size_t size) {
    const std::string_view raw(reinterpret_cast<const char*>(bytes.data() + at), size);
    return Nrbf::replaceInvalidUtf8(raw);
}

}  // namespace

SSaveData decodeLegacySaveData(std::span<const std::uint8_t> bytes) {
    // The furthest read ends at 83 + 63 = 146, so this single check covers all the fixed offsets
    // below.
    if (bytes.size() < kLegacySaveDataSize) {
        throw SaveFormatError("the legacy settings layout takes " +
                              std::to_string(kLegacySaveDataSize) + " bytes, the file holds " +
                              std::to_string(bytes.size()));
    }
    SSaveData record;
    record.mIsNewProfil = u16At(bytes, 0);
    record.mCurrentStageReached = bytes[2];
    record.mAudioMusicVolume = bytes[3];
    record.mAudioSfxVolume = bytes[4];
    record.mIsSoundMute = u16At(bytes, 5);
    record.mLanguage = bytes[7];
    record.mAvatar = textAt(bytes, 9, 64);
    record.mName = textAt(bytes, 73, 9);
    record.mLastGuiPage = textAt(bytes, 83, 63);
    return record;
}

}  // namespace BrumelGameEngine::Persistence
