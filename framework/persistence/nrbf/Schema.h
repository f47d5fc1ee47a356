#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "framework/persistence/nrbf/Value.h"

namespace BrumelGameEngine::Persistence::Nrbf {

// A member the reader expects. A member without a default must be in the stream; one with a
// default may be missing (a file written before the member existed) and then takes it.
struct MemberSchema {
    std::string name;
    MemberType type;
    std::optional<Value> defaultIfAbsent;  // holds a value of `type`
};

// The one class a stream may hold, as the reader binds it: by class name (the library name is
// whatever the file says, so files from another build of the game load) and by member name.
struct Schema {
    std::string className;
    std::vector<MemberSchema> members;
    // A member the schema does not know, of a type the reader can decode (primitive, string,
    // primitive array), is read and dropped when true (a file from a newer build) and is an
    // error when false. A member of any other type is always an error.
    bool skipUnknownMembers = true;
};

// Upper bounds on what a stream may declare, on top of what its remaining bytes can hold.
struct ReadLimits {
    std::size_t maxStringBytes = std::size_t{1} << 20;
    std::size_t maxArrayElements = std::size_t{1} << 20;
    std::size_t maxMembers = 1024;
    // A stream of one class names one library, or a few when written by other tools.
    std::size_t maxLibraries = 16;
};

}  // namespace BrumelGameEngine::Persistence::Nrbf
