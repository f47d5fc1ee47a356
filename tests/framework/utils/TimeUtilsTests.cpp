// Millisecond counts since 1970 and back, on the UTC and the local calendar.

#include <gtest/gtest.h>

#include <chrono>
#include <stdexcept>

#include "engine/platform/WallClock.h"
#include "framework/utils/TimeUtils.h"

namespace {

using namespace std::chrono;
using BrumelGameEngine::Utils::TimeUtils;
using engine::platform::Ticks;
using engine::platform::UtcTime;

// Checks conversion in both directions on fixed values and at the edges of the accepted range,
// then the two counts taken from the clock. The conversions depend on their argument alone, while
// the counts follow the installed wall clock and its UTC offset, so the second test installs a
// manual clock before reading either. A tick is 100 ns, so 15'000 ticks are 1.5 ms.
TEST(TimeUtils, ConvertsBetweenUnixMillisecondsAndDateTimes) {
    EXPECT_EQ(TimeUtils::FromUnixTime(0), TimeUtils::unixStartDateTime);
    EXPECT_EQ(TimeUtils::FromUnixTime(1'714'557'600'123),
              UtcTime{sys_days{year{2024} / 5 / 1} + hours{10} + milliseconds{123}});
    EXPECT_EQ(TimeUtils::FromUnixTime(-86'400'000), UtcTime{sys_days{year{1969} / 12 / 31}});
    EXPECT_DOUBLE_EQ(TimeUtils::ToUnixTime(TimeUtils::FromUnixTime(1'714'557'600'123)),
                     1'714'557'600'123.0);
    EXPECT_DOUBLE_EQ(TimeUtils::ToUnixTime(UtcTime{Ticks{15'000}}), 1.5) << "keeps fractions";
    EXPECT_DOUBLE_EQ(TimeUtils::ToUnixTime(UtcTime{sys_days{year{1} / 1 / 1}}),
                     -62'135'596'800'000.0);
    // The accepted range runs from the first millisecond of year 1 to the last of year 9999, both
    // included; one millisecond further on either side throws.
    EXPECT_NO_THROW(TimeUtils::FromUnixTime(-62'135'596'800'000));
    EXPECT_NO_THROW(TimeUtils::FromUnixTime(253'402'300'799'999));
    EXPECT_THROW(TimeUtils::FromUnixTime(-62'135'596'800'001), std::out_of_range);
    EXPECT_THROW(TimeUtils::FromUnixTime(253'402'300'800'000), std::out_of_range);
    EXPECT_THROW(TimeUtils::FromUnixTime(INT64_MIN), std::out_of_range);
}

TEST(TimeUtils, CountsFromTheLocalEpochToNowAndToTodaysMidnight) {
    // 23:30:00.0019 UTC is already the next day, 01:30, two hours east.
    const UtcTime now{sys_days{year{2025} / 6 / 1} + hours{23} + minutes{30} + Ticks{19}};
    engine::platform::ManualWallClock clock(now, hours{2});
    engine::platform::ScopedWallClock installed(clock);
    const std::int64_t localNowMs =
        duration_cast<milliseconds>((now + hours{2}).time_since_epoch()).count();
    EXPECT_EQ(TimeUtils::sysGetTime(), localNowMs);
    EXPECT_EQ(TimeUtils::sysGetDayTime(),
              duration_cast<milliseconds>(sys_days{year{2025} / 6 / 2}.time_since_epoch()).count());

    // Before 1970 a count is truncated toward zero, while midnight is still the day's start.
    clock.set(UtcTime{Ticks{-15'000}});
    // With two hours still added, -1.5 ms would become 7'199'998.5 ms and neither count would be
    // negative.
    clock.setUtcOffset(Ticks{0});
    // -1.5 ms gives -1, where rounding down would give -2.
    EXPECT_EQ(TimeUtils::sysGetTime(), -1);
    EXPECT_EQ(TimeUtils::sysGetDayTime(), -86'400'000);
}

}  // namespace
