// The desktop analytics service: the JSON line of each kind of event, the file it appends to,
// and the optional collector.

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <string>

#include "engine/TempDir.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/platform/FileAnalyticsService.h"
#include "engine/platform/GameServicesKit.h"
#include "engine/platform/WallClock.h"

namespace {

using engine::platform::AdNetwork;
using engine::platform::AnalyticsData;
using engine::platform::AnalyticsEvent;
using engine::platform::AnalyticsEventKind;
using engine::platform::FileAnalyticsService;

// Checks how analytics events become JSON lines, how the file service stores them, and how it
// sends them to a collector over UDP. Line tests pass this fixed time directly, while the fixture
// installs a manual clock set to it, so the service must write exactly the line a test computes
// for itself. A last test, apart from the fixture, reads the log messages of the default game
// services kit. The time is in milliseconds and appears unchanged as "time_ms" in the expected
// text.
const engine::platform::UtcTime kAt{std::chrono::milliseconds(1'714'557'600'123)};

TEST(AnalyticsEventLine, EachKindWritesItsNameAndOnlyTheFieldsItCarries) {
    AnalyticsEvent step{.kind = AnalyticsEventKind::TutorialStep, .name = "drag", .stepIndex = 2};
    AnalyticsEvent ad{.kind = AnalyticsEventKind::AdAction,
                      .rewarded = true,
                      .network = AdNetwork::House,
                      .placementId = "end_level"};
    AnalyticsEvent complete{.kind = AnalyticsEventKind::LevelComplete, .name = "Level_3"};
    // One value is a 64-bit integer and the other a plain int; both must come out as bare JSON
    // numbers.
    complete.data = AnalyticsData{{"golds", std::int64_t{40}}, {"nbKills", 3}};
    AnalyticsEvent custom{.kind = AnalyticsEventKind::Custom, .name = "UnlockWeapon_2"};
    custom.data = AnalyticsData{{"ok", true}, {"ratio", 0.5}, {"who", "Ann"}};
    // Whole lines are compared, so an extra field fails just like a missing one. The game start
    // event has a name set that must not appear.
    const struct {
        AnalyticsEvent event;
        const char* line;
    } cases[] = {
        {{.kind = AnalyticsEventKind::GameStart, .name = "ignored"},
         R"({"time_ms":1714557600123,"event":"game_start"})"},
        {step, R"({"time_ms":1714557600123,"event":"tutorial_step","name":"drag","step":2})"},
        {ad, R"({"time_ms":1714557600123,"event":"ad_action","rewarded":true,"network":"house",)"
             R"("placement":"end_level"})"},
        {complete, R"({"time_ms":1714557600123,"event":"level_complete","name":"Level_3",)"
                   R"("data":{"golds":40,"nbKills":3}})"},
        {custom, R"({"time_ms":1714557600123,"event":"custom","name":"UnlockWeapon_2",)"
                 R"("data":{"ok":true,"ratio":0.5,"who":"Ann"}})"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(engine::platform::analyticsEventLine(c.event, kAt), c.line);
    }
}

class FileAnalytics : public ::testing::Test {
protected:
    std::string fileText() {
        // A missing file gives a marker text, so a failed comparison can tell it from an empty
        // file.
        return engine::files::readText(dataDir / "analytics.jsonl").value_or("<missing>");
    }

    engine::tests::TempDir dataDir;
    engine::LogCapture log;
    engine::platform::ManualWallClock clock{kAt};
    // Declared after the clock, so it is destroyed first and the clock outlives its installation.
    engine::platform::ScopedWallClock installed{clock};
};

TEST_F(FileAnalytics, AppendsOneLinePerEventAndMovesOldLinesAsideWhenFull) {
    const AnalyticsEvent start{.kind = AnalyticsEventKind::LevelStart, .name = "Level_1"};
    const std::string line = engine::platform::analyticsEventLine(start, kAt) + "\n";
    // Room for exactly two lines: the first two records fill the file without moving it, and the
    // third starts a new one.
    FileAnalyticsService service({}, line.size() * 2);
    service.record(start);
    service.record(start);
    EXPECT_EQ(fileText(), line + line);
    service.record(start);
    EXPECT_EQ(fileText(), line);
    // The full file is kept whole under the ".1" name, with both old lines in order.
    EXPECT_EQ(engine::files::readText(dataDir / "analytics.jsonl.1"), line + line);
    EXPECT_TRUE(log.errors().empty());
}

TEST_F(FileAnalytics, SendsEachLineToTheCollectorWhenOneIsSet) {
    const int receiver = ::socket(AF_INET, SOCK_DGRAM, 0);
    ASSERT_GE(receiver, 0);
    // Zeroed, so the port is 0 and bind lets the system pick a free one instead of clashing with a
    // port in use.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::bind(receiver, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    socklen_t length = sizeof address;
    // Reads back the port the system picked; the collector address below is built from it.
    ASSERT_EQ(::getsockname(receiver, reinterpret_cast<sockaddr*>(&address), &length), 0);

    FileAnalyticsService service;
    ASSERT_TRUE(
        service.setCollectorAddress("127.0.0.1:" + std::to_string(ntohs(address.sin_port))));
    const AnalyticsEvent over{.kind = AnalyticsEventKind::GameOver};
    service.record(over);

    pollfd ready{receiver, POLLIN, 0};
    // Waits up to five seconds, so a datagram that does not arrive fails the test instead of
    // blocking it in recv.
    ASSERT_EQ(::poll(&ready, 1, 5000), 1);
    char buffer[512];
    const auto got = ::recv(receiver, buffer, sizeof buffer, 0);
    ::close(receiver);
    // A failed recv returns -1 and is treated as empty text. The datagram is the bare line, while
    // the file adds a newline.
    EXPECT_EQ(std::string(buffer, got > 0 ? static_cast<std::size_t>(got) : 0),
              engine::platform::analyticsEventLine(over, kAt));
    EXPECT_EQ(fileText(), engine::platform::analyticsEventLine(over, kAt) + "\n")
        << "the file still gets it";
}

TEST_F(FileAnalytics, ACollectorAddressItCannotUseIsRefusedWithAnError) {
    FileAnalyticsService service;
    // In turn: a host name, no port, port 0, a port above 65535, and an address with three parts.
    for (const char* address :
         {"localhost:9000", "127.0.0.1", "127.0.0.1:0", "127.0.0.1:70000", "1.2.3:80"}) {
        // Clears the previous address's error, so the count of one applies to this address alone.
        log.clear();
        EXPECT_FALSE(service.setCollectorAddress(address)) << address;
        EXPECT_EQ(log.errors().size(), 1u) << address;
        EXPECT_EQ(service.collectorAddress(), "");
    }
}

// Each call must leave one log line, in call order, and a lost game still reports its coins.
TEST(GameServices, TheDefaultKitIsInertAndLogsWhatItWouldSend) {
    engine::LogCapture log;
    engine::platform::gameServices().gameStarted(3);
    engine::platform::gameServices().gameFinished(true, 120);
    engine::platform::gameServices().gameFinished(false, 0);
    EXPECT_EQ(log.plain(),
              (std::vector<std::string>{"Game services (inert): game started, level 3",
                                        "Game services (inert): game finished, won, 120 coins",
                                        "Game services (inert): game finished, lost, 0 coins"}));
}

}  // namespace
