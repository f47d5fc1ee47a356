#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace BrumelTools::Save {

inline constexpr int kExitFileError = 1;  // the file or the JSON is wrong, or cannot be written
inline constexpr int kExitUsageError = 2;

// Runs brumel-save with `args` (the command line without the program name), with `in` as its
// standard input. Returns the exit status.
int runSaveTool(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
                std::ostream& err);

}  // namespace BrumelTools::Save
