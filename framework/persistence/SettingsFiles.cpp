/*
 * Maps a profile to its files and moves the settings and the version code between them and memory.
 * Reads go through readSaveFile with a decoder for each format, and writes replace the whole file.
 * Settings are saved only in the current format, so once that file exists and decodes, the legacy
 * file is no longer consulted.
 */
#include "framework/persistence/SettingsFiles.h"

#include <array>
#include <string>

#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "framework/persistence/LegacySaveData.h"
#include "framework/persistence/SaveFileReader.h"
#include "framework/persistence/SaveFormatError.h"

namespace BrumelGameEngine::Persistence {

namespace {

std::filesystem::path inDataFolder(const std::string& name) {
    return engine::paths::persistentDataPath() / name;
}

std::int32_t decodeVersionCode(std::span<const std::uint8_t> bytes) {
    if (bytes.size() != 4) {
        throw SaveFormatError("a version code takes exactly 4 bytes, the file holds " +
                              std::to_string(bytes.size()));
    }
    // Low byte first: 2C 01 00 00 gives 300. The top byte is widened to unsigned before its shift,
    // so that bit 31 is not set through a signed int.
    const std::uint32_t bits =
        bytes[0] | (bytes[1] << 8) | (bytes[2] << 16) | (std::uint32_t{bytes[3]} << 24);
    return static_cast<std::int32_t>(bits);
}

}  // namespace

std::filesystem::path currentSaveFile(std::int16_t profile) {
    return inDataFolder("newsavedata" + std::to_string(profile) + ".bin");
}

std::filesystem::path legacySaveFile(std::int16_t profile) {
    return inDataFolder("savedata" + std::to_string(profile) + ".bin");
}

std::filesystem::path versionCodeFile() {
    return inDataFolder("version_code.bin");
}

SaveFileRead<SSaveData> loadSettings(std::int16_t profile) {
    auto current = readSaveFile(currentSaveFile(profile), &SSaveData::decode);
    if (current.outcome == SaveFileOutcome::Read ||
        current.outcome == SaveFileOutcome::ReadFailed) {
        return current;
    }
    // Reached when the current file is missing or was kept aside. The outcome is then the legacy
    // file's own, so an undecodable current file with no legacy file beside it ends as Missing.
    auto legacy = readSaveFile(legacySaveFile(profile), &decodeLegacySaveData);
    if (legacy.read()) {
        engine::log(legacy.record->toText());
    }
    return legacy;
}

void saveSettings(std::int16_t profile, const SSaveData& record) {
    engine::files::writeAtomically(currentSaveFile(profile), record.encode());
}

// Both files have to go: with only the current one removed, the next loadSettings would bring back
// the legacy record.
void deleteSettings(std::int16_t profile) {
    engine::files::removeFile(currentSaveFile(profile));
    engine::files::removeFile(legacySaveFile(profile));
}

SaveFileRead<std::int32_t> readVersionCode() {
    return readSaveFile(versionCodeFile(), &decodeVersionCode);
}

void writeVersionCode(std::int32_t versionCode) {
    // Shifting an unsigned copy writes the same byte order on any machine, and negative codes
    // survive the round trip: -1 becomes four FF bytes, which decodeVersionCode turns back into
    // -1.
    const auto bits = static_cast<std::uint32_t>(versionCode);
    const std::array<std::uint8_t, 4> bytes{
        static_cast<std::uint8_t>(bits), static_cast<std::uint8_t>(bits >> 8),
        static_cast<std::uint8_t>(bits >> 16), static_cast<std::uint8_t>(bits >> 24)};
    engine::files::writeAtomically(versionCodeFile(), bytes);
}

}  // namespace BrumelGameEngine::Persistence
