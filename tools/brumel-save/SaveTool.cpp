/*
 * Picks the reader or writer for an input and hands the whole input to it. Reading goes by
 * content: the class named in the stream selects a save record, and bytes that fail before that
 * name are tried as a notifications file. Writing goes by which of two keys the object has.
 */
#include "tools/brumel-save/SaveTool.h"

#include <string>

#include "framework/notifications/NotificationsFile.h"
#include "framework/persistence/nrbf/NrbfError.h"
#include "tools/brumel-save/JsonInput.h"
#include "tools/brumel-save/NotificationsJson.h"
#include "tools/brumel-save/SaveFileJson.h"
#include "tools/brumel-save/SaveRecords.h"
#include "tools/brumel-save/StreamClass.h"
#include "tools/brumel-save/ToolErrors.h"

namespace BrumelTools::Save {

namespace Nrbf = BrumelGameEngine::Persistence::Nrbf;
namespace Notifications = BrumelGameEngine::MobileNotifications;

namespace {

// Bytes that are not a stream up to its class: a notifications file, or neither.
Json showNotificationsFileOr(std::span<const std::uint8_t> bytes,
                             const Nrbf::NrbfError& notAStream) {
    try {
        return showNotificationsFile(bytes);
    } catch (const Notifications::NotificationsFileError& notNotifications) {
        // Keeps both messages, since neither failure alone tells which kind of file the bytes were
        // meant to be.
        throw UnknownFileError(std::string("neither a save file (") + notAStream.what() +
                               ") nor a notifications file (" + notNotifications.what() + ")");
    }
}

}  // namespace

Json showFile(std::span<const std::uint8_t> bytes) {
    StreamClass streamClass;
    // Only the search for the class name is guarded. An NrbfError from showSaveFile further down
    // reaches the caller, so a save damaged after its class name is not retried as notifications.
    try {
        streamClass = findStreamClass(bytes);
    } catch (const Nrbf::NrbfError& notAStream) {
        return showNotificationsFileOr(bytes, notAStream);
    }
    const SaveRecord* record = findSaveRecord(streamClass.name);
    if (record == nullptr) {
        throw UnknownFileError(
            "the stream holds class '" + streamClass.name + "' (at byte offset " +
            std::to_string(streamClass.offset) +
            "), which is not a save record of the game (known: " + saveRecordClassList() + ")");
    }
    return showSaveFile(bytes, *record);
}

std::vector<std::uint8_t> writeFile(const Json& input) {
    requireObject(input, "the input");
    const bool save = input.contains("class");
    const bool notifications = input.contains("notifications");
    // Equal flags mean both keys or neither: true and true ends in "not both", false and false in
    // "it has neither". Past this check exactly one is true, so save alone can choose the writer.
    if (save == notifications) {
        throw JsonInputError(
            std::string("the input must have either \"class\" (a save file) or \"notifications\" "
                        "(a notifications file), ") +
            (save ? "not both" : "it has neither"));
    }
    return save ? writeSaveFile(input) : writeNotificationsFile(input);
}

}  // namespace BrumelTools::Save
