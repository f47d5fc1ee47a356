#pragma once

#include <cstdint>

// The engine's random numbers: one algorithm, the same sequence on every platform and
// compiler for the same seed, so levels built from a seed are stable and replays repeat.
//
// Algorithm: xorshift128 (Marsaglia, "Xorshift RNGs", 2003) on four 32-bit words x, y, z, w:
//     t = x ^ (x << 11);  x = y;  y = z;  z = w;  w = w ^ (w >> 19) ^ t ^ (t >> 8);
// and the new w is the output.
//
// Seeding: word i (x, y, z, w for i = 0..3) is mixBits(seed + (i + 1) * 0x9E3779B9) with
// 32-bit wrap-around, where mixBits is the MurmurHash3 32-bit finaliser
//     h ^= h >> 16; h *= 0x85EBCA6B; h ^= h >> 13; h *= 0xC2B2AE35; h ^= h >> 16.
// mixBits is a bijection and its four inputs differ, so the four words differ and the state is
// never all zero (the one state xorshift cannot leave).
//
// Every seed is valid, 0 included. A generator that was never seeded behaves as seeded
// with 0.
namespace engine {

// The MurmurHash3 32-bit finaliser used for seeding (above): spreads nearby counters over the
// whole range, and is a bijection.
std::uint32_t mixBits(std::uint32_t h);

struct RandomState {
    std::uint32_t x = 0;
    std::uint32_t y = 0;
    std::uint32_t z = 0;
    std::uint32_t w = 0;
    bool operator==(const RandomState&) const = default;
};

// One sequence of its own. Not thread-safe: one generator per thread.
class RandomGenerator {
public:
    using State = RandomState;

    explicit RandomGenerator(std::uint32_t seed = 0) { initState(seed); }

    static State stateForSeed(std::uint32_t seed);

    void initState(std::uint32_t seed) { state_ = stateForSeed(seed); }

    // The raw 32-bit output; every other draw takes exactly one of these.
    std::uint32_t nextUint();

    // Uniform in [0, 1], both ends reachable: the top 23 bits of one output divided by
    // 2^23 - 1, so there are 2^23 equally likely values from 0 to 1 inclusive.
    float value();

    // Uniform in [min, max], both ends included (min + value() * (max - min), computed so
    // that value() 0 and 1 give exactly min and max). With min > max the result lies in
    // [max, min].
    float range(float min, float max);

    // Uniform integer in [min, max): never max. With min > max it lies in (max, min], the
    // same interval walked from min towards max. With min == max it returns min without
    // drawing. One output is scaled by multiplication (no rejection), so every call takes
    // exactly one draw; the bias is below (max - min) / 2^32.
    int range(int min, int max);

    State state() const { return state_; }
    // Throws std::invalid_argument for the all-zero state, which would only yield zeros.
    void setState(State state);

private:
    State state_;
};

// The shared generator that game code uses (level seeds, opponents' choices). Same
// algorithm and functions as RandomGenerator, on one instance. Main thread only.
class Random {
public:
    using State = RandomState;

    Random() = delete;

    static void initState(std::uint32_t seed) { shared().initState(seed); }
    static std::uint32_t nextUint() { return shared().nextUint(); }
    static float value() { return shared().value(); }
    static float range(float min, float max) { return shared().range(min, max); }
    static int range(int min, int max) { return shared().range(min, max); }
    static State state() { return shared().state(); }
    static void setState(State state) { shared().setState(state); }

    static RandomGenerator& shared();
};

}  // namespace engine
