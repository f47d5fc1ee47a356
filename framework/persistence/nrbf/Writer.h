#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "framework/persistence/nrbf/ClassValue.h"

namespace BrumelGameEngine::Persistence::Nrbf {

// The whole stream for one object: serialization header, one library record, the class
// record with member names and types and the values inline, the arrays it refers to, and the
// end record. Object ids: the object is 1, its library 2, then each string or array that gets
// an object of its own takes the next id in the order written.
//
// Strings are values here, not objects, so the writer decides which of them share an object:
// the empty string is one shared object (a second empty string is a reference to the first),
// every other string is an object of its own even when an equal one was written before.
std::vector<std::uint8_t> write(const ClassValue& object);

// The same from borrowed names and values, for encoders that write a record directly.
struct MemberView {
    std::string_view name;
    const Value* value;
};
struct ClassView {
    std::string_view className;
    std::string_view libraryName;
    std::span<const MemberView> members;
};
std::vector<std::uint8_t> write(const ClassView& object);

}  // namespace BrumelGameEngine::Persistence::Nrbf
