// The bytes of "notifications.bin": the exact layout, round trips, and refusing broken files
// with an error that says where.

#include <gtest/gtest.h>

#include <chrono>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "framework/notifications/CalendarTicks.h"
#include "framework/notifications/LossyUtf8.h"
#include "framework/notifications/NotificationsFile.h"
#include "tests/framework/notifications/PlainNotifications.h"

namespace {

using namespace BrumelGameEngine::MobileNotifications;
using tests::PlainNotification;
using tests::PlainNotificationsPlatform;
using Bytes = std::vector<std::uint8_t>;

// Pins the binary form of a notification list from both sides. Lists built with plain() go through
// writeAll() to WriteNotificationsFile, and the bytes are compared with a literal layout, read
// back, cut short or altered before ReadNotificationsFile sees them. The reading tests pass a
// PlainNotificationsPlatform, whose created count shows how many notifications the reader made.
// Broken bytes must give NotificationsFileError with an offset, while notifications that cannot be
// stored give std::invalid_argument. The last test covers DecodeUtf8Lossy on its own.
std::shared_ptr<PlainNotification> plain(std::optional<std::int32_t> id, std::string title,
                                         std::optional<std::int32_t> badge, std::int64_t ticks) {
    auto n = std::make_shared<PlainNotification>();
    n->id = id;
    n->title = std::move(title);
    // Present but empty, not absent: the file stores both as length 0 and reading gives back an
    // empty string, so an absent text would fail the comparison after a round trip.
    n->body = "";
    n->subtitle = "";
    n->group = "reminder_channel";
    n->badge = badge;
    n->delivery = FromCalendarTicks(ticks);
    return n;
}

Bytes writeAll(const std::vector<std::shared_ptr<PlainNotification>>& list) {
    // A vector of derived pointers does not convert to a vector of base pointers, so a new one is
    // built; both share the same notifications.
    return WriteNotificationsFile(
        std::vector<std::shared_ptr<IGameNotification>>(list.begin(), list.end()));
}

TEST(NotificationsFile, WritesTheDocumentedLayout) {
    auto withAll = std::make_shared<PlainNotification>();
    withAll->id = 7;
    withAll->title = "Hi";
    withAll->subtitle = "Sub";  // the body stays absent and is written empty
    withAll->group = "g";
    withAll->badge = 3;
    withAll->delivery = FromCalendarTicks(kTicksBefore1970);
    // With nothing but a time this is the smallest record: 1 has-id byte, 4 zero lengths, 1
    // has-badge byte and 8 bytes of ticks, 14 in all.
    auto bare = std::make_shared<PlainNotification>();
    bare->delivery = FromCalendarTicks(1);
    const Bytes expected = {
        0, 2,    0,    0,    0,                       // version, count
        1, 7,    0,    0,    0,                       // has-id, id
        2, 'H',  'i',  0,                             // Title, Body
        3, 'S',  'u',  'b',  1,    'g',               // Subtitle, Group
        1, 3,    0,    0,    0,                       // has-badge, badge
        0, 0x80, 0xB5, 0xF7, 0xF5, 0x7F, 0x9F, 0x08,  // ticks of 1970-01-01
        0, 0,    0,    0,    0,    0,                 // no id, four empty strings, no badge
        1, 0,    0,    0,    0,    0,    0,    0,     // one tick
    };
    EXPECT_EQ(writeAll({withAll, bare}), expected);
}

TEST(NotificationsFile, ReadsBackWhatItWrote) {
    // A day has 864'000'000'000 ticks of 100 ns. Leap days are left out, so the date is
    // approximate, which is enough for a round trip.
    const std::int64_t at2025 = kTicksBefore1970 + 55LL * 365 * 864'000'000'000;
    // Lengths carry seven bits per byte, lowest first, so 20000 needs three bytes: 0xA0 0x9C 0x01.
    auto long3Bytes = plain(std::nullopt, std::string(20000, 'x'), std::nullopt, at2025);
    auto nonAscii = plain(-5, "Et si tu jouais un peu ? Привет 🎮", 0, kMaxCalendarTicks);
    nonAscii->body = std::string(200, 'b');  // a two-byte length
    nonAscii->subtitle = "sous-titre";
    auto extremes = plain(std::numeric_limits<std::int32_t>::min(), "",
                          std::numeric_limits<std::int32_t>::max(), 0);
    const std::vector<std::shared_ptr<PlainNotification>> list = {long3Bytes, nonAscii, extremes};

    PlainNotificationsPlatform platform;
    const auto read = ReadNotificationsFile(writeAll(list), platform);
    ASSERT_EQ(read.size(), list.size());
    for (std::size_t i = 0; i < list.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(read[i]->Id(), list[i]->id);
        EXPECT_EQ(read[i]->Title(), list[i]->title);
        EXPECT_EQ(read[i]->Body(), list[i]->body);
        EXPECT_EQ(read[i]->Subtitle(), list[i]->subtitle);
        EXPECT_EQ(read[i]->Group(), list[i]->group);
        EXPECT_EQ(read[i]->BadgeNumber(), list[i]->badge);
        EXPECT_EQ(read[i]->DeliveryTime(), list[i]->delivery);
        EXPECT_EQ(read[i]->SmallIcon(), std::nullopt) << "the platform's default stays";
    }
}

TEST(NotificationsFile, AbsentIdAndBadgeKeepThePlatformsDefaultsAndTrailingBytesAreIgnored) {
    Bytes bytes = writeAll({plain(std::nullopt, "t", std::nullopt, 5)});
    bytes.insert(bytes.end(), {0xFF, 0xFF, 0xFF});
    PlainNotificationsPlatform platform;
    const auto read = ReadNotificationsFile(bytes, platform);
    ASSERT_EQ(read.size(), 1u);
    EXPECT_EQ(read[0]->Id(), std::nullopt);
    EXPECT_EQ(read[0]->BadgeNumber(), std::nullopt);
    EXPECT_TRUE(ReadNotificationsFile(writeAll({}), platform).empty());
}

TEST(NotificationsFile, ATruncatedFileIsAnErrorAtEveryLengthWithNoNotificationMade) {
    // Two records matter here: a cut inside the second must leave created at 0 too, so the reader
    // has to parse the whole list before it asks the platform for the first notification.
    const Bytes whole = writeAll({plain(1, "first", 2, 100), plain(std::nullopt, "second", 0, 7)});
    for (std::size_t length = 0; length < whole.size(); ++length) {
        SCOPED_TRACE(length);
        PlainNotificationsPlatform platform;
        try {
            ReadNotificationsFile(std::span(whole).first(length), platform);
            ADD_FAILURE() << "accepted";
        } catch (const NotificationsFileError& e) {
            // The offset may equal the length, since a read can fail right at the cut.
            EXPECT_LE(e.offset(), length);
            EXPECT_NE(std::string(e.what()).find("at byte offset"), std::string::npos);
        }
        EXPECT_EQ(platform.created, 0);
    }
}

TEST(NotificationsFile, RefusesHostileValuesNamingTheFieldAndOffset) {
    const Bytes valid = writeAll({plain(1, "t", std::nullopt, 5)});
    // valid: version, count (1..4), has-id (5), id (6..9), Title length (10), 't' (11), Body
    // and Subtitle lengths (12, 13), Group (14..30), has-badge (31), delivery time (32..39).
    auto with = [&valid](std::size_t at, Bytes replacement) {
        // Everything from this position on is dropped, not overwritten, so the replacement is the
        // whole rest of the file. The count still says 1 and has to fit the bytes left, so the
        // early cases pad with zeros to leave room for one 14-byte record and let the reader get
        // to the damaged field.
        Bytes b(valid.begin(), valid.begin() + static_cast<std::ptrdiff_t>(at));
        b.insert(b.end(), replacement.begin(), replacement.end());
        return b;
    };
    // The offset is where the damaged field starts, not where reading stopped: the over-long
    // length spans bytes 10 to 14 and is reported at 10. Its value, 4294967295, is above the
    // signed 32-bit maximum. The huge count is 2147483647 with only 3 bytes behind it.
    const struct {
        const char* what;
        Bytes bytes;
        const char* message;
        std::size_t offset;
    } cases[] = {
        {"negative count", {0, 0xFF, 0xFF, 0xFF, 0xFF}, "record count -1 is negative", 1},
        {"huge count",
         {0, 0xFF, 0xFF, 0xFF, 0x7F, 0, 0, 0},
         "records cannot fit in the 3 bytes",
         1},
        {"bad flag", with(5, {2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}),
         "the has-id flag of record 0 must be 0 or 1, not 2", 5},
        {"length past the end", with(10, {0x7F, 't', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}),
         "Title of record 0 claims 127 bytes", 10},
        {"over-long length", with(10, {0xFF, 0xFF, 0xFF, 0xFF, 0x0F, 0, 0, 0, 0, 0, 0, 0, 0}),
         "the length of Title of record 0 is too large", 10},
        {"ticks before year 1", with(32, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}),
         "the delivery time of record 0 (-1 ticks) is outside the years 1 to 9999", 32},
        {"ticks after 9999", with(32, {0x00, 0x40, 0xF7, 0x3F, 0x8E, 0x46, 0xCA, 0x2B}),
         "is outside the years 1 to 9999", 32},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        PlainNotificationsPlatform platform;
        try {
            ReadNotificationsFile(c.bytes, platform);
            ADD_FAILURE() << "accepted";
        } catch (const NotificationsFileError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
            EXPECT_EQ(e.offset(), c.offset) << e.what();
        }
    }
}

