#pragma once

#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>

namespace BrumelGameEngine::Persistence::Nrbf {

// A stream that cannot be read as the expected record, or a value that cannot be written.
// Reading errors carry the byte offset of the field that was wrong, so a broken save file
// can be inspected with a hex viewer.
class NrbfError : public std::runtime_error {
public:
    explicit NrbfError(const std::string& problem) : std::runtime_error("MS-NRBF: " + problem) {}
    NrbfError(const std::string& problem, std::size_t offset)
        : std::runtime_error("MS-NRBF: " + problem + " (at byte offset " + std::to_string(offset) +
                             ")"),
          offset_(offset) {}

    // Where in the stream the problem was found; empty for errors that are not about a stream.
    std::optional<std::size_t> offset() const { return offset_; }

private:
    std::optional<std::size_t> offset_;
};

}  // namespace BrumelGameEngine::Persistence::Nrbf
