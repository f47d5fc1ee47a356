// libFuzzer entry point for the MS-NRBF reader. Not part of the test build (the test
// programs take *.cpp only); build it by hand with clang, for example:
//   clang++ -std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined -I<repo root> \
//       tests/framework/persistence/fuzz/nrbf_read_fuzzer.cc \
//       framework/persistence/SSaveData.cpp $(find framework/persistence/nrbf -name '*.cpp') \
//       -o nrbf_read_fuzzer
//   ./nrbf_read_fuzzer -max_len=4096 -malloc_limit_mb=64 -max_total_time=60 <seed folder>
// The reference save files make a good seed folder. A malloc limit well under the input size
// times the largest element catches any allocation a declared size alone could cause.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "framework/persistence/SSaveData.h"
#include "framework/persistence/nrbf/NrbfError.h"
#include "framework/persistence/nrbf/Reader.h"
#include "framework/persistence/nrbf/Writer.h"
#include "framework/persistence/nrbf/records/SaveDatasRecord.h"
#include "framework/persistence/nrbf/records/SaveUserDataRecord.h"

namespace {

using namespace BrumelGameEngine;
using namespace BrumelGameEngine::Persistence;

// Whatever the reader accepts must write out and read back to the same value (compared as
// bytes, so that a NaN read from the input still compares equal).
void check(std::span<const std::uint8_t> bytes, const Nrbf::Schema& schema) {
    Nrbf::ClassValue value;
    try {
        value = Nrbf::read(bytes, schema);
    } catch (const Nrbf::NrbfError&) {
        return;
    }
    const std::vector<std::uint8_t> written = Nrbf::write(value);
    if (Nrbf::write(Nrbf::read(written, schema)) != written) {
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    check(bytes, SSaveData::schema());
    check(bytes, SaveDatasRecord::schema());
    check(bytes, SaveUserDataRecord::schema());
    return 0;
}
