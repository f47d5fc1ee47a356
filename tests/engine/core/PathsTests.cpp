/*
 * Checks how the folders for saved and shipped data are chosen: a path set in code wins, then
 * environment variables, then a default. The choice is made again on every call, so a test can
 * change a variable and ask once more. The fixture clears the variables and overrides before each
 * test and points HOME into a temporary folder, so no real user folder is touched.
 */
#include "engine/core/Paths.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/TempDir.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Runs each test with the variables the folders depend on under its control, and puts
// them back afterwards.
class PathsTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* name : kVariables) {
            const char* value = std::getenv(name);
            // Copied at once, since the pointer from getenv may not outlive the unsetenv below. An
            // unset variable is kept as nullopt, distinct from one set to an empty string.
            saved_.push_back(value ? std::optional<std::string>(value) : std::nullopt);
            ::unsetenv(name);
        }
        ::setenv("HOME", (sandbox_ / "home").c_str(), 1);
        // A TempDir makes itself the persistent data folder, and that override would hide every
        // variable under test. An empty path removes it.
        paths::setPersistentDataPath({});
    }
    void TearDown() override {
        // Saved values pair with the names by index, so both loops must walk the same array in the
        // same order.
        for (std::size_t i = 0; i < std::size(kVariables); ++i) {
            if (saved_[i]) {
                ::setenv(kVariables[i], saved_[i]->c_str(), 1);
            } else {
                ::unsetenv(kVariables[i]);
            }
        }
        paths::setPackagedDataPath({});
    }

    static constexpr const char* kVariables[] = {"HOME", "XDG_DATA_HOME", "BRUMEL_DATA_DIR",
                                                 "BRUMEL_ASSETS_DIR"};
    tests::TempDir sandbox_;
    std::vector<std::optional<std::string>> saved_;
};

TEST_F(PathsTest, PersistentDataPathTakesTheFirstSourceThatIsSetAndCreatesIt) {
    const fs::path home = sandbox_ / "home";
    EXPECT_EQ(paths::persistentDataPath(), home / ".local" / "share" / "brumel");
    EXPECT_TRUE(fs::is_directory(home / ".local" / "share" / "brumel"));

    ::setenv("XDG_DATA_HOME", "relative/ignored", 1);
    // A relative XDG_DATA_HOME is passed over, and the folder under HOME is used as before.
    EXPECT_EQ(paths::persistentDataPath(), home / ".local" / "share" / "brumel");

    ::setenv("XDG_DATA_HOME", (sandbox_ / "xdg").c_str(), 1);
    EXPECT_EQ(paths::persistentDataPath(), sandbox_ / "xdg" / "brumel");

    ::setenv("BRUMEL_DATA_DIR", (sandbox_ / "env" / "data").c_str(), 1);
    // This variable names the data folder itself, so no "brumel" is appended as it is under
    // XDG_DATA_HOME.
    EXPECT_EQ(paths::persistentDataPath(), sandbox_ / "env" / "data");
    EXPECT_TRUE(fs::is_directory(sandbox_ / "env" / "data"));

    paths::setPersistentDataPath(sandbox_ / "option");
    EXPECT_EQ(paths::persistentDataPath(), sandbox_ / "option");
    EXPECT_TRUE(fs::is_directory(sandbox_ / "option"));

    paths::setPersistentDataPath({});  // back to the environment
    EXPECT_EQ(paths::persistentDataPath(), sandbox_ / "env" / "data");
}

TEST_F(PathsTest, UncreatableDataFolderLogsAnErrorNamingIt) {
    // An ordinary file stands where a parent folder is needed, so creating the folder fails
    // whatever rights the user has.
    const fs::path blocker = sandbox_ / "a-file";
    std::FILE* f = std::fopen(blocker.c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fclose(f);
    paths::setPersistentDataPath(blocker / "data");

    LogCapture capture;
    // The chosen path is still returned when it cannot be created; the failure shows only in the
    // log.
    EXPECT_EQ(paths::persistentDataPath(), blocker / "data");
    ASSERT_EQ(capture.errors().size(), 1u);
    EXPECT_NE(capture.errors()[0].find((blocker / "data").string()), std::string::npos);
}

TEST_F(PathsTest, PackagedDataPathPrefersTheSetterThenTheEnvironmentThenTheBuild) {
    // With no override or variable the build's own default applies. Only its last part is checked,
    // as the rest depends on the build.
    EXPECT_EQ(paths::packagedDataPath().filename(), "assets");

    ::setenv("BRUMEL_ASSETS_DIR", (sandbox_ / "shipped").c_str(), 1);
    EXPECT_EQ(paths::packagedDataPath(), sandbox_ / "shipped");

    paths::setPackagedDataPath(sandbox_ / "chosen");
    EXPECT_EQ(paths::packagedDataPath(), sandbox_ / "chosen");
    EXPECT_FALSE(fs::exists(sandbox_ / "chosen"));  // read-only data: never created

    paths::setPackagedDataPath({});
    EXPECT_EQ(paths::packagedDataPath(), sandbox_ / "shipped");
}

}  // namespace
}  // namespace engine
