#include "engine/core/Random.h"

#include <cmath>
#include <stdexcept>

namespace engine {

namespace {

constexpr std::uint32_t kSeedStep = 0x9E3779B9u;
constexpr float kValueSteps = 8388607.0f;  // 2^23 - 1

}  // namespace

std::uint32_t mixBits(std::uint32_t h) {
    h ^= h >> 16;
    h *= 0x85EBCA6Bu;
    h ^= h >> 13;
    h *= 0xC2B2AE35u;
    h ^= h >> 16;
    return h;
}

RandomState RandomGenerator::stateForSeed(std::uint32_t seed) {
    return {mixBits(seed + kSeedStep), mixBits(seed + 2 * kSeedStep), mixBits(seed + 3 * kSeedStep),
            mixBits(seed + 4 * kSeedStep)};
}

std::uint32_t RandomGenerator::nextUint() {
    const std::uint32_t t = state_.x ^ (state_.x << 11);
    state_.x = state_.y;
    state_.y = state_.z;
    state_.z = state_.w;
    state_.w = state_.w ^ (state_.w >> 19) ^ t ^ (t >> 8);
    return state_.w;
}

float RandomGenerator::value() {
    // Both operands are exact in a float, so 0 and 2^23 - 1 give exactly 0 and 1.
    return static_cast<float>(nextUint() >> 9) / kValueSteps;
}

float RandomGenerator::range(float min, float max) {
    // std::lerp is exact at both ends and stays inside them, where min + t * (max - min)
    // can round past max or overflow for far-apart bounds.
    return std::lerp(min, max, value());
}

int RandomGenerator::range(int min, int max) {
    if (min == max) {
        return min;
    }
    const bool ascending = min < max;
    // The distance fits 32 unsigned bits even from INT_MIN to INT_MAX.
    const std::uint64_t span = ascending ? static_cast<std::uint64_t>(std::int64_t{max} - min)
                                         : static_cast<std::uint64_t>(std::int64_t{min} - max);
    const auto offset = static_cast<std::int64_t>((std::uint64_t{nextUint()} * span) >> 32);
    return static_cast<int>(ascending ? min + offset : min - offset);
}

void RandomGenerator::setState(State state) {
    if (state == State{}) {
        throw std::invalid_argument("Random state must not be all zero");
    }
    state_ = state;
}

RandomGenerator& Random::shared() {
    static RandomGenerator generator;
    return generator;
}

}  // namespace engine
