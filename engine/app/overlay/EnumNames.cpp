/*
 * Finds an enumeration's entry names by trying numbers on its codec: a number that is read without
 * EditRejected and written back as a string yields a name. With 0 as Off and 1 as On, the result
 * is Off, On.
 */
#include "engine/app/overlay/EnumNames.h"

#include <algorithm>
#include <cstddef>
#include <map>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/app/overlay/DataContexts.h"
#include "engine/core/DataValue.h"

namespace engine::overlay {
namespace {

std::vector<std::string> probeNames(const ValueCodec& codec) {
    // An enumeration is at most eight bytes wide; the byte array lets the codec's enum
    // object live in it.
    alignas(std::max_align_t) unsigned char scratch[sizeof(std::int64_t)] = {};
    EditReadContext readContext;
    PathWriteContext writeContext;
    std::vector<std::string> names;
    for (std::int64_t value = kFirstProbedEnumValue; value <= kLastProbedEnumValue; ++value) {
        DataValue number(static_cast<std::int64_t>(value));
        try {
            codec.read(scratch, number, readContext);
        } catch (const EditRejected&) {
            continue;  // no entry has this value
        }
        nlohmann::json written;
        codec.write(scratch, written, writeContext);
        // A number that comes back as a number has no name to list.
        if (!written.is_string())
            continue;
        std::string name = written.get<std::string>();
        // Two numbers that give the same name list it once, at the lower number's place.
        if (std::find(names.begin(), names.end(), name) == names.end())
            names.push_back(std::move(name));
    }
    return names;
}

}  // namespace

std::span<const std::string> enumNamesOf(const ValueCodec& codec) {
    // Returned spans point into these entries, which stay put as the map grows. The key is the
    // codec's address, so codecs must live as long as the cache; there is no lock, so callers keep
    // to one thread.
    static std::map<const ValueCodec*, std::vector<std::string>> cache;
    auto found = cache.find(&codec);
    if (found == cache.end())
        found = cache.emplace(&codec, probeNames(codec)).first;
    return found->second;
}

}  // namespace engine::overlay
