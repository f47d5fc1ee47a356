// The state report of the real executable: a headless run of the demo scene writes one JSON
// object when its frames are done, and a report that cannot be written fails the run without
// touching the game's data folder.

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

namespace {

namespace fs = std::filesystem;

// Gives each test its own folder and deletes it with its contents at the end of the scope, also
// when an ASSERT leaves the test early.
struct TempFolder {
    fs::path path;
    TempFolder() {
        std::string pattern = (fs::temp_directory_path() / "brumel-report-XXXXXX").string();
        // mkdtemp replaces the X characters in the string itself, so pattern holds the real name
        // only after the call.
        if (mkdtemp(pattern.data()) == nullptr)
            throw std::runtime_error("cannot make a temporary folder");
        path = pattern;
    }
    ~TempFolder() { fs::remove_all(path); }
};

// Returns the game's exit code, or -1 when the shell did not exit normally. The game's output is
// discarded.
int runGame(const std::string& arguments) {
    const std::string command =
        std::string(BRUMEL_GAME_EXECUTABLE) + " --headless " + arguments + " > /dev/null 2>&1";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A file that cannot be opened reads as an empty string, which the JSON parser then rejects with
// an exception.
std::string readFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(RunReport, AHeadlessRunWritesTheStateItEndedIn) {
    TempFolder data;
    TempFolder out;
    const fs::path report = out.path / "report.json";
    // An assertion, not an expectation: after a failed run there may be no report to parse. The
    // report goes to a folder apart from the game's data.
    ASSERT_EQ(runGame("--scene demo --frames 30 --data-dir " + data.path.string() + " --report " +
                      report.string()),
              0);

    const nlohmann::json state = nlohmann::json::parse(readFile(report));
    EXPECT_EQ(state.at("frame"), 30);
    EXPECT_EQ(state.at("scenes"), nlohmann::json::array({"demo"}));
    EXPECT_EQ(state.at("activeScene"), "demo");
    EXPECT_EQ(state.at("timeScale"), 1.0);
    // The demo has no game manager, menu manager or race: those sections say so with null.
    for (const char* section : {"page", "popups", "save", "user", "level", "race"})
        EXPECT_TRUE(state.at(section).is_null()) << section;
    EXPECT_TRUE(state.at("notifications").is_null() || state.at("notifications").is_array());
    EXPECT_TRUE(state.at("errors").is_array());
    const auto& log = state.at("log");
    ASSERT_TRUE(log.is_array());
    ASSERT_FALSE(log.empty());
    EXPECT_LE(log.size(), 200u);
    // The closing message being the last entry shows that the report is composed after the run has
    // logged its end.
    EXPECT_EQ(log.back(), "Headless run ended after 30 frames");
}

TEST(RunReport, AReportThatCannotBeWrittenFailsTheRunAndLeavesTheGameFilesAlone) {
    TempFolder data;
    TempFolder out;
    const fs::path save = data.path / "playerInfo.dat";
    { std::ofstream(save, std::ios::binary) << "saved progress"; }
    // A regular file in the place of a folder: no path below it can be created, whatever the
    // user's rights.
    const fs::path notAFolder = out.path / "file";
    { std::ofstream(notAFolder) << "x"; }

    // The first target is the save file itself, which the game must refuse to overwrite; the
    // second cannot be opened at all. Both files are compared after each run, so damage is pinned
    // to the target that caused it.
    for (const fs::path& target : {save, notAFolder / "report.json"}) {
        EXPECT_NE(runGame("--scene demo --frames 5 --data-dir " + data.path.string() +
                          " --report " + target.string()),
                  0)
            << target;
        EXPECT_EQ(readFile(save), "saved progress") << target;
        EXPECT_EQ(readFile(notAFolder), "x") << target;
    }
    // A write that goes through a temporary file must not leave it behind in the data folder when
    // it fails.
    for (const auto& entry : fs::directory_iterator(data.path))
        EXPECT_EQ(entry.path().filename().string().find(".tmp-"), std::string::npos)
            << entry.path();
}

}  // namespace
