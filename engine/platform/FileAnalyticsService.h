#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/platform/AnalyticsService.h"
#include "engine/platform/UdpCollector.h"
#include "engine/platform/WallClock.h"

namespace engine::platform {

// The desktop analytics service: each event becomes one JSON line appended to
// "analytics.jsonl" in the persistent data folder, for example
//   {"time_ms":1714557600000,"event":"level_complete","name":"Level_3",
//    "data":{"golds":40,"nbKills":3}}
// with "step" for tutorial steps, "rewarded", "network" and "placement" for ad actions, "name"
// only for kinds that have one and "data" only when given. time_ms is the wall clock in
// milliseconds since 1970 UTC.
//
// The file is rewritten atomically for each event (events are rare), so it never holds half a
// line. Past kMaxFileBytes the old lines move to "analytics.jsonl.1", replacing older ones.
// With a collector address set, each line is also sent to it as one datagram; sending is off
// unless an address is set.
class FileAnalyticsService final : public AnalyticsService {
public:
    static constexpr std::string_view kFileName = "analytics.jsonl";
    static constexpr std::size_t kMaxFileBytes = 1 << 20;

    // With no file given it follows the persistent data folder.
    explicit FileAnalyticsService(std::filesystem::path file = {},
                                  std::size_t maxFileBytes = kMaxFileBytes);

    void record(const AnalyticsEvent& event) override;

    // "IPv4:port", or empty to stop sending. An address it cannot use logs an error naming it,
    // leaves sending off and returns false.
    bool setCollectorAddress(std::string_view address);
    const std::string& collectorAddress() const { return collector_.address(); }

    std::filesystem::path file() const;

private:
    std::filesystem::path fixedFile_;
    std::size_t maxFileBytes_;
    UdpCollector collector_;
};

// The JSON line of an event recorded at `at`, without the line break.
std::string analyticsEventLine(const AnalyticsEvent& event, UtcTime at);

}  // namespace engine::platform
