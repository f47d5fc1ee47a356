#pragma once

// Times steady frames and reports the heap allocations made in them as "allocs_per_frame".
// Include after CountingAllocator.h (which only one file of a program may include).

#include <benchmark/benchmark.h>

#include <cstdint>

#include "engine/app/FrameLoop.h"

namespace bench {

inline void runSteadyFramesCountingAllocations(benchmark::State& state, engine::FrameLoop& loop,
                                               int warmUpFrames, float frameDelta) {
    // Lets every list, routine and time-keeping buffer reach its steady size.
    for (int frame = 0; frame < warmUpFrames; ++frame) {
        loop.runFrame(frameDelta);
    }
    std::uint64_t allocations = 0;
    {
        const AllocationCounter counter;
        for (auto _ : state) {
            loop.runFrame(frameDelta);
        }
        allocations = counter.count();
    }
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
}

}  // namespace bench
