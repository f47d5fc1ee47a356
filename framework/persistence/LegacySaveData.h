#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "framework/persistence/SSaveData.h"

namespace BrumelGameEngine::Persistence {

// The settings file of older builds ("savedata<profile>.bin"): a fixed layout of 146 bytes,
// integers little-endian, read only. Offsets:
//   0 mIsNewProfil (2)   2 mCurrentStageReached   3 mAudioMusicVolume   4 mAudioSfxVolume
//   5 mIsSoundMute (2)   7 mLanguage   8 unused   9 mAvatar (64)   73 mName (9)   82 unused
//   83 mLastGuiPage (63)
// Each text is its whole byte range as UTF-8: zero bytes stay in the string as characters.
inline constexpr std::size_t kLegacySaveDataSize = 146;

// Throws SaveFormatError when there are fewer than 146 bytes; bytes past them are ignored.
// Byte sequences that are not UTF-8 become U+FFFD, so the record can be saved as a stream.
SSaveData decodeLegacySaveData(std::span<const std::uint8_t> bytes);

}  // namespace BrumelGameEngine::Persistence
