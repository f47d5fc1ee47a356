// notifications.bin as JSON: what the game reads from a file `write` made, round trips through
// `show`, and the errors for broken files and bad notifications.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "framework/notifications/CalendarTicks.h"
#include "framework/notifications/NotificationsFile.h"
#include "framework/notifications/PlainNotification.h"
#include "tests/tools/SaveToolTest.h"
#include "tools/brumel-save/SaveTool.h"
#include "tools/brumel-save/ToolErrors.h"

namespace BrumelTools::Save {
namespace {

namespace Notifications = BrumelGameEngine::MobileNotifications;
using Bytes = std::vector<std::uint8_t>;
using engine::platform::LocalTime;
using engine::platform::Ticks;
using ::testing::HasSubstr;
using Testing::writeError;
using namespace std::chrono_literals;

// Fills in every key that `show` prints, so that an object built here can be compared whole after
// a round trip. The id and the badge are Json rather than int because null stands for a
// notification without one.
Json notification(Json id, std::string title, Json badge, std::string deliveryTime) {
    Json n = Json::object();
    n["id"] = std::move(id);
    n["title"] = std::move(title);
    n["body"] = "";
    n["subtitle"] = "";
    n["group"] = "reminder_channel";
    n["badge"] = std::move(badge);
    n["delivery_time"] = std::move(deliveryTime);
    return n;
}

// The shape `show` gives for a file with nothing after its last record, hence the 0.
Json notificationsObject(Json list) {
    Json object = Json::object();
    object["notifications"] = std::move(list);
    object["trailing_bytes"] = 0;
    return object;
}

// The first notification sets every field, each to a different value, so two swapped fields would
// show. The second has only the required delivery_time: its missing numbers must read back as
// nullopt, not 0, and its missing texts as empty strings.
TEST(NotificationsJson, WriteGivesTheGameTheFieldsOfTheObject) {
    const Json input = Json::parse(R"({"notifications": [
        {"id": 12, "title": "T", "body": "B", "subtitle": "S", "group": "G", "badge": 3,
         "delivery_time": "2025-03-14T09:30:05.25"},
        {"delivery_time": "1970-01-01T00:00:00"}]})");
    BrumelGameEngine::MobileNotifications::PlainNotificationsPlatform platform;
    const auto read = Notifications::ReadNotificationsFile(writeFile(input), platform);
    ASSERT_EQ(read.size(), 2u);
    const auto& full = *read[0];
    EXPECT_EQ(full.Id(), 12);
    EXPECT_EQ(full.Title(), "T");
    EXPECT_EQ(full.Body(), "B");
    EXPECT_EQ(full.Subtitle(), "S");
    EXPECT_EQ(full.Group(), "G");
    EXPECT_EQ(full.BadgeNumber(), 3);
    const LocalTime march14{std::chrono::local_days{std::chrono::year{2025} / 3 / 14}};
    // The digits after the point are a decimal fraction, so .25 is 250 ms and not 25.
    EXPECT_EQ(full.DeliveryTime(), march14 + 9h + 30min + 5s + 250ms);
    const auto& bare = *read[1];
    EXPECT_EQ(bare.Id(), std::nullopt);
    EXPECT_EQ(bare.Title(), "");
    EXPECT_EQ(bare.Group(), "");
    EXPECT_EQ(bare.BadgeNumber(), std::nullopt);
    // A default LocalTime is the clock's epoch, midnight at the start of 1970-01-01, the very time
    // given in the input.
    EXPECT_EQ(bare.DeliveryTime(), LocalTime{});
}

// The objects are written exactly as `show` prints them, since the comparison includes the text of
// each time: no fraction when it is zero, seven digits for a single tick of 100 ns. The values are
// the two ends of the 32-bit range and of the calendar, and a badge of 0 next to a null one shows
// that the two stay distinct.
TEST(NotificationsJson, ShowThenWriteKeepsEveryNotification) {
    const std::int32_t lowest = std::numeric_limits<std::int32_t>::min();
    const std::int32_t highest = std::numeric_limits<std::int32_t>::max();
    Json accented = notification(nullptr, "Et si tu jouais ? Привет 🎮", 0, "2024-02-29T12:00:00");
    accented["body"] = std::string(200, 'b');  // a two-byte length
    accented["subtitle"] = "sous-titre";
    const Json cases[] = {
        notificationsObject(Json::array()),
        notificationsObject(
            {notification(lowest, "", highest, "0001-01-01T00:00:00"),
             notification(highest, "last tick", lowest, "9999-12-31T23:59:59.9999999"), accented,
             notification(-1, "one tick", nullptr, "2024-06-01T08:00:00.0000001")}),
    };
    for (const Json& object : cases) {
        SCOPED_TRACE(object.dump());
        EXPECT_EQ(showFile(writeFile(object)), object);
    }
}

TEST(NotificationsJson, ShowCountsTheBytesAfterTheLastRecord) {
    const Json object = notificationsObject({notification(1, "a", nullptr, "2025-01-01T10:00:00")});
    Bytes bytes = writeFile(object);
    // Bytes after the announced records are counted, not refused and not read as another record,
    // so these three must change nothing in the output but the count.
    bytes.insert(bytes.end(), {0x00, 0x05, 0xFF});
    Json expected = object;
    expected["trailing_bytes"] = 3;
    EXPECT_EQ(showFile(bytes), expected);
}

