// Replays the fuzz target's corpus (reference files, truncations, mutations and what the
// fuzzer found worth keeping) through the same checks, so a regression shows in the suite.

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/framework/persistence/ReferenceFiles.h"
#include "tests/framework/persistence/fuzz/NrbfFuzzCheck.h"

namespace BrumelGameEngine::Persistence::Nrbf {
namespace {

TEST(NrbfFuzzCorpus, EveryInputGivesARecordOrAnError) {
    const auto corpus = std::filesystem::path(BRUMEL_TESTS_SOURCE_DIR) / "framework/persistence" /
                        "fuzz" / "corpus";
    ASSERT_TRUE(std::filesystem::is_directory(corpus)) << corpus;
    int inputs = 0;
    for (const auto& entry : std::filesystem::directory_iterator(corpus)) {
        SCOPED_TRACE(entry.path().filename().string());
        const std::vector<std::uint8_t> bytes = Testing::readBytes(entry.path());
        std::optional<std::string> violation;
        EXPECT_NO_THROW(violation = Testing::readerViolation(bytes));
        EXPECT_EQ(violation, std::nullopt);
        ++inputs;
    }
    EXPECT_GE(inputs, 20) << "the corpus is missing files";
}

}  // namespace
}  // namespace BrumelGameEngine::Persistence::Nrbf
