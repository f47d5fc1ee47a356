#pragma once

#include <benchmark/benchmark.h>

#include "engine/app/EngineTypes.h"

namespace bench {

// The main of a benchmark program whose scenes use the engine's component types.
inline int runWithEngineTypes(int argc, char** argv) {
    engine::registerEngineTypes();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

}  // namespace bench
