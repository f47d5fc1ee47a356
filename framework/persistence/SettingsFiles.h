#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>

#include "framework/persistence/SSaveData.h"
#include "framework/persistence/SaveFileReader.h"

// Where and how the settings record is kept in the persistent data folder. The profile
// number is part of the file names, in decimal with a minus sign if negative.
//
// Every write replaces its file atomically (temporary file, flush, rename): a crash leaves
// the old or the new content. The bytes are the stream as it always was, so readers that
// stop at the end record read files of either kind.
namespace BrumelGameEngine::Persistence {

// "newsavedata<profile>.bin": the record as a stream.
std::filesystem::path currentSaveFile(std::int16_t profile);
// "savedata<profile>.bin": the fixed layout of older builds, never written.
std::filesystem::path legacySaveFile(std::int16_t profile);
// "version_code.bin": the save data's version code, 4 bytes little-endian.
std::filesystem::path versionCodeFile();

// The record of the profile's current file; when there is none, the record of its legacy
// file, whose text form is then logged. A file whose content does not decode is kept aside
// and counts as missing (see readSaveFile). When either file is there but cannot be read, the
// outcome is ReadFailed and the legacy file is not tried in place of the current one: the
// profile's save is unknown, and nothing may be written over it.
SaveFileRead<SSaveData> loadSettings(std::int16_t profile);
// Throws engine::files::FileError.
void saveSettings(std::int16_t profile, const SSaveData& record);
// Removes the profile's current and legacy files where they exist. Throws
// engine::files::FileError when one exists but cannot be removed.
void deleteSettings(std::int16_t profile);

// Kept aside when it is not 4 bytes; a failed read is reported and leaves it in place.
SaveFileRead<std::int32_t> readVersionCode();
// Throws engine::files::FileError.
void writeVersionCode(std::int32_t versionCode);

}  // namespace BrumelGameEngine::Persistence
