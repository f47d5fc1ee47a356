#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "tools/brumel-save/Json.h"

// The two commands of brumel-save on bytes and JSON, without files or streams.
namespace BrumelTools::Save {

// What `show` prints for a file: a save file (told apart by the class its stream names) as in
// SaveFileJson.h, anything else read as a notifications file as in NotificationsJson.h.
// Throws Nrbf::NrbfError, with the offset, for a broken save file of the game, and
// UnknownFileError for bytes that are none of the files (a stream of another class, or bytes
// that neither reader takes: the message gives what each of them found and where).
Json showFile(std::span<const std::uint8_t> bytes);

// The file `write` makes from such an object: a save file when it has "class", a
// notifications file when it has "notifications". Throws JsonInputError naming what was wrong.
std::vector<std::uint8_t> writeFile(const Json& input);

}  // namespace BrumelTools::Save
