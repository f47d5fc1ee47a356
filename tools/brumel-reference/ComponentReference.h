#pragma once

#include <string>

namespace brumel::tools {

// The component reference for level makers, in Markdown: every registered component type
// with every field (bases first), its type of value, default, range, unit and use, the
// methods wired events can call, then the records those fields hold. Worked out from the
// type descriptions alone, so it cannot drift from the code; the types must be registered
// first.
std::string componentReference();

}  // namespace brumel::tools
