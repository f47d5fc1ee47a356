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

// Renames an unreadable save file to the first free name of "<name>.unreadable",
// "<name>.unreadable-2", ... in its folder, so that nothing a player had is lost when the
// game goes on without it, and logs an error naming the file, `reason` and where the file
// now is. Returns the new path; empty when the rename failed too (also logged).
std::filesystem::path keepUnreadableFileAside(const std::filesystem::path& file,
                                              std::string_view reason);

// Reads a save file and decodes it with `decode` (bytes -> record). Returns nullopt when the
// file does not exist. When it exists but cannot be read, or `decode` throws Nrbf::NrbfError
// or SaveFormatError, the file is kept aside (above), `*keptAside` is set if given, and the
// result is nullopt as well: the caller goes on as for a missing file.
template <class Decode>
auto readSaveFile(const std::filesystem::path& file, Decode&& decode, bool* keptAside = nullptr)
    -> std::optional<std::invoke_result_t<Decode, std::span<const std::uint8_t>>> {
    if (keptAside) {
        *keptAside = false;
    }
    try {
        const std::optional<std::vector<std::uint8_t>> bytes = engine::files::readAll(file);
        if (!bytes) {
            return std::nullopt;
        }
        return decode(std::span<const std::uint8_t>(*bytes));
    } catch (const engine::files::FileError& error) {
        keepUnreadableFileAside(file, error.what());
    } catch (const Nrbf::NrbfError& error) {
        keepUnreadableFileAside(file, error.what());
    } catch (const SaveFormatError& error) {
        keepUnreadableFileAside(file, error.what());
    }
    if (keptAside) {
        *keptAside = true;
    }
    return std::nullopt;
}

}  // namespace BrumelGameEngine::Persistence
