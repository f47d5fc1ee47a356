// libFuzzer entry point for the MS-NRBF reader and the settings record's decoders. Not part
// of the test build (the test programs take *.cpp only); the test suite replays the corpus
// in corpus/ instead (NrbfFuzzCorpusTest.cpp). Build it by hand with clang, from the
// repository root, for example:
//   clang++ -std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined -I. \
//       tests/framework/persistence/fuzz/nrbf_read_fuzzer.cc \
//       framework/persistence/SSaveData.cpp framework/persistence/LegacySaveData.cpp \
//       $(find framework/persistence/nrbf -name '*.cpp') -o nrbf_read_fuzzer
//   ./nrbf_read_fuzzer -max_len=4096 -malloc_limit_mb=64 -max_total_time=600 \
//       work_corpus tests/framework/persistence/fuzz/corpus
// A malloc limit well under the input size times the largest element catches any allocation
// a declared size alone could cause.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "tests/framework/persistence/fuzz/NrbfFuzzCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto violation =
        BrumelGameEngine::Persistence::Nrbf::Testing::readerViolation({data, size});
    if (violation) {
        std::fprintf(stderr, "%s\n", violation->c_str());
        std::abort();
    }
    return 0;
}
