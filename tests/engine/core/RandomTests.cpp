/*
 * Checks the seeded generator behind RandomGenerator instances and the shared Random, partly
 * against pinned outputs and partly against properties such as bounds and coverage. Equal states
 * must give equal sequences, so the tests seed or set a state, draw, and compare with fixed
 * numbers or with a second run. Edge results are forced rather than waited for: two hand-built
 * states make the next output all zeros or all ones. Tests of the shared Random seed it first,
 * because its state outlives a test.
 */
#include "engine/core/Random.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <set>
#include <stdexcept>
#include <vector>

namespace engine {
namespace {

// Takes the generator by reference, so the caller's instance is left count steps further on. count
// must not be negative: the cast would turn it into a huge size for reserve.
std::vector<std::uint32_t> draws(RandomGenerator& rng, int count) {
    std::vector<std::uint32_t> out;
    out.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        out.push_back(rng.nextUint());
    }
    return out;
}

// States whose next output has its top 23 bits all clear or all set. With x = 0 the step
// outputs w ^ (w >> 19), which w = d ^ (d >> 19) turns into d.
constexpr RandomState kNextValueIsZero{0, 1, 1, 0};
// Here d is 0xFFFFFFFF: d >> 19 is 0x1FFF, so w is 0xFFFFE000, and w ^ (w >> 19) gives 0xFFFFFFFF
// back. The ones in the middle words do not reach this output; in the state above they keep it
// from being all zero, which setState refuses.
constexpr RandomState kNextValueIsOne{0, 1, 1, 0xFFFFFFFFu ^ (0xFFFFFFFFu >> 19)};

TEST(Random, StepIsMarsagliasXorshift128) {
    RandomGenerator rng;
    rng.setState({123456789, 362436069, 521288629, 88675123});  // the paper's start state
    EXPECT_EQ(draws(rng, 5), (std::vector<std::uint32_t>{3701687786u, 458299110u, 2500872618u,
                                                         3633119408u, 516391518u}));
}

TEST(Random, SeedingAndValuesArePinned) {
    EXPECT_EQ(RandomGenerator::stateForSeed(0),
              (RandomState{0x92CA2F0Eu, 0x3CD6E3F3u, 0x1B147DCCu, 0x4C081DBFu}));
    EXPECT_EQ(RandomGenerator::stateForSeed(42),
              (RandomState{0x3805EA2Cu, 0xEB5CD984u, 0x1327AACBu, 0xC5BA443Du}));

    RandomGenerator rng(42);
    EXPECT_EQ(draws(rng, 3), (std::vector<std::uint32_t>{3539567148u, 3747934478u, 4047202779u}));

    // Restarting with the same seed makes value() run through the three outputs above again:
    // 3539567148 / 2^32 is about 0.82412, the first float expected.
    rng.initState(42);
    const float expected[] = {0.82411978f, 0.87263404f, 0.94231283f, 0.90123378f};
    for (float e : expected) {
        EXPECT_FLOAT_EQ(rng.value(), e);
    }
}

TEST(Random, SharedGeneratorFollowsTheSameSequenceAsAnInstance) {
    Random::initState(7);
    RandomGenerator own(7);
    for (int i = 0; i < 50; ++i) {
        ASSERT_EQ(Random::value(), own.value()) << i;
    }
    EXPECT_EQ(Random::range(-5, 5), own.range(-5, 5));
    EXPECT_EQ(Random::range(-1.0f, 1.0f), own.range(-1.0f, 1.0f));
    // Equal end states show that both sides used up the same number of steps, range calls
    // included.
    EXPECT_EQ(Random::state(), own.state());
}

TEST(Random, SavedStateReplaysTheSequence) {
    Random::initState(1234);
    // One step first, so the saved state is from mid-sequence and not simply what the seed gives.
    Random::nextUint();
    const RandomState saved = Random::state();
    // Braced lists evaluate left to right, so the three draws have a fixed order here and in the
    // comparison below.
    const std::vector<float> first = {Random::value(), Random::value(), Random::value()};

    Random::initState(99);  // move elsewhere, then come back
    Random::setState(saved);
    EXPECT_EQ(first, (std::vector<float>{Random::value(), Random::value(), Random::value()}));
}

TEST(Random, AllZeroStateIsRefusedAndLeavesTheGeneratorAsItWas) {
    RandomGenerator rng(5);
    const RandomState before = rng.state();
    // All zeros is a fixed point of xorshift: shifting and xoring zeros gives zeros, so the
    // generator would be stuck.
    EXPECT_THROW(rng.setState({}), std::invalid_argument);
    EXPECT_EQ(rng.state(), before);
}

TEST(Random, SeedsGiveDistinctNonDegenerateSequences) {
    std::set<std::vector<std::uint32_t>> sequences;
    for (std::uint32_t seed : {0u, 1u, 2u, 0xFFFFFFFFu, 0x80000000u}) {
        RandomGenerator rng(seed);
        const auto sequence = draws(rng, 8);
        // A set drops duplicates, so size 8 means that no output repeats within the eight draws.
        EXPECT_EQ(std::set<std::uint32_t>(sequence.begin(), sequence.end()).size(), 8u) << seed;
        sequences.insert(sequence);
    }
    EXPECT_EQ(sequences.size(), 5u);
}

TEST(Random, BothEndsOfTheUnitIntervalAndOfFloatRangesAreReachable) {
    RandomGenerator rng;
    rng.setState(kNextValueIsZero);
    EXPECT_EQ(rng.value(), 0.0f);
    rng.setState(kNextValueIsOne);
    EXPECT_EQ(rng.value(), 1.0f);

    // The third pair is reversed. The last is wider than a float can hold: 3e38 - (-1e38) is 4e38,
    // above the float maximum of about 3.4e38, so a plain max - min would be infinite.
    const float bounds[][2] = {{-3.7f, 12.1f}, {0.1f, 0.3f}, {5.0f, -2.5f}, {-1e38f, 3e38f}};
    for (const auto& [min, max] : bounds) {
        rng.setState(kNextValueIsZero);
        EXPECT_EQ(rng.range(min, max), min);
        rng.setState(kNextValueIsOne);
        EXPECT_EQ(rng.range(min, max), max);
    }

    // The largest output never reaches max of an integer range.
    rng.setState(kNextValueIsOne);
    EXPECT_EQ(rng.range(0, 10), 9);
    rng.setState(kNextValueIsOne);
    EXPECT_EQ(rng.range(10, 0), 1);
}

TEST(Random, IntRangesStayInBoundsAndCoverEveryValue) {
    struct Case {
        int min;
        int max;
        int lowest;  // expected smallest and largest results
        int highest;
    };
    const Case cases[] = {
        {0, 4, 0, 3},     {-3, 2, -3, 1}, {1, 2, 1, 1},
        {7, 7, 7, 7},     {4, 0, 1, 4},  // reversed: (max, min]
        {-2, -6, -5, -2},
    };
    RandomGenerator rng(2024);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "range(" << c.min << ", " << c.max << ")");
        std::set<int> seen;
        // With at most five possible values per case, 2000 draws leave practically no chance of
        // missing one, and the fixed seed makes the outcome repeatable.
        for (int i = 0; i < 2000; ++i) {
            const int v = rng.range(c.min, c.max);
            ASSERT_GE(v, c.lowest);
            ASSERT_LE(v, c.highest);
            seen.insert(v);
        }
        EXPECT_EQ(seen.size(), static_cast<std::size_t>(c.highest - c.lowest + 1));
    }

    // The widest ranges must not overflow.
    for (int i = 0; i < 2000; ++i) {
        // INT_MAX - INT_MIN is 2^32 - 1, which an int cannot hold.
        ASSERT_LT(rng.range(INT_MIN, INT_MAX), INT_MAX);
        ASSERT_GT(rng.range(INT_MAX, INT_MIN), INT_MIN);
    }
}

TEST(Random, FloatDrawsStayInBounds) {
    RandomGenerator rng(77);
    for (int i = 0; i < 20000; ++i) {
        const float unit = rng.value();
        ASSERT_GE(unit, 0.0f);
        ASSERT_LE(unit, 1.0f);
        const float v = rng.range(-13.0f, 13.0f);
        ASSERT_GE(v, -13.0f);
        ASSERT_LE(v, 13.0f);
    }
}

}  // namespace
}  // namespace engine
