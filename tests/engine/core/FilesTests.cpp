/*
 * Checks reading, atomic writing, removal and the clean-up of temporary files in a real temporary
 * folder. The writing tests make a save fail at a chosen stage, or kill a process that keeps
 * saving, and then look both at the target and at whatever else lies in the folder. The write
 * fault is shared by the whole process, so the fixture clears it after every test.
 */
#include "engine/core/Files.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "engine/TempDir.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

class FilesTest : public ::testing::Test {
protected:
    void TearDown() override { files::setWriteFaultForTesting({}); }

    // Files in the folder besides the target: left-over temporary files.
    std::vector<std::string> strays(const fs::path& target) const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir_.path())) {
            if (entry.path() != target) {
                names.push_back(entry.path().filename().string());
            }
        }
        return names;
    }

    tests::TempDir dir_;
};

TEST_F(FilesTest, WriteThenReadRoundTripsAnyBytesAndReplacesOldContent) {
    const fs::path file = dir_ / "save.bin";
    const std::vector<std::uint8_t> bytes = {0x00, 0x01, 0xFF, 0x00, 0x0A, 0x0D, 0x80};
    files::writeAtomically(file, bytes);
    EXPECT_EQ(files::readAll(file), bytes);

    files::writeAtomically(file, std::string_view("short"));
    EXPECT_EQ(files::readText(file), "short");

    // An empty file reads as an empty string, which is not the same as the nullopt of a missing
    // file.
    files::writeAtomically(file, std::string_view());
    EXPECT_EQ(files::readText(file), "");

    std::string large(300000, 'x');  // more than one read chunk
    // A zero byte inside the text shows that the length, not a terminator, decides where the
    // content ends.
    large[123456] = '\0';
    files::writeAtomically(file, large);
    EXPECT_EQ(files::readText(file), large);

    EXPECT_TRUE(strays(file).empty());
}

TEST_F(FilesTest, ReplacedFileKeepsItsPermissions) {
    const fs::path file = dir_ / "private.bin";
    files::writeAtomically(file, std::string_view("old"));
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
    // The write puts a new file in the old one's place, so the permissions have to be carried over
    // on purpose; otherwise a private file could become readable by others.
    files::writeAtomically(file, std::string_view("new"));
    EXPECT_EQ(fs::status(file).permissions(), fs::perms::owner_read | fs::perms::owner_write);
}

TEST_F(FilesTest, MissingFileReadsAsNothingAndUnreadableOneThrows) {
    EXPECT_EQ(files::readAll(dir_ / "absent"), std::nullopt);
    // A missing parent folder counts as a missing file too, not as an error.
    EXPECT_EQ(files::readText(dir_ / "absent" / "deeper"), std::nullopt);
    EXPECT_FALSE(files::exists(dir_ / "absent"));

    try {
        // A folder is there but cannot be read as a file, so this is an error and not nullopt.
        files::readAll(dir_.path());
        FAIL() << "reading a folder must throw";
    } catch (const files::FileError& e) {
        EXPECT_NE(std::string(e.what()).find(dir_.path().string()), std::string::npos) << e.what();
        EXPECT_NE(e.osError(), 0);
    }
}

TEST_F(FilesTest, FailedWriteThrowsNamingTheFileAndLeavesNoTemporaryFile) {
    struct Case {
        const char* name;
        fs::path target;
        bool targetIsFolder;
    };
    // In the first case there is no folder to write into. In the second the target's name is taken
    // by a folder with content, which a file cannot replace.
    const Case cases[] = {
        {"folder missing", dir_ / "no-such-folder" / "file.bin", false},
        {"target is a non-empty folder", dir_ / "occupied", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.targetIsFolder) {
            fs::create_directories(c.target / "inside");
        }
        try {
            files::writeAtomically(c.target, std::string_view("data"));
            ADD_FAILURE() << "expected a FileError";
        } catch (const files::FileError& e) {
            const std::string message = e.what();
            EXPECT_NE(message.find(c.target.string()), std::string::npos) << message;
            // The message has to carry the system's own text for the error code that the exception
            // holds.
            EXPECT_NE(message.find(std::system_category().message(e.osError())), std::string::npos)
                << message;
        }
        EXPECT_EQ(fs::is_directory(c.target), c.targetIsFolder);
        // The occupied folder is the only entry allowed. In the first case it does not exist yet,
        // so the whole folder must be empty. The call of front() runs only if the check fails,
        // when there is an element to show.
        const auto left = strays(dir_ / "occupied");
        EXPECT_TRUE(left.empty()) << left.front();
    }
}

