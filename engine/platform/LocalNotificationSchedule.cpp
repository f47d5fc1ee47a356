/*
 * Turns the notification state into indented JSON text and back, so that what scheduleToJson
 * writes reads back as an equal state as long as its strings are valid UTF-8. Writing goes through
 * two helpers that build one object per channel or notification. Reading goes the other way
 * through small typed getters, built on member(), which throw ScheduleFormatError with the path of
 * the offending field. A key added on one side needs its match on the other, because a missing key
 * is refused rather than given a default.
 */
#include "engine/platform/LocalNotificationSchedule.h"

#include <limits>
#include <nlohmann/json.hpp>

namespace engine::platform {

namespace {

using nlohmann::json;

// The result points into object, so it lives only as long as the parsed document. The where text
// is the path used in messages: a third channel without a title gives channels[2] has no "title".
const json& member(const json& object, std::string_view key, const std::string& where) {
    const auto it = object.find(key);
    if (it == object.end()) {
        throw ScheduleFormatError(where + " has no \"" + std::string(key) + "\"");
    }
    return *it;
}

std::string stringAt(const json& object, std::string_view key, const std::string& where) {
    const json& value = member(object, key, where);
    if (!value.is_string()) {
        throw ScheduleFormatError(where + "." + std::string(key) + " is not a string");
    }
    return value.get<std::string>();
}

bool boolAt(const json& object, std::string_view key, const std::string& where) {
    const json& value = member(object, key, where);
    if (!value.is_boolean()) {
        throw ScheduleFormatError(where + "." + std::string(key) + " is not a boolean");
    }
    return value.get<bool>();
}

// Accepts integers only, so 4.0 is refused although its value is whole. The parser stores
// non-negative numbers as unsigned, which is why the upper limit is tested on the unsigned value:
// 9223372036854775807 passes and 9223372036854775808 is refused.
std::int64_t toInt64(const json& value, const std::string& field) {
    // Unsigned numbers above INT64_MAX would wrap on conversion.
    if (!value.is_number_integer() ||
        (value.is_number_unsigned() &&
         value.get<std::uint64_t>() > std::uint64_t{std::numeric_limits<std::int64_t>::max()})) {
        throw ScheduleFormatError(field + " is not a 64-bit integer");
    }
    return value.get<std::int64_t>();
}

std::int64_t int64At(const json& object, std::string_view key, const std::string& where) {
    return toInt64(member(object, key, where), where + "." + std::string(key));
}

// The range is tested before the cast, since 3000000000 fits in 64 bits but would turn into
// -1294967296 in 32.
std::int32_t int32At(const json& object, std::string_view key, const std::string& where) {
    const std::int64_t value = int64At(object, key, where);
    if (value < std::numeric_limits<std::int32_t>::min() ||
        value > std::numeric_limits<std::int32_t>::max()) {
        throw ScheduleFormatError(where + "." + std::string(key) + " is not a 32-bit integer");
    }
    return static_cast<std::int32_t>(value);
}

// Serves the top-level lists, hence the fixed name in the message. An empty list is accepted, null
// is not.
const json& arrayAt(const json& object, std::string_view key) {
    const json& value = member(object, key, "the schedule");
    if (!value.is_array()) {
        throw ScheduleFormatError("\"" + std::string(key) + "\" is not a list");
    }
    return value;
}

json channelToJson(const NotificationChannel& c) {
    // Stays null when the channel has no pattern of its own. An empty pattern is written as []
    // instead, so the two cases remain distinct when read back.
    json pattern = nullptr;
    if (c.vibrationPattern) {
        pattern = *c.vibrationPattern;
    }
    return {{"id", c.id},
            {"title", c.title},
            {"description", c.description},
            {"importance", static_cast<int>(c.importance)},
            {"canBypassDnd", c.canBypassDnd},
            {"canShowBadge", c.canShowBadge},
            {"enableLights", c.enableLights},
            {"enableVibration", c.enableVibration},
            {"lockScreenVisibility", static_cast<int>(c.lockScreenVisibility)},
            {"vibrationPattern", pattern}};
}

NotificationChannel channelFromJson(const json& j, const std::string& where) {
    if (!j.is_object()) {
        throw ScheduleFormatError(where + " is not an object");
    }
    NotificationChannel c;
    c.id = stringAt(j, "id", where);
    c.title = stringAt(j, "title", where);
    c.description = stringAt(j, "description", where);
    // The number is not compared with the named enumerators. The enum's underlying type is int, so
    // any 32-bit value converts and is written back unchanged.
    c.importance = static_cast<NotificationImportance>(int32At(j, "importance", where));
    c.canBypassDnd = boolAt(j, "canBypassDnd", where);
    c.canShowBadge = boolAt(j, "canShowBadge", where);
    c.enableLights = boolAt(j, "enableLights", where);
    c.enableVibration = boolAt(j, "enableVibration", where);
    c.lockScreenVisibility =
        static_cast<LockScreenVisibility>(int32At(j, "lockScreenVisibility", where));
    // The key must be present even when no pattern is set; null stands for that case and leaves
    // the optional empty.
    const json& pattern = member(j, "vibrationPattern", where);
    if (!pattern.is_null()) {
        if (!pattern.is_array()) {
            throw ScheduleFormatError(where + ".vibrationPattern is not a list");
        }
        std::vector<std::int64_t> values;
        for (std::size_t i = 0; i < pattern.size(); ++i) {
            values.push_back(
                toInt64(pattern[i], where + ".vibrationPattern[" + std::to_string(i) + "]"));
        }
        c.vibrationPattern = std::move(values);
    }
    return c;
}

// Flattens the nested notification so that its fields sit beside id and channel in one object.
// Times are written as bare tick counts, which keeps them exact to 100 ns.
json deliveredToJson(const DeliveredNotification& d) {
    const LocalNotification& n = d.notification;
    return {{"id", d.id},
            {"channel", d.channel},
            {"title", n.title},
            {"text", n.text},
            {"smallIcon", n.smallIcon},
            {"largeIcon", n.largeIcon},
            {"fireTime", n.fireTime.time_since_epoch().count()},
            {"number", n.number}};
}

// Looks up only the keys it needs and ignores others, which lets a scheduled entry with its extra
// fireAtUtc go through the same function as a displayed one.
DeliveredNotification deliveredFromJson(const json& j, const std::string& where) {
    if (!j.is_object()) {
        throw ScheduleFormatError(where + " is not an object");
    }
    DeliveredNotification d;
    d.id = int32At(j, "id", where);
    d.channel = stringAt(j, "channel", where);
    d.notification.title = stringAt(j, "title", where);
    d.notification.text = stringAt(j, "text", where);
    d.notification.smallIcon = stringAt(j, "smallIcon", where);
    d.notification.largeIcon = stringAt(j, "largeIcon", where);
    d.notification.fireTime = LocalTime{Ticks{int64At(j, "fireTime", where)}};
    d.notification.number = int32At(j, "number", where);
    return d;
}

}  // namespace

std::string scheduleToJson(const LocalNotificationState& state) {
    // Made an array from the start: a default json value is null, and a state without channels
    // would then be saved as null, which arrayAt refuses on reading.
    json channels = json::array();
    for (const NotificationChannel& c : state.channels) {
        channels.push_back(channelToJson(c));
    }
    json scheduled = json::array();
    for (const ScheduledNotification& s : state.scheduled) {
        json entry = deliveredToJson(s.notification);
        entry["fireAtUtc"] = s.fireAt.time_since_epoch().count();
        scheduled.push_back(std::move(entry));
    }
    json displayed = json::array();
    for (const DeliveredNotification& d : state.displayed) {
        displayed.push_back(deliveredToJson(d));
    }
    const json document = {{"nextId", state.nextId},
                           {"channels", std::move(channels)},
                           {"scheduled", std::move(scheduled)},
                           {"displayed", std::move(displayed)}};
    // Texts come from the game; a stray invalid byte must not stop the schedule being saved.
    return document.dump(2, ' ', false, json::error_handler_t::replace) + "\n";
}

LocalNotificationState scheduleFromJson(std::string_view text) {
    json document;
    // Only the parser's own exceptions need translating; the getters used below check types first
    // and throw ScheduleFormatError themselves.
    try {
        document = json::parse(text);
    } catch (const json::exception& e) {
        throw ScheduleFormatError(std::string("not valid JSON: ") + e.what());
    }
    if (!document.is_object()) {
        throw ScheduleFormatError("the top level is not an object");
    }
    // Filled locally and returned only when everything has been read, so a bad field in the last
    // entry yields no partial state. Entries keep the order of the file; nothing is sorted here.
    LocalNotificationState state;
    state.nextId = int32At(document, "nextId", "the schedule");
    const json& channels = arrayAt(document, "channels");
    for (std::size_t i = 0; i < channels.size(); ++i) {
        state.channels.push_back(
            channelFromJson(channels[i], "channels[" + std::to_string(i) + "]"));
    }
    const json& scheduled = arrayAt(document, "scheduled");
    for (std::size_t i = 0; i < scheduled.size(); ++i) {
        const std::string where = "scheduled[" + std::to_string(i) + "]";
        ScheduledNotification s;
        s.notification = deliveredFromJson(scheduled[i], where);
        s.fireAt = UtcTime{Ticks{int64At(scheduled[i], "fireAtUtc", where)}};
        state.scheduled.push_back(std::move(s));
    }
    const json& displayed = arrayAt(document, "displayed");
    for (std::size_t i = 0; i < displayed.size(); ++i) {
        state.displayed.push_back(
            deliveredFromJson(displayed[i], "displayed[" + std::to_string(i) + "]"));
    }
    return state;
}

}  // namespace engine::platform
