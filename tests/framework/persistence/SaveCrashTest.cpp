// A writer killed at random moments, and power cuts at each stage of a write: the settings
// file always holds one whole record, the old or the new.

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <random>

#include "engine/core/Files.h"
#include "framework/persistence/SSaveData.h"
#include "framework/persistence/SettingsFiles.h"
#include "support/EngineTest.h"

namespace BrumelGameEngine::Persistence {
namespace {

// Of different lengths, so that a write in place of one over the other would leave a mix.
SSaveData longRecord() {
    SSaveData record;
    record.mName = std::string(3000, 'L');
    record.mLastGuiPage = "MainMenu";
    return record;
}

// Its numbers differ from the long record's as well as its strings, so a file holding parts of
// both would equal neither.
SSaveData shortRecord() {
    SSaveData record;
    record.mIsNewProfil = 0;
    record.mCurrentStageReached = 9;
    record.mName = "S";
    return record;
}

class SaveCrash : public engine::tests::EngineTest {
protected:
    // The fault is shared by the whole process and a failed ASSERT leaves a test early, so it is
    // cleared here or it would break the saves of later tests.
    ~SaveCrash() override { engine::files::setWriteFaultForTesting({}); }

    // Bytes that are not a whole record make decode throw; the kill test catches that and reports
    // which kill caused it.
    SSaveData fileRecord() const {
        return SSaveData::decode(engine::files::readAll(currentSaveFile(0)).value());
    }

    // A killed writer leaves its temporary file behind; the next save does not need it.
    void removeLeftovers() const {
        for (const auto& entry : std::filesystem::directory_iterator(dataDir.path())) {
            if (entry.path() != currentSaveFile(0))
                std::filesystem::remove(entry.path());
        }
    }
};

// Body of the forked child. It writes both records once before reporting ready, then alternates
// until it is killed. An exception ends it through _exit, so the child never returns into the test
// runner or runs the parent's exit handlers; status 2 then tells the parent that a save failed.
[[noreturn]] void saveForever(int readyPipe) {
    try {
        for (bool first = true;; first = false) {
            saveSettings(0, shortRecord());
            saveSettings(0, longRecord());
            // The byte is sent once: the parent closes its end of the pipe after reading it, and a
            // later write would raise SIGPIPE and end the writer before the intended kill.
            if (first) {
                const char ready = 'r';
                (void)!::write(readyPipe, &ready, 1);
            }
        }
    } catch (...) {
        ::_exit(2);
    }
}

TEST_F(SaveCrash, AWriterKilledAtRandomMomentsLeavesOneOfItsTwoRecords) {
    const SSaveData first = longRecord();
    const SSaveData second = shortRecord();
    saveSettings(0, first);
    // The fixed seed gives the same pauses in each run, though where the kill lands in a save
    // still depends on scheduling.
    std::mt19937 random(20240501);
    std::uniform_int_distribution<int> pauseMicroseconds(0, 4000);

    for (int kill = 0; kill < 200; ++kill) {
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(ready[0]);
            saveForever(ready[1]);
        }
        ::close(ready[1]);
        char signal = 0;
        // Read returns 0 if the child ends without sending its byte. That works because the parent
        // has closed its own write end; with it open, this call would wait forever.
        ASSERT_EQ(::read(ready[0], &signal, 1), 1) << "the writer died before saving";
        ::close(ready[0]);
        ::usleep(static_cast<useconds_t>(pauseMicroseconds(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        // Tells a writer stopped by the signal from one that left through _exit(2) because a save
        // threw.
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself, status " << status;

        SSaveData found;
        try {
            found = fileRecord();
        } catch (const std::exception& error) {
            FAIL() << "after kill " << kill << ": " << error.what();
        }
        // Either record is right, since the kill may come before or after a new file takes the old
        // one's place.
        ASSERT_TRUE(found == first || found == second) << "after kill " << kill;
        removeLeftovers();
    }
}

TEST_F(SaveCrash, APowerCutAtAnyStageOfASaveLeavesTheOldRecord) {
    for (const std::string_view stage : {"write", "flush", "rename"}) {
        SCOPED_TRACE(std::string(stage));
        // Saved again for each stage, with no fault set, so that the old record is known to be the
        // long one.
        saveSettings(0, longRecord());
        engine::files::setWriteFaultForTesting(
            [stage](std::string_view at) { return at == stage; });
        // The fault makes the save fail with an exception at the named stage; the file must then
        // still hold the long record, not the short one being saved.
        EXPECT_THROW(saveSettings(0, shortRecord()), engine::files::FileError);
        engine::files::setWriteFaultForTesting({});
        EXPECT_EQ(fileRecord(), longRecord());
        removeLeftovers();
    }
}

}  // namespace
}  // namespace BrumelGameEngine::Persistence
