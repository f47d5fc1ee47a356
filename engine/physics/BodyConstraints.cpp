/*
 * Converts axis-freeze flags between data files and their bit mask. Reading looks names up in the
 * EnumTraits table and joins them with |; writing walks the same table to split the mask into
 * names, so the table's order decides the output.
 */
#include "engine/physics/BodyConstraints.h"

#include <nlohmann/json.hpp>

namespace engine {

namespace {

// Matches the exact spelling, case included, and leaves `out` untouched when no entry fits.
bool readName(std::string_view name, BodyConstraints& out) {
    for (const auto& [entryName, value] : EnumTraits<BodyConstraints>::entries) {
        if (entryName == name) {
            out = value;
            return true;
        }
    }
    return false;
}

std::string unknownName(std::string_view name) {
    std::string known;
    for (const auto& entry : EnumTraits<BodyConstraints>::entries)
        known += (known.empty() ? "" : ", ") + std::string(entry.first);
    return "unknown constraint \"" + std::string(name) + "\" (expected one of " + known + ")";
}

}  // namespace

void ValueTraits<BodyConstraints>::readValue(BodyConstraints& v, const DataValue& d,
                                             ReadContext& ctx) const {
    if (d.IsString()) {
        if (!readName(dataString(d), v))
            ctx.fail(unknownName(dataString(d)));
        return;
    }
    if (!d.IsArray())
        ctx.fail("expected a constraint name or a list of them, got " + describeData(d));
    // Gathered apart from v, which is assigned once after the loop. Repeated names change nothing,
    // and an empty list gives None.
    BodyConstraints all = BodyConstraints::None;
    for (const DataValue& item : d.GetArray()) {
        if (!item.IsString())
            ctx.fail("expected a constraint name, got " + describeData(item));
        BodyConstraints one = BodyConstraints::None;
        if (!readName(dataString(item), one))
            ctx.fail(unknownName(dataString(item)));
        all |= one;
    }
    v = all;
}

void ValueTraits<BodyConstraints>::writeValue(const BodyConstraints& v, nlohmann::json& out,
                                              const WriteContext&) const {
    // Bits outside the six axis flags are dropped, as no name could stand for them.
    BodyConstraints left = v & BodyConstraints::FreezeAll;
    if (left == BodyConstraints::None) {
        out = "None";
        return;
    }
    out = nlohmann::json::array();
    // Entries run from the widest group to single axes; skip "None".
    for (const auto& [name, value] : EnumTraits<BodyConstraints>::entries) {
        if (value != BodyConstraints::None && hasAll(left, value)) {
            out.push_back(std::string(name));
            // Clearing the written flags keeps a group's axes from being listed again: all three
            // position axes plus FreezeRotationX give ["FreezePosition", "FreezeRotationX"].
            left = left & ~value;
        }
    }
}

}  // namespace engine