TEST(NotificationsFile, RefusesToWriteWhatCouldNotBeReadBack) {
    auto noTime = plain(1, "t", std::nullopt, 0);
    noTime->delivery.reset();
    auto tooLate = plain(1, "t", std::nullopt, 0);
    // One tick past the highest time that the round-trip test accepts, so the limit is checked
    // from both sides.
    tooLate->delivery = FromCalendarTicks(kMaxCalendarTicks) + engine::platform::Ticks{1};
    EXPECT_THROW(writeAll({noTime}), std::invalid_argument);
    EXPECT_THROW(writeAll({tooLate}), std::invalid_argument);
}

TEST(LossyUtf8, ReplacesEachIllFormedPartWithOneReplacementCharacter) {
    const std::string r = "\xEF\xBF\xBD";
    // A byte that cannot extend a sequence ends it and is examined afresh. 0xE2 0x82 is a good
    // start, so cutting it off costs one replacement; 0xE0 0x80 is not, because 0xE0 needs 0xA0 to
    // 0xBF next, so the three bytes are replaced singly. The first expected text is split in two
    // because \xA9b would be read as one hex escape.
    const struct {
        Bytes in;
        std::string out;
    } cases[] = {
        {{'a', 0xC3, 0xA9, 'b'},
         "a\xC3\xA9"
         "b"},
        {{0xF0, 0x9F, 0x8E, 0xAE}, "\xF0\x9F\x8E\xAE"},
        {{0x80}, r},                                // a lone continuation byte
        {{0xC0, 0xAF}, r + r},                      // overlong: neither byte can start or continue
        {{0xE0, 0x80, 0x80}, r + r + r},            // overlong three-byte form
        {{0xED, 0xA0, 0x80}, r + r + r},            // a surrogate
        {{0xF4, 0x90, 0x80, 0x80}, r + r + r + r},  // above U+10FFFF
        {{0xE2, 0x82, 'x'}, r + "x"},               // cut short: one replacement for the start
        {{0xF0, 0x9F, 0x8E}, r},                    // cut short by the end
        {{0xFF, 'a'}, r + "a"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DecodeUtf8Lossy(c.in), c.out);
    }
}

}  // namespace
