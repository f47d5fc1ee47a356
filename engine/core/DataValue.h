#pragma once

// The document model data files are read into. Scene, template and record files are parsed
// with rapidjson: it builds its tree in one arena and parses a large level several times
// faster than a general-purpose JSON library, which keeps scene loads within a frame budget.
// Writing (tools, the inspector) uses nlohmann::json, where speed does not matter.

#include <stdexcept>
#include <string>
#include <string_view>

// Reading a value as the wrong kind is a bug in the reader, never a crash on bad input.
#ifndef RAPIDJSON_ASSERT
#define RAPIDJSON_ASSERT(x) \
    ((x) ? static_cast<void>(0) : throw std::logic_error("data value read as the wrong kind: " #x))
#endif
#ifndef RAPIDJSON_HAS_STDSTRING
#define RAPIDJSON_HAS_STDSTRING 1
#endif
#include <rapidjson/document.h>

#include "engine/core/ValueCodec.h"

namespace engine {

using DataDocument = rapidjson::Document;

// Parses a data file's text: comments and trailing commas are allowed. Throws DataError
// naming the file, the line and column, and what is wrong.
DataDocument parseData(std::string_view text, const std::string& fileLabel);

// "the string \"x\"", "a list of 3", ... for messages.
std::string describeData(const DataValue& value);

inline std::string_view dataString(const DataValue& value) {
    return {value.GetString(), value.GetStringLength()};
}

// The member `key` of an object, or nullptr.
inline const DataValue* findMember(const DataValue& object, std::string_view key) {
    if (!object.IsObject())
        return nullptr;
    for (auto it = object.MemberBegin(); it != object.MemberEnd(); ++it) {
        if (dataString(it->name) == key)
            return &it->value;
    }
    return nullptr;
}

}  // namespace engine
