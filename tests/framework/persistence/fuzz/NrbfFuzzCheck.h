#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "framework/persistence/LegacySaveData.h"
#include "framework/persistence/SSaveData.h"
#include "framework/persistence/SaveFormatError.h"
#include "framework/persistence/nrbf/NrbfError.h"
#include "framework/persistence/nrbf/Reader.h"
#include "framework/persistence/nrbf/Utf8.h"
#include "framework/persistence/nrbf/Writer.h"
#include "tests/framework/persistence/RecordSchemas.h"

namespace BrumelGameEngine::Persistence::Nrbf::Testing {

// What any bytes must lead to, for the fuzz target and the replay of its corpus: under each
// record's schema the reader refuses them with NrbfError or returns a value that writes out
// and reads back to the same stream (compared as bytes, so that a NaN still compares equal);
// the settings record and the legacy layout decode or refuse them with their own errors; and
// the UTF-8 repair of them is valid UTF-8. Returns the first broken rule; any exception of
// another type escapes to the caller.
inline std::optional<std::string> readerViolation(std::span<const std::uint8_t> bytes) {
    for (const Schema* schema : recordSchemas()) {
        ClassValue value;
        try {
            value = read(bytes, *schema);
        } catch (const NrbfError&) {
            continue;
        }
        const std::vector<std::uint8_t> written = write(value);
        if (write(read(written, *schema)) != written) {
            return "an accepted " + schema->className + " does not read back as written";
        }
    }
    try {
        const SSaveData record = SSaveData::decode(bytes);
        if (SSaveData::decode(record.encode()) != record) {
            return "a decoded settings record does not round trip";
        }
    } catch (const NrbfError&) {
    }
    try {
        decodeLegacySaveData(bytes);
    } catch (const SaveFormatError&) {
    }
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    if (findInvalidUtf8(replaceInvalidUtf8(text))) {
        return "the UTF-8 repair left ill-formed UTF-8";
    }
    return std::nullopt;
}

}  // namespace BrumelGameEngine::Persistence::Nrbf::Testing
