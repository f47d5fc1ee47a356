#pragma once

#include <stdexcept>
#include <string>

namespace BrumelGameEngine::Persistence {

// A fixed-layout save file (the legacy settings file, the version-code file) whose content
// does not have the layout's shape. Stream files report Nrbf::NrbfError instead.
class SaveFormatError : public std::runtime_error {
public:
    explicit SaveFormatError(const std::string& problem) : std::runtime_error(problem) {}
};

}  // namespace BrumelGameEngine::Persistence
