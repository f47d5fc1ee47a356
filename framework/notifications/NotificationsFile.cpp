/*
 * Converts notifications to and from a compact byte layout: a version byte, a 32-bit record count,
 * then the records, with numbers stored low byte first. Writing goes through ByteSink. Reading
 * goes through ByteSource, which checks the bytes left before each read and reports problems as
 * NotificationsFileError with an offset. All records are decoded before the platform is asked for
 * a notification, so a malformed file creates none. readRecord and WriteNotificationsFile must
 * list the fields in the same order.
 */
#include "framework/notifications/NotificationsFile.h"

#include <limits>
#include <optional>
#include <string_view>

#include "framework/notifications/CalendarTicks.h"
#include "framework/notifications/LossyUtf8.h"

namespace BrumelGameEngine::MobileNotifications {

namespace {

// has-id, four empty strings, has-badge and the delivery time: the least a record can take.
constexpr std::size_t kMinRecordBytes = 1 + 4 + 1 + 8;

// Collects the output bytes; take() moves them out, so it comes last.
class ByteSink {
public:
    void byte(std::uint8_t value) { bytes_.push_back(value); }
    void int32(std::int32_t value) { little(static_cast<std::uint32_t>(value), 4); }
    void int64(std::int64_t value) { little(static_cast<std::uint64_t>(value), 8); }
    // The length goes first, seven bits per byte, lowest first, with the top bit set while more
    // follow. A text of 300 bytes starts with AC 02, an empty one is the single byte 00.
    void string(std::string_view text) {
        auto length = static_cast<std::uint32_t>(text.size());
        while (length >= 0x80) {
            byte(static_cast<std::uint8_t>(length | 0x80));
            length >>= 7;
        }
        byte(static_cast<std::uint8_t>(length));
        bytes_.insert(bytes_.end(), text.begin(), text.end());
    }
    std::vector<std::uint8_t> take() { return std::move(bytes_); }

private:
    // Low byte first whatever the machine's own order: 258 as four bytes is 02 01 00 00.
    void little(std::uint64_t value, int count) {
        for (int i = 0; i < count; ++i) {
            byte(static_cast<std::uint8_t>(value >> (8 * i)));
        }
    }
    std::vector<std::uint8_t> bytes_;
};

// Names a field for error messages; the text is built only when there is an error.
struct Field {
    // Not copied, so it must outlive the Field; the callers pass literals.
    const char* name;
    // None for the fields ahead of the records.
    std::optional<std::size_t> record;

    std::string text() const {
        std::string t = name;
        if (record) {
            t += " of record " + std::to_string(*record);
        }
        return t;
    }
};

// Reads forward through bytes it does not own, which must outlive it. offset_ never passes the
// end, so left() cannot wrap around.
class ByteSource {
public:
    explicit ByteSource(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    std::size_t offset() const { return offset_; }
    std::size_t left() const { return bytes_.size() - offset_; }

    std::uint8_t byte(const Field& field) {
        need(1, field, "");
        return bytes_[offset_++];
    }
    bool flag(const Field& field) {
        // Taken before the read so that the error points at the flag itself, not at the byte after
        // it.
        const std::size_t at = offset_;
        const std::uint8_t value = byte(field);
        if (value > 1) {
            throw NotificationsFileError(
                field.text() + " must be 0 or 1, not " + std::to_string(value), at);
        }
        return value == 1;
    }
    std::int32_t int32(const Field& field) {
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(little(4, field)));
    }
    std::int64_t int64(const Field& field) { return static_cast<std::int64_t>(little(8, field)); }
    std::string string(const Field& field) {
        const std::size_t at = offset_;
        std::uint32_t length = 0;
        for (int shift = 0;; shift += 7) {
            need(1, field, "the length of ");
            const std::uint8_t b = bytes_[offset_++];
            // The fifth byte holds the top bits of a 31-bit length; more is not a length.
            if (shift == 28 && b > 0x07) {
                throw NotificationsFileError("the length of " + field.text() + " is too large", at);
            }
            // AC 02 gives 44 + (2 << 7) = 300. The limit on the fifth byte also rules out its
            // continuation bit, so the shift never goes beyond 28.
            length |= static_cast<std::uint32_t>(b & 0x7F) << shift;
            if ((b & 0x80) == 0) {
                break;
            }
        }
        // Must precede subspan, whose behaviour is undefined when asked for more bytes than there
        // are.
        if (length > left()) {
            throw NotificationsFileError(field.text() + " claims " + std::to_string(length) +
                                             " bytes but only " + std::to_string(left()) +
                                             " are left",
                                         at);
        }
        std::string text = DecodeUtf8Lossy(bytes_.subspan(offset_, length));
        // Advances by the stored length, not by text.size(): replacing an ill-formed byte with
        // U+FFFD turns one byte into three.
        offset_ += length;
        return text;
    }

private:
    void need(std::size_t count, const Field& field, const char* prefix) const {
        if (left() < count) {
            throw NotificationsFileError(
                std::string("the file ends inside ") + prefix + field.text(), offset_);
        }
    }
    // All the bytes are checked for first, so a number cut short fails with the offset of its
    // start.
    std::uint64_t little(int count, const Field& field) {
        need(static_cast<std::size_t>(count), field, "");
        std::uint64_t value = 0;
        for (int i = 0; i < count; ++i) {
            // Widened before the shift, because shifting a promoted int by 32 or more is
            // undefined.
            value |= std::uint64_t{bytes_[offset_++]} << (8 * i);
        }
        return value;
    }

