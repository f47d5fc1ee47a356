// Ids derived from the queueing time.

#include <gtest/gtest.h>

#include <chrono>
#include <limits>

#include "framework/notifications/QueuedNotificationId.h"

namespace {

using namespace std::chrono;
using namespace BrumelGameEngine::MobileNotifications;

// Checks the steps from a queueing time to an id: FormatQueueTime writes the local time as digits,
// HashQueueTimeText turns them into a signed 32-bit hash, and NonNegativeId removes the sign. The
// final check ties QueuedNotificationId to that chain.
TEST(QueuedNotificationId, WritesTheTimeDownToTheMicrosecond) {
    const engine::platform::LocalTime t{local_days{year{2031} / 2 / 3} + hours{4} + minutes{5} +
                                        seconds{6} + microseconds{78} + engine::platform::Ticks{9}};
    // Two digits for each part from year to second, then six for the microseconds. The 9 extra
    // ticks (900 ns) are cut off; rounding would end in 79.
    EXPECT_EQ(FormatQueueTime(t), "310203040506000078");
    EXPECT_EQ(FormatQueueTime(engine::platform::LocalTime{local_days{year{1999} / 12 / 31} +
                                                          hours{23} + minutes{59}}),
              "991231235900000000");
}

TEST(QueuedNotificationId, IsNeverNegative) {
    constexpr auto min = std::numeric_limits<std::int32_t>::min();
    constexpr auto max = std::numeric_limits<std::int32_t>::max();
    // The lowest value has no positive counterpart in 32 bits, so it maps to max, as min + 1 does.
    const std::pair<std::int32_t, std::int32_t> cases[] = {{0, 0},     {5, 5},         {-5, 5},
                                                           {max, max}, {min + 1, max}, {min, max}};
    for (const auto& [hash, id] : cases) {
        EXPECT_EQ(NonNegativeId(hash), id) << hash;
    }
    // FNV-1a of the text, then its absolute value.
    EXPECT_EQ(HashQueueTimeText(""), static_cast<std::int32_t>(2166136261u));
    EXPECT_EQ(HashQueueTimeText("a"), static_cast<std::int32_t>(0xE40C292Cu));
    const engine::platform::LocalTime t{local_days{year{2025} / 6 / 1} + hours{12}};
    EXPECT_EQ(QueuedNotificationId(t), NonNegativeId(HashQueueTimeText(FormatQueueTime(t))));
}

}  // namespace
