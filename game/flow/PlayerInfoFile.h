#pragma once

#include <filesystem>

#include "game/flow/SaveDatas.h"

namespace BrumelGame {

// The progress file "playerInfo.dat" in the persistent data folder, read once at the game
// manager's creation and written by its Save().
class PlayerInfoFile {
public:
    static std::filesystem::path path();

    // The saved record, or a new one (level 1, no coins) when there is no file. A file whose
    // content does not decode (or holds another class) is kept aside with an error logged,
    // and a new record is returned as well. A file that is there but cannot be read (an I/O
    // error, no file handle left) is reported and left in place, a new record is returned,
    // and save() will not write over it until a later load reads it. Writes nothing.
    static SaveDatas load();

    // Replaces the file atomically (temporary file, flush, rename); the bytes are the record's
    // stream. Returns false, with one error logged, and writes nothing when the last load
    // could not read the file: the progress in it is the player's, what the game holds then
    // started from a new record. Throws engine::files::FileError.
    static bool save(const SaveDatas& record);
};

}  // namespace BrumelGame
