#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace BrumelTools::Save {

struct StreamClass {
    std::string name;
    std::size_t offset = 0;  // of the name's length prefix
};

// The class that the stream's class record names, found before choosing which record to read
// the stream as: the serialization header, any library records, then the class record up to
// its name. Throws Nrbf::NrbfError, with the offset, when the bytes do not get that far.
StreamClass findStreamClass(std::span<const std::uint8_t> bytes);

}  // namespace BrumelTools::Save
