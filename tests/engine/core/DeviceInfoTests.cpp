// Device figures: from a settings file in headless runs, from the GL back end with a window.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/TempDir.h"
#include "engine/core/DeviceInfo.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/Screen.h"

namespace engine {
namespace {

// Sets up two empty temporary folders for the settings files and clears the shared device and
// screen state afterwards, so that no test sees another's figures. The folders are members and so
// are built before the constructor body, which needs the path of `packaged`.
class DeviceInfoTest : public ::testing::Test {
protected:
    DeviceInfoTest() { paths::setPackagedDataPath(packaged.path()); }
    ~DeviceInfoTest() override {
        paths::setPackagedDataPath({});
        DeviceInfo::reset();
        Screen::reset();
    }

    tests::TempDir packaged;
    tests::TempDir persistent;  // made second: the persistent data folder
    LogCapture log;
};

TEST_F(DeviceInfoTest, WithoutSettingsTheDefaultsAndTheScreenSizeAreUsed) {
    Screen::setSize(720, 1280);
    const DeviceFigures figures = DeviceInfo::current();
    EXPECT_EQ(figures.screenWidth, 720);
    EXPECT_EQ(figures.screenHeight, 1280);
    // Compared with a default-made value instead of a number, so the test holds when a default
    // changes.
    EXPECT_EQ(figures.videoMemoryMB, DeviceFigures{}.videoMemoryMB);
    EXPECT_EQ(figures.systemMemoryMB, DeviceFigures{}.systemMemoryMB);
    EXPECT_TRUE(figures.supportsEtc2Rgba8);
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(DeviceInfoTest, ThePersistentSettingsFileComesBeforeThePackagedOne) {
    std::filesystem::create_directories(packaged / "resources");
    files::writeAtomically(packaged / "resources" / "DeviceInfo.json",
                           R"({ "videoMemoryMB": 256, "maxTextureSize": 2048 })");
    // There is no device.json yet, so the packaged file answers. The one written below is seen by
    // the next call without a reset.
    EXPECT_EQ(DeviceInfo::current().videoMemoryMB, 256);
    EXPECT_EQ(DeviceInfo::current().maxTextureSize, 2048);

    files::writeAtomically(persistent / "device.json",
                           R"({ "screenWidth": 1137, "screenHeight": 640, "videoMemoryMB": 98,
                                "systemMemoryMB": 196, "supportsEtc2Rgba8": false })");
    const DeviceFigures figures = DeviceInfo::current();
    EXPECT_EQ(figures.screenWidth, 1137);
    EXPECT_EQ(figures.screenHeight, 640);
    EXPECT_EQ(figures.videoMemoryMB, 98);
    EXPECT_EQ(figures.systemMemoryMB, 196);
    EXPECT_EQ(figures.maxTextureSize, DeviceFigures{}.maxTextureSize);  // not from the other file
    EXPECT_FALSE(figures.supportsEtc2Rgba8);
}

TEST_F(DeviceInfoTest, ABrokenSettingsFileIsNamedAndTheDefaultsAreUsed) {
    files::writeAtomically(persistent / "device.json", R"({ "videoMemoryMB": "lots" })");
    // Text in place of a number costs one logged error and gives the default. The figures are
    // asked for once only, because the next check counts the errors.
    EXPECT_EQ(DeviceInfo::current().videoMemoryMB, DeviceFigures{}.videoMemoryMB);
    ASSERT_EQ(log.errors().size(), 1u);
    EXPECT_NE(log.errors()[0].find("device.json"), std::string::npos) << log.errors()[0];
    EXPECT_NE(log.errors()[0].find("videoMemoryMB"), std::string::npos) << log.errors()[0];
}

TEST_F(DeviceInfoTest, PublishedGraphicsFiguresWinAndUnreportedOnesFallBackToTheSettings) {
    files::writeAtomically(persistent / "device.json",
                           R"({ "videoMemoryMB": 300, "systemMemoryMB": 1000 })");
    // A figure of -1 counts as unreported: video memory comes from the file as 300, while the
    // published 32000 wins over the file's 1000 for system memory.
    DeviceInfo::publishGraphics(-1, 16384, false, 32000);
    DeviceFigures figures = DeviceInfo::current();
    EXPECT_EQ(figures.videoMemoryMB, 300);
    EXPECT_EQ(figures.maxTextureSize, 16384);
    EXPECT_FALSE(figures.supportsEtc2Rgba8);
    EXPECT_EQ(figures.systemMemoryMB, 32000);

    // Each publication replaces the one before it as a whole: the unreported system memory goes
    // back to the file's 1000, not to the 32000 published earlier.
    DeviceInfo::publishGraphics(2048, 8192, true, -1);
    figures = DeviceInfo::current();
    EXPECT_EQ(figures.videoMemoryMB, 2048);
    EXPECT_EQ(figures.systemMemoryMB, 1000);

    // Drops the published 2048 but leaves the settings file in place, so 300 shows again.
    DeviceInfo::reset();
    EXPECT_EQ(DeviceInfo::current().videoMemoryMB, 300);
}

}  // namespace
}  // namespace engine
