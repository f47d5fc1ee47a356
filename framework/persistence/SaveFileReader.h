#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Files.h"
#include "framework/persistence/SaveFormatError.h"
#include "framework/persistence/nrbf/NrbfError.h"

namespace BrumelGameEngine::Persistence {

// What reading a save file came to.
enum class SaveFileOutcome {
    Read,         // decoded: the record is there
    Missing,      // no file
    Undecodable,  // its content is not the record: the file was kept aside
    ReadFailed,   // the file is there but could not be read now (an I/O error, no file handle
                  // left, no permission): it stays where it is, and its owner must not write
                  // over it, since it may hold a good save
};

template <class Record>
struct SaveFileRead {
    SaveFileOutcome outcome = SaveFileOutcome::Missing;
    std::optional<Record> record;  // set exactly when outcome is Read

    bool read() const { return outcome == SaveFileOutcome::Read; }
};

// Renames an unreadable save file to the first free name of "<name>.unreadable",
// "<name>.unreadable-2", ... in its folder, so that nothing a player had is lost when the
// game goes on without it, and logs an error naming the file, `reason` and where the file
// now is. Returns the new path; empty when the rename failed too (also logged).
std::filesystem::path keepUnreadableFileAside(const std::filesystem::path& file,
                                              std::string_view reason);

// Logs the error for a save file that is there but could not be read: its name, `reason`,
// and that it was left in place.
void reportSaveFileReadFailure(const std::filesystem::path& file, std::string_view reason);

// Reads a save file and decodes it with `decode` (bytes -> record). Only content that does not
// decode (`decode` throws Nrbf::NrbfError or SaveFormatError) puts the file aside; a failure
// to read it is reported and leaves it untouched (see SaveFileOutcome).
template <class Decode>
auto readSaveFile(const std::filesystem::path& file, Decode&& decode)
    -> SaveFileRead<std::invoke_result_t<Decode, std::span<const std::uint8_t>>> {
    using Record = std::invoke_result_t<Decode, std::span<const std::uint8_t>>;
    std::optional<std::vector<std::uint8_t>> bytes;
    try {
        bytes = engine::files::readAll(file);
    } catch (const engine::files::FileError& error) {
        reportSaveFileReadFailure(file, error.what());
        return {SaveFileOutcome::ReadFailed, std::nullopt};
    }
    if (!bytes) {
        return {SaveFileOutcome::Missing, std::nullopt};
    }
    try {
        return {SaveFileOutcome::Read,
                std::optional<Record>(decode(std::span<const std::uint8_t>(*bytes)))};
    } catch (const Nrbf::NrbfError& error) {
        keepUnreadableFileAside(file, error.what());
    } catch (const SaveFormatError& error) {
        keepUnreadableFileAside(file, error.what());
    }
    return {SaveFileOutcome::Undecodable, std::nullopt};
}

}  // namespace BrumelGameEngine::Persistence