    std::span<const std::uint8_t> bytes_;
    std::size_t offset_ = 0;
};

// Holds one decoded record until the whole input has proved readable.
struct Record {
    std::optional<std::int32_t> id;
    std::string title;
    std::string body;
    std::string subtitle;
    std::string group;
    std::optional<std::int32_t> badge;
    std::int64_t ticks = 0;
};

Record readRecord(ByteSource& in, std::size_t index) {
    Record r;
    if (in.flag({"the has-id flag", index})) {
        r.id = in.int32({"the id", index});
    }
    r.title = in.string({"Title", index});
    r.body = in.string({"Body", index});
    r.subtitle = in.string({"Subtitle", index});
    r.group = in.string({"Group", index});
    if (in.flag({"the has-badge flag", index})) {
        r.badge = in.int32({"the badge number", index});
    }
    const std::size_t at = in.offset();
    const Field delivery{"the delivery time", index};
    r.ticks = in.int64(delivery);
    // Refused here so that FromCalendarTicks later sees only values within the calendar.
    if (!IsCalendarTicks(r.ticks)) {
        throw NotificationsFileError(delivery.text() + " (" + std::to_string(r.ticks) +
                                         " ticks) is outside the years 1 to 9999",
                                     at);
    }
    return r;
}

}  // namespace

NotificationsFileError::NotificationsFileError(const std::string& problem, std::size_t offset)
    : std::runtime_error(problem + " (at byte offset " + std::to_string(offset) + ")"),
      offset_(offset) {}

// Throws std::invalid_argument at the first notification that cannot be stored, so the caller gets
// either all the bytes or none. The pointers must not be null.
std::vector<std::uint8_t> WriteNotificationsFile(
    std::span<const std::shared_ptr<IGameNotification>> notifications) {
    ByteSink out;
    out.byte(kNotificationsFileVersion);
    out.int32(static_cast<std::int32_t>(notifications.size()));
    for (std::size_t i = 0; i < notifications.size(); ++i) {
        const IGameNotification& n = *notifications[i];
        const auto delivery = n.DeliveryTime();
        if (!delivery) {
            throw std::invalid_argument("notification " + std::to_string(i) +
                                        " has no delivery time and cannot be saved");
        }
        const std::int64_t ticks = ToCalendarTicks(*delivery);
        // The same range test as in readRecord; a time let through here would make the whole
        // output unreadable.
        if (!IsCalendarTicks(ticks)) {
            throw std::invalid_argument("notification " + std::to_string(i) +
                                        " has a delivery time outside the years 1 to 9999");
        }
        const auto id = n.Id();
        // The flag keeps an absent id distinct from an id of 0.
        out.byte(id ? 1 : 0);
        if (id) {
            out.int32(*id);
        }
        // Absent and empty texts are stored alike, so an absent one is read back as an empty
        // string.
        out.string(n.Title().value_or(""));
        out.string(n.Body().value_or(""));
        out.string(n.Subtitle().value_or(""));
        out.string(n.Group().value_or(""));
        const auto badge = n.BadgeNumber();
        out.byte(badge ? 1 : 0);
        if (badge) {
            out.int32(*badge);
        }
        out.int64(ticks);
    }
    return out.take();
}

std::vector<std::shared_ptr<IGameNotification>> ReadNotificationsFile(
    std::span<const std::uint8_t> bytes, IGameNotificationsPlatform& platform) {
    ByteSource in(bytes);
    // Moves past the version byte; its value does not affect the decoding.
    in.byte({"the version", std::nullopt});
    const std::size_t countAt = in.offset();
    const std::int32_t count = in.int32({"the record count", std::nullopt});
    if (count < 0) {
        throw NotificationsFileError("the record count " + std::to_string(count) + " is negative",
                                     countAt);
    }
    // Checked before anything is reserved, so a huge count cannot cost memory.
    if (static_cast<std::size_t>(count) > in.left() / kMinRecordBytes) {
        // With 30 bytes left, at most two records of 14 bytes fit, so a count of 3 fails here.
        throw NotificationsFileError(std::to_string(count) + " records cannot fit in the " +
                                         std::to_string(in.left()) + " bytes left",
                                     countAt);
    }
    std::vector<Record> records;
    records.reserve(static_cast<std::size_t>(count));
    for (std::int32_t i = 0; i < count; ++i) {
        records.push_back(readRecord(in, static_cast<std::size_t>(i)));
    }
    std::vector<std::shared_ptr<IGameNotification>> notifications;
    notifications.reserve(records.size());
    for (Record& r : records) {
        std::shared_ptr<IGameNotification> n = platform.CreateNotification();
        if (!n) {
            // Not a NotificationsFileError, since the bytes themselves decoded well.
            throw std::logic_error("the notification platform created no notification");
        }
        // Set only when stored, so that otherwise the platform's default stays; the badge number
        // below works the same way.
        if (r.id) {
            n->SetId(r.id);
        }
        n->SetTitle(std::move(r.title));
        n->SetBody(std::move(r.body));
        n->SetSubtitle(std::move(r.subtitle));
        n->SetGroup(std::move(r.group));
        if (r.badge) {
            n->SetBadgeNumber(r.badge);
        }
        n->SetDeliveryTime(FromCalendarTicks(r.ticks));
        notifications.push_back(std::move(n));
    }
    return notifications;
}

}  // namespace BrumelGameEngine::MobileNotifications
