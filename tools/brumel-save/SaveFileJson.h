#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "tools/brumel-save/Json.h"
#include "tools/brumel-save/SaveRecords.h"

// A save file as JSON:
//   {"class": ..., "library": ..., "members": {<name in the stream>: <value>, ...},
//    "trailing_bytes": <bytes after the end record>}
namespace BrumelTools::Save {

// Reads `bytes` as `record`. Throws Nrbf::NrbfError, with the offset, as the game's reader does.
Json showSaveFile(std::span<const std::uint8_t> bytes, const SaveRecord& record);

// The stream for an object of the shape above (trailing_bytes, if given, is not written).
// "class" picks the record; "library" defaults to the record's own; a member the object does
// not give keeps the record's default. Throws JsonInputError naming what was wrong.
std::vector<std::uint8_t> writeSaveFile(const Json& input);

}  // namespace BrumelTools::Save
