// libFuzzer entry point for the reader of "notifications.bin". Not part of the test build (the
// test programs take *.cpp only); build it by hand with clang from the repository root:
//   clang++ -std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined -I. \
//       tests/framework/notifications/fuzz/notifications_read_fuzzer.cc \
//       framework/notifications/NotificationsFile.cpp framework/notifications/LossyUtf8.cpp \
//       -o notifications_read_fuzzer
//   mkdir -p new-corpus
//   ./notifications_read_fuzzer -max_len=4096 -malloc_limit_mb=64 -max_total_time=600 \
//       new-corpus tests/framework/notifications/fuzz/corpus
// The committed corpus is replayed by NotificationsFuzzCorpusTests; to refresh it, merge a
// run's findings into a small set (-merge=1) and keep the files short.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "tests/framework/notifications/fuzz/NotificationsFuzzCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (BrumelGameEngine::MobileNotifications::tests::notificationsReaderViolation(
            std::span<const std::uint8_t>(data, size))) {
        std::abort();
    }
    return 0;
}
