#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "framework/persistence/nrbf/ClassValue.h"
#include "framework/persistence/nrbf/Schema.h"

namespace BrumelGameEngine::Persistence::Nrbf {

// Reads a stream that holds one object of the schema's class and returns its members in the
// schema's order, with the library name the stream gives.
//
// The reader is strict and safe on hostile input: it accepts only the records such a stream is
// made of (header, library records, one class record with member types whose members are
// primitives, strings or primitive arrays, string and primitive-array records, null and
// reference records, end record); it never creates anything the stream names, bounds every
// length and count by `limits` and by the bytes left before allocating (and the objects by
// the class's member count), reads the input in one pass without recursion, and stops at the
// end record (bytes after it are ignored).
//
// Binding: the class is matched by name under any library name. Stream members are matched to
// schema members by name; a schema member the stream lacks takes the schema's default, or is
// an error when it has none. An unknown member is dropped or refused as the schema says.
//
// Throws NrbfError, naming the problem and its byte offset, for anything else.
ClassValue read(std::span<const std::uint8_t> bytes, const Schema& schema,
                const ReadLimits& limits = {});

// The same reading for decoders that fill a record directly: one value per schema member, in
// the schema's order and of the member's type; the library name points into `bytes`.
struct StreamValues {
    std::string_view libraryName;
    std::vector<Value> values;
};
StreamValues readValues(std::span<const std::uint8_t> bytes, const Schema& schema,
                        const ReadLimits& limits = {});

}  // namespace BrumelGameEngine::Persistence::Nrbf
