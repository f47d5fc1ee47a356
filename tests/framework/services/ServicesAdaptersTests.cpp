// The ads and analytics adapters: the analytics calls become the service's events, and the
// ads adapter answers that nothing is available.

#include <gtest/gtest.h>

#include <any>
#include <string>
#include <vector>

#include "engine/core/Files.h"
#include "engine/platform/AnalyticsService.h"
#include "engine/platform/FileAnalyticsService.h"
#include "engine/platform/WallClock.h"
#include "framework/services/AdImpressionIntegration.h"
#include "framework/services/AdsManager_HostAdsImpl.h"
#include "framework/services/AnalyticsManager_HostImpl.h"
#include "support/EngineTest.h"

namespace {

using namespace BrumelGameEngine;
using engine::platform::AnalyticsData;

// Runs the analytics and ads adapters against a real file-writing analytics service and compares
// what they leave behind. An analytics call goes from the adapter to the globally installed
// service, which appends to a file in the test's data folder that the fixture reads back line by
// line. The wall clock is replaced by a manual one set to one second, so the expected lines can
// hold a fixed time_ms of 1000. The ads adapter is judged by its return values, the log and a
// callback that must stay silent.
class Adapters : public engine::tests::EngineTest {
protected:
    Adapters() { world().createScene("Boot"); }

    std::vector<std::string> lines() {
        // A file that cannot be read becomes empty text, so a test in which nothing was written
        // gets an empty list and a readable mismatch.
        const std::string text = engine::files::readText(dataDir / "analytics.jsonl").value_or("");
        std::vector<std::string> result;
        std::size_t start = 0;
        // Text counts as a line once a newline ends it: "a\nb" gives just "a", so an event written
        // without its newline would be absent from the comparison.
        for (std::size_t end; (end = text.find('\n', start)) != std::string::npos;
             start = end + 1) {
            result.push_back(text.substr(start, end - start));
        }
        return result;
    }

    engine::platform::ManualWallClock clock{engine::platform::UtcTime{std::chrono::seconds(1)}};
    engine::platform::ScopedWallClock installedClock{clock};
    engine::platform::FileAnalyticsService service;
    // Ties the global analytics pointer to the fixture. It is declared after service, so it is
    // built once the service exists and destroyed before it, and the global pointer does not
    // outlive its target.
    struct Install {
        explicit Install(engine::platform::AnalyticsService& s) {
            engine::platform::setAnalytics(&s);
        }
        ~Install() { engine::platform::setAnalytics(nullptr); }
    } install{service};
};

TEST_F(Adapters, TheGamesAnalyticsCallsWriteTheirEventLines) {
    AnalyticsManager_HostImpl& analytics = *AnalyticsManager_HostImpl::Instance();
    EXPECT_TRUE(log.contains("Awake Analytics Manager"));
    analytics.LevelStart("Level_12");
    analytics.LevelComplete("Level_12", AnalyticsData{{"golds", 140}, {"nbKills", 4}});
    // The name is passed on as given, so "12" gains no "Level_" prefix, and std::nullopt leaves
    // the data field out of the line.
    analytics.LevelFail("12", std::nullopt);
    analytics.LevelSkip("Level_12", std::nullopt);
    analytics.CustomEvent("UnlockWeapon_2", AnalyticsData{{"level", 12}});
    analytics.ReportScreenVisit("WeaponShop", "MainMenu");
    analytics.TutorialStep(2, "drag", std::nullopt);
    analytics.PostAdAction(true, engine::platform::AdNetwork::Partner, "end", std::nullopt);
    analytics.GameOver();
    EXPECT_EQ(lines(),
              (std::vector<std::string>{
                  R"({"time_ms":1000,"event":"level_start","name":"Level_12"})",
                  R"({"time_ms":1000,"event":"level_complete","name":"Level_12",)"
                  R"("data":{"golds":140,"nbKills":4}})",
                  R"({"time_ms":1000,"event":"level_fail","name":"12"})",
                  R"({"time_ms":1000,"event":"level_skip","name":"Level_12"})",
                  R"({"time_ms":1000,"event":"custom","name":"UnlockWeapon_2",)"
                  R"("data":{"level":12}})",
                  R"({"time_ms":1000,"event":"screen_visit","name":"WeaponShop",)"
                  R"("data":{"from_screen":"MainMenu"}})",
                  R"({"time_ms":1000,"event":"tutorial_step","name":"drag","step":2})",
                  R"({"time_ms":1000,"event":"ad_action","rewarded":true,"network":"partner",)"
                  R"("placement":"end"})",
                  R"({"time_ms":1000,"event":"game_over"})",
              }));
}

TEST_F(Adapters, TheAdsAdapterHasNoAdAndNeverCallsBack) {
    AdsManager_HostAdsImpl& ads = *AdsManager_HostAdsImpl::Instance();
    EXPECT_TRUE(log.contains("Awake Ads Manager"));
    ads.Initialize(true);
    EXPECT_TRUE(ads.isTestMode);
    EXPECT_FALSE(ads.IsInitialized());
    // The ad callback and the impression listener share this flag, so a call from either one fails
    // the test. The two frames run before the check give a deferred call time to arrive.
    bool called = false;
    EXPECT_FALSE(ads.ShowAd("rewarded_end", true, [&called](const std::any&) { called = true; }));
    EXPECT_FALSE(ads.IsAdsAvailable("rewarded_end"));
    AdImpressionIntegration::ListenForImpressions([&called](const std::string&) { called = true; });
    frames(2);
    EXPECT_FALSE(called);
    EXPECT_TRUE(log.inOrder({"Initialize Ads (test mode: true)", "Show Ad rewarded_end",
                             "Ads available ? rewarded_end"}));
}

}  // namespace