TEST_F(FilesTest, PowerCutAtAnyStageLeavesTheOldContent) {
    const std::string newContent = "new content, longer";
    for (const char* stage : {"write", "flush", "rename"}) {
        SCOPED_TRACE(stage);
        for (bool hadOldFile : {true, false}) {
            const fs::path file = dir_ / (std::string(stage) + (hadOldFile ? "-old" : "-new"));
            if (hadOldFile) {
                files::writeAtomically(file, std::string_view("old content"));
            }
            // Set only after the old file has been written, as that write would fail as well. The
            // callback answers true at the stage where the save is to break off.
            files::setWriteFaultForTesting(
                [stage](std::string_view at) { return at == std::string_view(stage); });
            EXPECT_THROW(files::writeAtomically(file, newContent), files::FileError);
            files::setWriteFaultForTesting({});

            if (hadOldFile) {
                EXPECT_EQ(files::readText(file), "old content");
            } else {
                EXPECT_FALSE(files::exists(file));
            }
        }
    }

    // What a crash leaves behind: partial temporary files for "write" and "flush", a complete
    // one for "rename".
    std::vector<std::string> temporaries;
    for (const auto& entry : fs::directory_iterator(dir_.path())) {
        const std::string name = entry.path().filename().string();
        if (name.find(".tmp-") != std::string::npos) {
            temporaries.push_back(name);
            const auto content = files::readText(entry.path());
            // A temporary file's name starts with its target's name, and so with the stage. A
            // broken "write" or "flush" leaves the first half: 19 / 2 = 9 characters, "new conte".
            const bool renameStage = name.rfind("rename", 0) == 0;
            EXPECT_EQ(content,
                      renameStage ? newContent : newContent.substr(0, newContent.size() / 2))
                << name;
        }
    }
    // Three stages, each with and without an old file, leave one temporary file apiece.
    EXPECT_EQ(temporaries.size(), 6u);

    // A later write is not confused by the strays.
    const fs::path file = dir_ / "write-old";
    files::writeAtomically(file, std::string_view("fresh"));
    EXPECT_EQ(files::readText(file), "fresh");
}

// A writer killed at random moments: every time the file holds one whole version.
TEST_F(FilesTest, KilledWriterLeavesOneCompleteVersion) {
    const fs::path file = dir_ / "progress.dat";
    // The two versions differ in letter and in length, so a mixed or cut-off file equals neither
    // of them.
    const std::string versionA(std::size_t{64} * 1024, 'A');
    const std::string versionB(std::size_t{96} * 1024, 'B');
    files::writeAtomically(file, versionA);

    // The fixed seed gives the same delays in every run, though where the kill falls still depends
    // on scheduling.
    std::mt19937 pick(12345);
    std::uniform_int_distribution<int> delayMicros(0, 3000);
    for (int round = 0; round < 20; ++round) {
        const pid_t child = ::fork();
        // Must come before the kill: a failed fork gives -1, and kill() with -1 signals every
        // process it may reach.
        ASSERT_GE(child, 0);
        if (child == 0) {
            try {
                // Loops until the process is killed. The child must not return into the test
                // runner, so even an exception ends it with _exit.
                for (int i = 0;; ++i) {
                    files::writeAtomically(file, i % 2 == 0 ? versionB : versionA);
                }
            } catch (...) {
                ::_exit(1);
            }
        }
        std::this_thread::sleep_for(std::chrono::microseconds(delayMicros(pick)));
        ::kill(child, SIGKILL);
        // Waiting for the child makes sure that it is gone, and no longer writing, before the file
        // is read.
        int status = 0;
        ::waitpid(child, &status, 0);

        const auto content = files::readText(file);
        ASSERT_TRUE(content == versionA || content == versionB) << "round " << round;
    }
}

TEST_F(FilesTest, RemoveFileReportsWhetherThereWasOne) {
    const fs::path file = dir_ / "gone.bin";
    files::writeAtomically(file, std::string_view("x"));
    EXPECT_TRUE(files::exists(file));
    EXPECT_TRUE(files::removeFile(file));
    EXPECT_FALSE(files::exists(file));
    EXPECT_FALSE(files::removeFile(file));
    // The folder is empty by now and is still refused: this call removes files, not folders.
    EXPECT_THROW(files::removeFile(dir_.path()), files::FileError);
}

TEST_F(FilesTest, LeftoverTemporariesOfWritersThatAreGoneAreRemoved) {
    // A process that has exited and been reaped stands for a writer killed mid-save.
    const pid_t gone = ::fork();
    if (gone == 0) {
        ::_exit(0);
    }
    ASSERT_GT(gone, 0);
    ::waitpid(gone, nullptr, 0);
    const std::string dead = std::to_string(gone), alive = std::to_string(::getpid());
    // Only the first name should go: it has a process number and a counter after ".tmp-", and that
    // process is gone. The others belong to a living process, have no temporary part, have letters
    // for the process number, or lack the counter.
    const std::vector<std::string> names = {"save.bin.tmp-" + dead + "-3",
                                            "save.bin.tmp-" + alive + "-1", "save.bin",
                                            "notes.tmp-abc-1", "odd.tmp-" + dead + "-"};
    for (const std::string& name : names) {
        files::writeAtomically(dir_ / name, std::string_view("x"));
    }
    EXPECT_EQ(files::removeLeftoverTemporaries(dir_.path()), 1u);
    for (const std::string& name : names) {
        EXPECT_EQ(files::exists(dir_ / name), name != names[0]) << name;
    }
}

}  // namespace
}  // namespace engine
