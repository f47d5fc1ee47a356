#pragma once

#include <filesystem>

#include "game/flow/SaveDatas.h"

namespace BrumelGame {

// The progress file "playerInfo.dat" in the persistent data folder, read once at the game
// manager's creation and written by its Save().
class PlayerInfoFile {
public:
    static std::filesystem::path path();

    // The saved record, or a new one (level 1, no coins) when there is no file. A file that
    // cannot be read or holds another class is kept aside with an error logged, and a new
    // record is returned as well. Writes nothing.
    static SaveDatas load();

    // Replaces the file atomically (temporary file, flush, rename); the bytes are the record's
    // stream. Throws engine::files::FileError.
    static void save(const SaveDatas& record);
};

}  // namespace BrumelGame
