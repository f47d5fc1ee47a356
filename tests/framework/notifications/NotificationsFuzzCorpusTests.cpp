// Replays the notifications fuzz target's corpus (valid files, truncations, hostile lengths
// and what the fuzzer found worth keeping) through the same checks.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "tests/framework/notifications/fuzz/NotificationsFuzzCheck.h"

namespace {

// Reads each corpus entry whole and hands it to notificationsReaderViolation, which returns a text
// only for a broken rule. That text or an escaping exception fails the test under the entry's file
// name, and the loop goes on.
TEST(NotificationsFuzzCorpus, EveryInputGivesNotificationsOrAnError) {
    const auto corpus = std::filesystem::path(BRUMEL_TESTS_SOURCE_DIR) / "framework/notifications" /
                        "fuzz" / "corpus";
    ASSERT_TRUE(std::filesystem::is_directory(corpus)) << corpus;
    int inputs = 0;
    for (const auto& entry : std::filesystem::directory_iterator(corpus)) {
        SCOPED_TRACE(entry.path().filename().string());
        std::ifstream in(entry.path(), std::ios::binary);
        // The extra parentheses keep this from being parsed as a function declaration.
        const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                              std::istreambuf_iterator<char>());
        std::optional<std::string> violation;
        EXPECT_NO_THROW(
            violation =
                BrumelGameEngine::MobileNotifications::tests::notificationsReaderViolation(bytes));
        EXPECT_EQ(violation, std::nullopt);
        ++inputs;
    }
    // An empty directory would pass the loop without checking anything, hence the minimum.
    EXPECT_GE(inputs, 20) << "the corpus is missing files";
}

}  // namespace
