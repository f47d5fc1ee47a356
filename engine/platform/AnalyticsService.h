#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

// The analytics service: named game events with optional key/value data. The game reaches
// it through analytics(); the desktop one is FileAnalyticsService.
namespace engine::platform {

using AnalyticsValue = std::variant<bool, std::int64_t, double, std::string>;
using AnalyticsData = std::map<std::string, AnalyticsValue, std::less<>>;

enum class AnalyticsEventKind {
    GameStart,
    GameOver,
    ScreenVisit,
    LevelStart,
    LevelComplete,
    LevelFail,
    LevelSkip,
    LevelQuit,
    LevelUp,
    TutorialStart,
    TutorialStep,
    TutorialComplete,
    TutorialSkip,
    AdAction,
    Custom,
};

// The name of a kind in recorded events: "game_start", "level_complete", "custom" ...
std::string_view analyticsEventName(AnalyticsEventKind kind);
// Kinds that carry a name (a screen, level, tutorial or custom event name).
bool analyticsEventHasName(AnalyticsEventKind kind);

// Who served an ad.
enum class AdNetwork { Unknown, House, Partner };
std::string_view adNetworkName(AdNetwork network);

struct AnalyticsEvent {
    AnalyticsEventKind kind = AnalyticsEventKind::Custom;
    // The screen, level, tutorial or custom event name, for kinds that have one.
    std::string name;
    // TutorialStep only.
    std::int32_t stepIndex = 0;
    // AdAction only.
    bool rewarded = false;
    AdNetwork network = AdNetwork::Unknown;
    std::string placementId;
    std::optional<AnalyticsData> data;

    bool operator==(const AnalyticsEvent&) const = default;
};

class AnalyticsService {
public:
    virtual ~AnalyticsService() = default;
    // Never fails: a service that cannot deliver logs an error and drops the event.
    virtual void record(const AnalyticsEvent& event) = 0;
};

// The installed service: the desktop file service unless another was installed. Main thread.
AnalyticsService& analytics();
// Installs a service the caller keeps alive; nullptr goes back to the desktop service.
void setAnalytics(AnalyticsService* service);

}  // namespace engine::platform
