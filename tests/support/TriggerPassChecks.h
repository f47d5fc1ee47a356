#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

namespace engine::tests {

// Checks one side's hook log ("entered:Other", "stayed:Other", "left:Other") of a single pass
// through a trigger: entered once first, stayed between `minStayed` and `maxStayed` times
// (exclusive bounds), left once last, and nothing else.
inline void expectOnePassThrough(const std::vector<std::string>& seen, const std::string& other,
                                 long minStayed,
                                 long maxStayed = std::numeric_limits<long>::max()) {
    auto count = [&](const std::string& line) {
        return static_cast<long>(std::count(seen.begin(), seen.end(), line));
    };
    EXPECT_EQ(count("entered:" + other), 1);
    EXPECT_EQ(count("left:" + other), 1);
    EXPECT_GT(count("stayed:" + other), minStayed);
    EXPECT_LT(count("stayed:" + other), maxStayed);
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.front(), "entered:" + other);
    EXPECT_EQ(seen.back(), "left:" + other);
    EXPECT_EQ(static_cast<long>(seen.size()),
              count("entered:" + other) + count("stayed:" + other) + count("left:" + other));
}

}  // namespace engine::tests
