/*
 * Converts between a local time counted in ticks and its fixed-width text. Formatting splits the
 * count into a calendar day and the ticks since that day's midnight, then prints the parts.
 * Parsing goes the other way: it checks the length and separators, reads each digit group at its
 * fixed position, validates the ranges, and adds day, seconds and fraction up again. Both
 * directions rely on seven fraction digits being exactly one tick.
 */
#include "tools/brumel-save/DeliveryTimeText.h"

#include <chrono>
#include <cstdint>
#include <cstdio>

namespace BrumelTools::Save {

namespace {

using engine::platform::LocalTime;
using engine::platform::Ticks;
namespace chrono = std::chrono;

// The period's denominator is the number of ticks in a second only while its numerator is 1. The
// seven-digit fraction needs this to be 10,000,000.
constexpr std::int64_t kTicksPerSecond = Ticks::period::den;
constexpr int kFractionDigits = 7;

// The digits of text[from, from + count), or nullopt when one is not a digit.
std::optional<int> digits(std::string_view text, std::size_t from, std::size_t count) {
    // The caller must have checked that the range lies inside `text`, as nothing here does. Groups
    // of at most seven digits are read, so the int cannot overflow.
    int number = 0;
    for (std::size_t i = from; i < from + count; ++i) {
        if (text[i] < '0' || text[i] > '9') {
            return std::nullopt;
        }
        number = number * 10 + (text[i] - '0');
    }
    return number;
}

}  // namespace

std::string formatDeliveryTime(LocalTime time) {
    // Floor, not truncation: a time before 1970 has a negative count, and rounding toward zero
    // would pick the next day and leave a negative time of day. One tick before the epoch gives
    // 1969-12-31 and 23:59:59.9999999.
    const auto day = chrono::floor<chrono::days>(time);
    const chrono::year_month_day date{day};
    const std::int64_t sinceMidnight = (time - day).count();
    const std::int64_t seconds = sinceMidnight / kTicksPerSecond;
    const std::int64_t fraction = sinceMidnight % kTicksPerSecond;
    char text[40];
    int length = std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02d:%02d:%02d",
                               static_cast<int>(date.year()), static_cast<unsigned>(date.month()),
                               static_cast<unsigned>(date.day()), static_cast<int>(seconds / 3600),
                               static_cast<int>(seconds / 60 % 60), static_cast<int>(seconds % 60));
    if (fraction != 0) {
        // Padded with leading zeros to seven digits, since the position carries the value:
        // 2,500,000 ticks print as ".2500000" and 25 ticks as ".0000025".
        length += std::snprintf(text + length, sizeof text - static_cast<std::size_t>(length),
                                ".%07lld", static_cast<long long>(fraction));
    }
    return std::string(text, static_cast<std::size_t>(length));
}

std::optional<LocalTime> parseDeliveryTime(std::string_view text) {
    constexpr std::string_view kShape = "0000-00-00T00:00:00";
    if (text.size() < kShape.size()) {
        return std::nullopt;
    }
    // These are the positions of the separators. The zeros in kShape only hold places; the digits
    // themselves are checked as each group is read.
    for (std::size_t i : {4, 7, 10, 13, 16}) {
        if (text[i] != kShape[i]) {
            return std::nullopt;
        }
    }
    const auto year = digits(text, 0, 4);
    const auto month = digits(text, 5, 2);
    const auto day = digits(text, 8, 2);
    const auto hour = digits(text, 11, 2);
    const auto minute = digits(text, 14, 2);
    const auto second = digits(text, 17, 2);
    // Four digits cannot exceed 9999, so only year 0 needs refusing. Month and day are left to
    // date.ok(), which knows month lengths and leap years: 2025-02-29 fails there.
    if (!year || !month || !day || !hour || !minute || !second || *year == 0 || *hour > 23 ||
        *minute > 59 || *second > 59) {
        return std::nullopt;
    }
    const chrono::year_month_day date{chrono::year{*year},
                                      chrono::month{static_cast<unsigned>(*month)},
                                      chrono::day{static_cast<unsigned>(*day)}};
    if (!date.ok()) {
        return std::nullopt;
    }
    std::int64_t fraction = 0;
    const std::string_view rest = text.substr(kShape.size());
    if (!rest.empty()) {
        const std::size_t count = rest.size() - 1;
        if (rest[0] != '.' || count == 0 || count > kFractionDigits) {
            return std::nullopt;
        }
        const auto given = digits(rest, 1, count);
        if (!given) {
            return std::nullopt;
        }
        fraction = *given;
        // Scales a short fraction up to ticks: ".25" gives 25 with count 2, and five rounds of the
        // loop make it 2,500,000.
        for (std::size_t i = count; i < kFractionDigits; ++i) {
            fraction *= 10;
        }
    }
    // For 09:30:00 this is (9 * 60 + 30) * 60 + 0 = 34,200 seconds.
    const std::int64_t seconds = (*hour * 60 + *minute) * 60 + *second;
    return LocalTime{chrono::local_days{date}} + Ticks{seconds * kTicksPerSecond + fraction};
}

}  // namespace BrumelTools::Save
