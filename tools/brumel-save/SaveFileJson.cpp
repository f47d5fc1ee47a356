/*
 * Converts a save file to a JSON object and back, for one class record at a time. Showing reads
 * the bytes by the record's schema and lists the members in stream order. Writing finds the record
 * by the "class" key, copies its defaults, lays the given library and members over that copy, and
 * serializes the result. Because the defaults supply each member's type and order, the JSON may be
 * partial and its keys may come in a different order.
 */
#include "tools/brumel-save/SaveFileJson.h"

#include <string>

#include "framework/persistence/nrbf/NrbfError.h"
#include "framework/persistence/nrbf/Reader.h"
#include "framework/persistence/nrbf/Writer.h"
#include "tools/brumel-save/JsonInput.h"
#include "tools/brumel-save/MemberValueJson.h"
#include "tools/brumel-save/ReadableLength.h"

namespace BrumelTools::Save {

namespace Nrbf = BrumelGameEngine::Persistence::Nrbf;

namespace {

std::string memberNameList(const Nrbf::ClassValue& object) {
    std::string list;
    for (const Nrbf::Member& member : object.members) {
        list += (list.empty() ? "'" : ", '") + member.name + "'";
    }
    return list;
}

void setMembers(Nrbf::ClassValue& object, const Json& members) {
    requireObject(members, "\"members\"");
    // Unknown names are gathered and reported together after the loop, whereas a known member with
    // a wrong value throws at once. Either way `object` may already be partly changed, so the
    // caller must discard it on an exception.
    std::string unknown;
    int unknownCount = 0;
    for (const auto& [name, value] : members.items()) {
        Nrbf::Member* member = nullptr;
        for (Nrbf::Member& candidate : object.members) {
            if (candidate.name == name) {
                member = &candidate;
            }
        }
        if (member == nullptr) {
            unknown += (unknown.empty() ? "'" : ", '") + name + "'";
            ++unknownCount;
            continue;
        }
        // The value being replaced also serves as the type pattern, so assigning never changes a
        // member's type: a member whose default is an integer refuses 1.5.
        member->value = memberValueFromJson(value, member->value, name);
    }
    if (unknownCount > 0) {
        throw JsonInputError("class '" + object.className + "' has no " +
                             (unknownCount == 1 ? "member " : "members ") + unknown +
                             " (its members: " + memberNameList(object) + ")");
    }
}

}  // namespace

Json showSaveFile(std::span<const std::uint8_t> bytes, const SaveRecord& record) {
    // Must succeed before the length search, which needs the full bytes to be readable. A damaged
    // file thus fails here with the reader's own error and is not shown as one with trailing
    // bytes.
    const Nrbf::ClassValue object = Nrbf::read(bytes, *record.schema);
    const std::size_t streamLength =
        readableLength(bytes, [&](std::span<const std::uint8_t> start) {
            try {
                Nrbf::read(start, *record.schema);
                return true;
            } catch (const Nrbf::NrbfError&) {
                // A start cut off before the end of the stream throws, and that is the search's
                // signal to try a longer one.
                return false;
            }
        });
    Json members = Json::object();
    for (const Nrbf::Member& member : object.members) {
        // The JSON type keeps insertion order, so the members print in the order of the stream.
        members[member.name] = memberValueToJson(member.value, member.name);
    }
    Json shown = Json::object();
    shown["class"] = object.className;
    shown["library"] = object.libraryName;
    shown["members"] = std::move(members);
    shown["trailing_bytes"] = bytes.size() - streamLength;
    return shown;
}

std::vector<std::uint8_t> writeSaveFile(const Json& input) {
    requireObject(input, "the save file");
    rejectUnknownKeys(input, {"class", "library", "members", "trailing_bytes"}, "the save file");
    if (!input.contains("class")) {
        throw JsonInputError("the save file has no \"class\" to pick its record");
    }
    const std::string className = stringFrom(input.at("class"), "\"class\"");
    const SaveRecord* record = findSaveRecord(className);
    if (record == nullptr) {
        throw JsonInputError(
            "\"class\" is '" + className +
            "', which is not a save record of the game (known: " + saveRecordClassList() + ")");
    }
    // A copy, so the shared record keeps its defaults. Without "members" the file written holds
    // the defaults alone.
    Nrbf::ClassValue object = record->defaults;
    if (input.contains("library")) {
        // The library name is taken as given, with no comparison to the record's own, whereas the
        // class name has to match a known record.
        object.libraryName = stringFrom(input.at("library"), "\"library\"");
    }
    if (input.contains("members")) {
        setMembers(object, input.at("members"));
    }
    // Accepted so that what `show` prints can be written back; the new file ends with the
    // stream.
    if (input.contains("trailing_bytes")) {
        integerFrom<std::uint64_t>(input.at("trailing_bytes"), "\"trailing_bytes\"");
    }
    return Nrbf::write(object);
}

}  // namespace BrumelTools::Save
