#pragma once

#include <string_view>

#include "framework/persistence/nrbf/Value.h"
#include "tools/brumel-save/Json.h"

// One member value of a save record in JSON: a Boolean as true or false, a number as a JSON
// number, a string as a JSON string, a primitive array as a JSON array, the null object as
// null.
namespace BrumelTools::Save {

// Throws Nrbf::NrbfError for a floating-point value that JSON has no number for (NaN or
// infinite), naming `memberName`.
Json memberValueToJson(const BrumelGameEngine::Persistence::Nrbf::Value& value,
                       std::string_view memberName);

// The value of the same type as `like` (the record's default for the member) that `json`
// gives. Throws JsonInputError naming `memberName` when `json` has another type or is out of
// the type's range.
BrumelGameEngine::Persistence::Nrbf::Value memberValueFromJson(
    const Json& json, const BrumelGameEngine::Persistence::Nrbf::Value& like,
    std::string_view memberName);

}  // namespace BrumelTools::Save
