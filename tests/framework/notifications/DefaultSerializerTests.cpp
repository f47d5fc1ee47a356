// The pending-notifications file on disk: missing, empty, unreadable and unwritable.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "engine/TempDir.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "framework/notifications/CalendarTicks.h"
#include "framework/notifications/DefaultSerializer.h"
#include "tests/framework/notifications/PlainNotifications.h"

namespace {

using namespace BrumelGameEngine::MobileNotifications;

// Writes and reads the pending-notifications file in a temporary folder and checks how each kind
// of bad input ends. A missing or unreadable file reads as none, while a valid file without
// records reads as an empty list, so callers can tell the two apart. Failures are logged rather
// than thrown, so the tests look in the captured log.
class Serializer : public ::testing::Test {
protected:
    std::filesystem::path file() const { return dataDir / "notifications.bin"; }

    engine::tests::TempDir dataDir;
    engine::LogCapture log;
    tests::PlainNotificationsPlatform platform;
    // Must stay below dataDir: members are built in the order they are declared, and file() reads
    // dataDir here.
    DefaultSerializer serializer{file()};
};

TEST_F(Serializer, AMissingFileIsNoneAndAFileOfZeroRecordsIsAnEmptyList) {
    EXPECT_EQ(serializer.Deserialize(platform), std::nullopt);
    serializer.Serialize({});
    const auto read = serializer.Deserialize(platform);
    ASSERT_TRUE(read.has_value());
    EXPECT_TRUE(read->empty());
}

TEST_F(Serializer, WritesThePendingEntriesNotifications) {
    auto n = platform.CreateNotification();
    n->SetId(3);
    n->SetDeliveryTime(kZeroDateTime);
    serializer.Serialize({std::make_shared<PendingNotification>(n)});
    const auto read = serializer.Deserialize(platform);
    // The first operand keeps a result of none from being dereferenced.
    ASSERT_TRUE(read && read->size() == 1u);
    EXPECT_EQ(read->at(0)->Id(), 3);
}

TEST_F(Serializer, AnUnreadableFileIsKeptAsideWithAnErrorAndReadsAsNone) {
    const std::vector<std::uint8_t> broken = {0, 1, 0, 0, 0, 7};
    engine::files::writeAtomically(file(), broken);
    EXPECT_EQ(serializer.Deserialize(platform), std::nullopt);
    ASSERT_EQ(log.errors().size(), 1u);
    EXPECT_NE(log.errors()[0].find(file().string() + " is unreadable (1 records cannot fit"),
              std::string::npos)
        << log.errors()[0];
    EXPECT_NE(log.errors()[0].find("kept it as " + file().string() + ".unreadable"),
              std::string::npos);
    // The bytes are moved aside unchanged, which is why the next read finds no file.
    EXPECT_EQ(engine::files::readAll(file().string() + ".unreadable"), broken);
    EXPECT_EQ(serializer.Deserialize(platform), std::nullopt) << "now missing";
}

TEST_F(Serializer, AFailedWriteIsLoggedAndNotThrown) {
    // The parent folder does not exist, so the write has to fail.
    DefaultSerializer nowhere(dataDir / "missing-folder" / "notifications.bin");
    EXPECT_NO_THROW(nowhere.Serialize({}));
    ASSERT_EQ(log.errors().size(), 1u);
    EXPECT_NE(log.errors()[0].find("missing-folder"), std::string::npos) << log.errors()[0];
}

}  // namespace