// First reads each broken file with the game's own reader to learn its message, then requires
// `show` to refuse the same bytes and quote that message. The texts are thus not repeated here and
// may change in the reader alone.
TEST(NotificationsJson, ShowGivesTheReaderErrorForABrokenFile) {
    Bytes bytes = writeFile(notificationsObject({notification(1, "a", 4, "2025-01-01T10:00:00"),
                                                 notification(2, "b", 5, "2025-01-02T10:00:00")}));
    std::vector<Bytes> broken;
    // Takes each proper prefix, from the empty file to one byte short of the end, so a cut inside
    // any field or between the two records is tried. The full length is left out because that file
    // is good.
    for (std::size_t length = 0; length < bytes.size(); ++length) {
        broken.emplace_back(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(length));
    }
    broken.push_back(bytes);
    // The flag is either 0 or 1, so 2 is refused although the file has its full length.
    broken.back()[5] = 2;  // the has-id flag of the first record
    for (const Bytes& file : broken) {
        SCOPED_TRACE(::testing::PrintToString(file));
        std::string readerError;
        try {
            BrumelGameEngine::MobileNotifications::PlainNotificationsPlatform platform;
            Notifications::ReadNotificationsFile(file, platform);
        } catch (const Notifications::NotificationsFileError& error) {
            readerError = error.what();
        }
        // readerError is still empty if the reader threw nothing, so this also fails when a broken
        // file was accepted. It has to stop the test, as the check below would then look for an
        // empty message.
        ASSERT_THAT(readerError, HasSubstr("at byte offset"));
        try {
            showFile(file);
            // Reached only if showFile returned; without it a file shown by mistake would pass
            // unnoticed.
            ADD_FAILURE() << "a broken file was shown";
        } catch (const UnknownFileError& error) {
            EXPECT_THAT(error.what(), HasSubstr("nor a notifications file (" + readerError + ")"));
        }
    }
}

TEST(NotificationsJson, WriteRefusesBadNotifications) {
    // A valid notification goes first in the list, so the bad one is at index 1 and the message
    // has to name the right element rather than just the first.
    const std::string good = R"({"delivery_time": "2025-03-14T09:30:00"})";
    const auto withSecond = [&](const std::string& second) {
        return R"({"notifications": [)" + good + ", " + second + "]}";
    };
    const struct {
        std::string json;
        const char* problem;
    } cases[] = {
        {R"({"notifications": {}})", "\"notifications\" must be an array, not an object"},
        {R"({"notifications": [], "count": 1})", "unknown key 'count'"},
        {withSecond("3"), "notifications[1] must be a JSON object"},
        {withSecond("{}"), "notifications[1] has no \"delivery_time\""},
        {withSecond(R"({"id": "7", "delivery_time": "2025-03-14T09:30:00"})"),
         "notifications[1].id must be an integer"},
        {withSecond(R"({"badge": 2147483648, "delivery_time": "2025-03-14T09:30:00"})"),
         "notifications[1].badge must be an integer from -2147483648 to 2147483647"},
        {withSecond(R"({"title": null, "delivery_time": "2025-03-14T09:30:00"})"),
         "notifications[1].title must be a string, not null"},
        {withSecond(R"({"titel": "x", "delivery_time": "2025-03-14T09:30:00"})"),
         "notifications[1] has an unknown key 'titel'"},
        {withSecond(R"({"delivery_time": 20250314})"),
         "notifications[1].delivery_time must be a string"},
    };
    // writeError returns the message of the refusal, or an empty string when the object was
    // written, so an input accepted by mistake fails here too.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        EXPECT_THAT(writeError(Json::parse(c.json)), HasSubstr(c.problem));
    }
}

TEST(NotificationsJson, WriteTakesOnlyDeliveryTimesOfTheCalendar) {
    const auto write = [](std::string_view time) {
        Json input = Json::object();
        // The outer braces make a list of one element and the inner ones an object with a single
        // key, so the message speaks of notifications[0].
        input["notifications"] = {{{"delivery_time", time}}};
        return writeError(input);
    };
    // These are the edges that must still pass: a leap day, the first and the last moment of the
    // calendar, and fractions of one and of seven digits.
    for (const char* time :
         {"2024-02-29T23:59:59.1", "0001-01-01T00:00:00.0000000", "9999-12-31T23:59:59.9999999"}) {
        EXPECT_EQ(write(time), "") << time;
    }
    // The first seven have the right shape but no such moment: 2025 has no 29 February, April has
    // 30 days, there is no month 13 and no year 0, and hour 24, minute 60 and second 60 are out of
    // range. The others break the shape: a space for the T, a one-digit month, no seconds, a point
    // without digits, eight digits where seven are the most, a time zone, and a sign in the year.
    // "+025" is four characters wide, so counting them is not enough; each has to be a digit.
    for (const char* time :
         {"2025-02-29T00:00:00", "2025-04-31T00:00:00", "2025-13-01T00:00:00",
          "0000-12-31T00:00:00", "2025-03-14T24:00:00", "2025-03-14T09:60:00",
          "2025-03-14T09:30:60", "2025-03-14 09:30:00", "2025-3-14T09:30:00", "2025-03-14T09:30",
          "2025-03-14T09:30:00.", "2025-03-14T09:30:00.12345678", "2025-03-14T09:30:00Z",
          "2025-03-14T09:30:00+01:00", "+025-03-14T09:30:00", ""}) {
        EXPECT_THAT(write(time), HasSubstr("notifications[0].delivery_time must be a date and "
                                           "time of the years 1 to 9999"))
            << time;
    }
}

}  // namespace
}  // namespace BrumelTools::Save
