#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>

#include "framework/persistence/SSaveData.h"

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
// file, whose text form is then logged; nullopt when there is neither. A file that cannot be
// read is kept aside with an error logged and counts as missing (see readSaveFile).
std::optional<SSaveData> loadSettings(std::int16_t profile);
// Throws engine::files::FileError.
void saveSettings(std::int16_t profile, const SSaveData& record);
// Removes the profile's current and legacy files where they exist. Throws
// engine::files::FileError when one exists but cannot be removed.
void deleteSettings(std::int16_t profile);

// nullopt when the file is missing, or unreadable (kept aside, as above).
std::optional<std::int32_t> readVersionCode();
// Throws engine::files::FileError.
void writeVersionCode(std::int32_t versionCode);

}  // namespace BrumelGameEngine::Persistence
