/*
 * Drives a file watcher with a hand-set clock and real files in a temporary folder. The watcher
 * asks for the time through a callback that reads `now`, so a test changes files, moves `now`,
 * calls poll() and then reads which files changed, as indices in the order given to watch().
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <vector>

#include "engine/TempDir.h"
#include "engine/core/FileWatcher.h"
#include "engine/core/Files.h"

namespace engine::tests {
namespace {

namespace fs = std::filesystem;

// Moves a file's time on, so a change shows whatever the file system's time resolution.
void touchLater(const fs::path& file) {
    fs::last_write_time(file, fs::last_write_time(file) + std::chrono::seconds(2));
}

class FileWatcherTest : public ::testing::Test {
protected:
    FileWatcherTest() : watcher([this] { return now; }, 1.0) {
        files::writeAtomically(dir / "a.json", "{}");
        files::writeAtomically(dir / "b.json", "{}");
        watcher.watch({dir / "a.json", dir / "b.json", dir / "later.json"});
    }

    std::vector<std::size_t> changed() const {
        return {watcher.changed().begin(), watcher.changed().end()};
    }

    TempDir dir;
    // Declared before the watcher, so it already has its value if the callback runs while the
    // watcher is built.
    double now = 10.0;
    FileWatcher watcher;
};

TEST_F(FileWatcherTest, ChecksOnlyOnceAnIntervalHasPassed) {
    touchLater(dir / "a.json");
    // The watch began at 10.0 with an interval of 1, so 0.9 later is too early, and exactly 1
    // later is enough.
    now = 10.9;
    EXPECT_FALSE(watcher.poll());
    now = 11.0;
    EXPECT_TRUE(watcher.poll());
    EXPECT_EQ(changed(), std::vector<std::size_t>{0});
    // Seen once: the same time is no change at the next check.
    now = 12.5;
    EXPECT_FALSE(watcher.poll());
    EXPECT_TRUE(changed().empty());
}

TEST_F(FileWatcherTest, SeesFilesModifiedCreatedAndRemoved) {
    touchLater(dir / "b.json");
    files::writeAtomically(dir / "later.json", "{}");
    ASSERT_TRUE(files::removeFile(dir / "a.json"));
    now = 11.0;
    EXPECT_TRUE(watcher.poll());
    // Index 0 was removed, 1 modified and 2 created; all three count as changes.
    EXPECT_EQ(changed(), (std::vector<std::size_t>{0, 1, 2}));
}

TEST_F(FileWatcherTest, AnUnchangedSetIsNoChange) {
    now = 100.0;
    EXPECT_FALSE(watcher.poll());
    EXPECT_TRUE(changed().empty());
}

}  // namespace
}  // namespace engine::tests
