#pragma once

#include <nlohmann/json.hpp>

namespace BrumelTools::Save {

// Objects keep their keys in insertion order, so members print in the order of the record.
using Json = nlohmann::ordered_json;

}  // namespace BrumelTools::Save
