/*
 * Converts a whole notifications file to one JSON object and back. For showing, the bytes are read
 * into notification objects, each is turned into an object with a fixed set of keys, and further
 * reads of shorter starts find where the content ends. For writing, the outer object is checked
 * first, then each entry is checked and built into a PlainNotification, and only when all have
 * passed is the list handed to the file writer. One bad entry therefore stops the whole
 * conversion.
 */
#include "tools/brumel-save/NotificationsJson.h"

#include <memory>
#include <optional>
#include <string>

#include "framework/notifications/NotificationsFile.h"
#include "framework/notifications/PlainNotification.h"
#include "tools/brumel-save/DeliveryTimeText.h"
#include "tools/brumel-save/JsonInput.h"
#include "tools/brumel-save/ReadableLength.h"

namespace BrumelTools::Save {

namespace Notifications = BrumelGameEngine::MobileNotifications;

namespace {

// Absence is shown as an explicit null, not by leaving the key out, so each printed entry has the
// same keys. optionalIntegerFrom turns the null back into nullopt.
Json optionalToJson(const std::optional<std::int32_t>& number) {
    return number ? Json(*number) : Json(nullptr);
}

Json notificationToJson(const Notifications::IGameNotification& notification) {
    Json shown = Json::object();
    shown["id"] = optionalToJson(notification.Id());
    shown["title"] = notification.Title().value_or("");
    shown["body"] = notification.Body().value_or("");
    shown["subtitle"] = notification.Subtitle().value_or("");
    shown["group"] = notification.Group().value_or("");
    shown["badge"] = optionalToJson(notification.BadgeNumber());
    // value() throws std::bad_optional_access when there is no delivery time, so this relies on
    // each notification shown having one.
    shown["delivery_time"] = formatDeliveryTime(notification.DeliveryTime().value());
    return shown;
}

// `where` is the path of the entry, such as "notifications[2]", and the key is appended to it, so
// an error names "notifications[2].badge".
std::optional<std::int32_t> optionalIntegerFrom(const Json& entry, const char* key,
                                                const std::string& where) {
    if (!entry.contains(key) || entry.at(key).is_null()) {
        return std::nullopt;
    }
    return integerFrom<std::int32_t>(entry.at(key), where + "." + key);
}

std::string textFrom(const Json& entry, const char* key, const std::string& where) {
    // Unlike an id or badge, a text that is present must be a string: null is refused by
    // stringFrom, and only a missing key gives the empty text.
    return entry.contains(key) ? stringFrom(entry.at(key), where + "." + key) : std::string();
}

std::shared_ptr<BrumelGameEngine::MobileNotifications::PlainNotification> notificationFromJson(
    const Json& entry, const std::string& where) {
    requireObject(entry, where);
    // Run before any key is read, so a misspelt optional key is an error and does not silently
    // become an absent id or an empty text.
    rejectUnknownKeys(entry, {"id", "title", "body", "subtitle", "group", "badge", "delivery_time"},
                      where);
    auto notification =
        std::make_shared<BrumelGameEngine::MobileNotifications::PlainNotification>();
    notification->id = optionalIntegerFrom(entry, "id", where);
    notification->title = textFrom(entry, "title", where);
    notification->body = textFrom(entry, "body", where);
    notification->subtitle = textFrom(entry, "subtitle", where);
    notification->group = textFrom(entry, "group", where);
    notification->badge = optionalIntegerFrom(entry, "badge", where);
    const std::string timeKey = where + ".delivery_time";
    // The one key without a default. Testing for it separately gives a missing time its own
    // message, apart from a value of the wrong type or form.
    if (!entry.contains("delivery_time")) {
        throw JsonInputError(where + " has no \"delivery_time\"");
    }
    const std::string text = stringFrom(entry.at("delivery_time"), timeKey);
    // parseDeliveryTime does not say which part was wrong, so the message below states the whole
    // accepted form along with the given value.
    notification->delivery = parseDeliveryTime(text);
    if (!notification->delivery) {
        throw JsonInputError(timeKey +
                             " must be a date and time of the years 1 to 9999 written as "
                             "\"2025-03-14T09:30:00\" (optionally with up to 7 fraction "
                             "digits), not " +
                             describeJson(entry.at("delivery_time")));
    }
    return notification;
}

}  // namespace

Json showNotificationsFile(std::span<const std::uint8_t> bytes) {
    BrumelGameEngine::MobileNotifications::PlainNotificationsPlatform platform;
    // This first read has two jobs: its error, if any, goes to the caller, and its success meets
    // readableLength's condition that the full bytes are accepted.
    const auto notifications = Notifications::ReadNotificationsFile(bytes, platform);
    const std::size_t fileLength = readableLength(bytes, [&](std::span<const std::uint8_t> start) {
        try {
            Notifications::ReadNotificationsFile(start, platform);
            return true;
        } catch (const Notifications::NotificationsFileError&) {
            return false;
        }
    });
    Json list = Json::array();
    for (const auto& notification : notifications) {
        list.push_back(notificationToJson(*notification));
    }
    Json shown = Json::object();
    shown["notifications"] = std::move(list);
    // With 120 bytes of which the reader needs the first 100, this is 20. It cannot go below zero,
    // as readableLength returns at most the full size.
    shown["trailing_bytes"] = bytes.size() - fileLength;
    return shown;
}

std::vector<std::uint8_t> writeNotificationsFile(const Json& input) {
    requireObject(input, "the notifications file");
    rejectUnknownKeys(input, {"notifications", "trailing_bytes"}, "the notifications file");
    if (!input.contains("notifications")) {
        throw JsonInputError("the notifications file has no \"notifications\" array");
    }
    if (!input.at("notifications").is_array()) {
        throw JsonInputError("\"notifications\" must be an array, not " +
                             describeJson(input.at("notifications")));
    }
    // Accepted so that what `show` prints can be written back; the new file ends with the
    // last record.
    if (input.contains("trailing_bytes")) {
        // The result is dropped on purpose; the call is made for its check, which refuses a
        // negative, fractional or non-numeric count.
        integerFrom<std::uint64_t>(input.at("trailing_bytes"), "\"trailing_bytes\"");
    }
    const Json& entries = input.at("notifications");
    std::vector<std::shared_ptr<Notifications::IGameNotification>> notifications;
    notifications.reserve(entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
        // The index in the path counts from 0, as in the JSON array, and the order of the entries
        // is kept in the list given to the writer.
        notifications.push_back(
            notificationFromJson(entries[i], "notifications[" + std::to_string(i) + "]"));
    }
    return Notifications::WriteNotificationsFile(notifications);
}

}  // namespace BrumelTools::Save
