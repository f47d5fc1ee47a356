// The calendar clock: conversions between instants and local times, and installing clocks.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

#include "engine/platform/WallClock.h"

namespace {

using namespace std::chrono;
using namespace std::chrono_literals;
using engine::platform::LocalTime;
using engine::platform::ManualWallClock;
using engine::platform::ScopedWallClock;
using engine::platform::SystemWallClock;
using engine::platform::Ticks;
using engine::platform::UtcTime;

UtcTime utc(int y, unsigned m, unsigned d, int hour, int minute) {
    return UtcTime{sys_days{year{y} / month{m} / day{d}} + hours{hour} + minutes{minute}};
}
LocalTime local(int y, unsigned m, unsigned d, int hour, int minute) {
    return LocalTime{local_days{year{y} / month{m} / day{d}} + hours{hour} + minutes{minute}};
}

// Sets the process time zone for one test and puts the old one back.
class TimeZone {
public:
    explicit TimeZone(const char* zone) {
        if (const char* old = std::getenv("TZ")) {
            previous_ = old;
        }
        ::setenv("TZ", zone, 1);
        ::tzset();
    }
    ~TimeZone() {
        if (previous_) {
            ::setenv("TZ", previous_->c_str(), 1);
        } else {
            ::unsetenv("TZ");
        }
        ::tzset();
    }

private:
    std::optional<std::string> previous_;
};

TEST(WallClock, TheInstalledClockDrivesNowAndTheLocalConversions) {
    ManualWallClock clock(utc(2024, 3, 1, 22, 30), hours{2});
    {
        ScopedWallClock installed(clock);
        EXPECT_EQ(engine::platform::wallClock().now(), utc(2024, 3, 1, 22, 30));
        EXPECT_EQ(engine::platform::localNow(), local(2024, 3, 2, 0, 30)) << "past midnight";
        EXPECT_EQ(engine::platform::toUtc(local(2024, 3, 2, 0, 30)), utc(2024, 3, 1, 22, 30));
        clock.advance(90min);
        EXPECT_EQ(engine::platform::localNow(), local(2024, 3, 2, 2, 0));
    }
    EXPECT_NE(&engine::platform::wallClock(), &clock) << "the previous clock is back";
}

// Across a daylight-saving change the offset of the guessed instant is not the answer's; the
// conversion must still land on the instant that reads back as the same local time.
TEST(WallClock, SystemClockConvertsBothWaysAcrossDaylightSavingChanges) {
    TimeZone berlin("Europe/Berlin");
    SystemWallClock system;
    ScopedWallClock installed(system);
    EXPECT_EQ(system.utcOffsetAt(utc(2024, 1, 15, 12, 0)), Ticks{1h});
    EXPECT_EQ(system.utcOffsetAt(utc(2024, 7, 15, 12, 0)), Ticks{2h});
    // Summer time starts at 01:00 UTC on 2024-03-31 and ends at 01:00 UTC on 2024-10-27.
    for (const UtcTime instant :
         {utc(2024, 3, 31, 0, 59), utc(2024, 3, 31, 1, 0), utc(2024, 3, 31, 1, 30),
          utc(2024, 10, 26, 23, 59), utc(2024, 10, 27, 2, 0), utc(2024, 12, 31, 23, 59)}) {
        const LocalTime reading = engine::platform::toLocal(instant);
        EXPECT_EQ(engine::platform::toUtc(reading), instant)
            << "instant " << instant.time_since_epoch().count();
    }
    EXPECT_EQ(engine::platform::toLocal(utc(2024, 3, 31, 1, 30)), local(2024, 3, 31, 3, 30));
    // 02:30 happens twice when the clocks go back.
    const UtcTime repeated = engine::platform::toUtc(local(2024, 10, 27, 2, 30));
    EXPECT_TRUE(repeated == utc(2024, 10, 27, 0, 30) || repeated == utc(2024, 10, 27, 1, 30));
}

}  // namespace
