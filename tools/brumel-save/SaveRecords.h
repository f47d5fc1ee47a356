#pragma once

#include <span>
#include <string>
#include <string_view>

#include "framework/persistence/nrbf/ClassValue.h"
#include "framework/persistence/nrbf/Schema.h"

namespace BrumelTools::Save {

// One of the game's three save records, as the tool reads and writes it.
struct SaveRecord {
    const BrumelGameEngine::Persistence::Nrbf::Schema* schema;
    // A value-initialised record: the class, the game's own library name, every member with
    // its name in the stream and the record's default.
    BrumelGameEngine::Persistence::Nrbf::ClassValue defaults;
};

std::span<const SaveRecord> saveRecords();
// nullptr when no save record of the game has that class.
const SaveRecord* findSaveRecord(std::string_view className);
// "'A', 'B', 'C'": for error messages.
std::string saveRecordClassList();

}  // namespace BrumelTools::Save
