/*
 * Checks a history of frame times by pushing known values and comparing the derived figures with
 * ones worked out by hand. It covers three states in turn: empty, partly filled, and full so that
 * the oldest entries fall out.
 */
#include <gtest/gtest.h>

#include "engine/app/overlay/FrameTimeHistory.h"

namespace engine::overlay {
namespace {

TEST(FrameTimeHistoryTest, EmptyHistoryReadsZero) {
    const FrameTimeHistory history;
    EXPECT_TRUE(history.empty());
    EXPECT_EQ(history.averageSeconds(), 0.0f);
    EXPECT_EQ(history.maximumSeconds(), 0.0f);
    EXPECT_EQ(history.latestSeconds(), 0.0f);
    EXPECT_EQ(history.framesPerSecond(), 0.0f);
}

TEST(FrameTimeHistoryTest, AverageAndMaximumOverThePushedFrames) {
    FrameTimeHistory history;
    // The sum is 0.100 over four frames, so the average is 0.025 s and the rate 1 / 0.025 = 40.
    // The largest value is not the last one, which keeps maximum and latest apart.
    for (float seconds : {0.010f, 0.040f, 0.020f, 0.030f})
        history.push(seconds);
    EXPECT_EQ(history.size(), 4u);
    EXPECT_FLOAT_EQ(history.averageSeconds(), 0.025f);
    EXPECT_FLOAT_EQ(history.maximumSeconds(), 0.040f);
    EXPECT_FLOAT_EQ(history.latestSeconds(), 0.030f);
    EXPECT_FLOAT_EQ(history.framesPerSecond(), 40.0f);
    EXPECT_FLOAT_EQ(history.at(0), 0.010f);
    EXPECT_FLOAT_EQ(history.at(3), 0.030f);
}

TEST(FrameTimeHistoryTest, OnceFullTheOldestFramesAreDropped) {
    FrameTimeHistory history;
    history.push(0.5f);  // a hitch that scrolls out
    constexpr std::size_t kExtra = 7;
    // With the hitch this makes kCapacity + 8 pushes, so the hitch and the values for i = 0 to 6
    // must go.
    for (std::size_t i = 0; i < FrameTimeHistory::kCapacity + kExtra; ++i)
        history.push(0.001f * static_cast<float>(i % 20));
    ASSERT_EQ(history.size(), FrameTimeHistory::kCapacity);
    // A maximum of 0.5 here would mean the dropped hitch still counts.
    EXPECT_FLOAT_EQ(history.maximumSeconds(), 0.019f);
    // The kept frames are pushes kExtra .. kExtra + capacity - 1, oldest first.
    EXPECT_FLOAT_EQ(history.at(0), 0.001f * static_cast<float>(kExtra % 20));
    const std::size_t last = FrameTimeHistory::kCapacity + kExtra - 1;
    EXPECT_FLOAT_EQ(history.latestSeconds(), 0.001f * static_cast<float>(last % 20));
    double sum = 0.0;
    for (std::size_t i = kExtra; i <= last; ++i)
        sum += 0.001f * static_cast<float>(i % 20);
    EXPECT_NEAR(history.averageSeconds(), sum / FrameTimeHistory::kCapacity, 1e-7);
}

}  // namespace
}  // namespace engine::overlay
