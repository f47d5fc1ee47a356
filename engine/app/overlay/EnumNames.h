#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "engine/core/ValueCodec.h"

namespace engine::overlay {

// The values probed when listing an enumeration's entries. Enumerations of the game are
// small counts; an entry outside this range is still shown when it is a field's current
// value, but is not offered in the list.
inline constexpr std::int64_t kFirstProbedEnumValue = -128;
inline constexpr std::int64_t kLastProbedEnumValue = 1023;

// The entry names of an enumeration codec, in value order. The codec only speaks names and
// numbers through read and write, so each probed number is read into scratch storage and
// written back as its name. Worked out once per codec and kept for the run.
std::span<const std::string> enumNamesOf(const ValueCodec& codec);

}  // namespace engine::overlay
