/*
 * Maps analytics enum values to fixed strings and hands out the service that receives events. One
 * unowned pointer holds the installed service; while it is null, analytics() falls back to a
 * file-backed service. That pointer has no lock, so installing a service and asking for it belong
 * on the same thread.
 */
#include "engine/platform/AnalyticsService.h"

#include "engine/platform/FileAnalyticsService.h"

namespace engine::platform {

std::string_view analyticsEventName(AnalyticsEventKind kind) {
    switch (kind) {
        case AnalyticsEventKind::GameStart:
            return "game_start";
        case AnalyticsEventKind::GameOver:
            return "game_over";
        case AnalyticsEventKind::ScreenVisit:
            return "screen_visit";
        case AnalyticsEventKind::LevelStart:
            return "level_start";
        case AnalyticsEventKind::LevelComplete:
            return "level_complete";
        case AnalyticsEventKind::LevelFail:
            return "level_fail";
        case AnalyticsEventKind::LevelSkip:
            return "level_skip";
        case AnalyticsEventKind::LevelQuit:
            return "level_quit";
        case AnalyticsEventKind::LevelUp:
            return "level_up";
        case AnalyticsEventKind::TutorialStart:
            return "tutorial_start";
        case AnalyticsEventKind::TutorialStep:
            return "tutorial_step";
        case AnalyticsEventKind::TutorialComplete:
            return "tutorial_complete";
        case AnalyticsEventKind::TutorialSkip:
            return "tutorial_skip";
        case AnalyticsEventKind::AdAction:
            return "ad_action";
        case AnalyticsEventKind::Custom:
            return "custom";
    }
    // Reached only for a value outside the enumerators. With no default case, compilers can warn
    // when a new kind has no string.
    return "unknown";
}

// Works by exclusion, so a newly added kind counts as named until it is listed here.
bool analyticsEventHasName(AnalyticsEventKind kind) {
    return kind != AnalyticsEventKind::GameStart && kind != AnalyticsEventKind::GameOver &&
           kind != AnalyticsEventKind::AdAction;
}

std::string_view adNetworkName(AdNetwork network) {
    switch (network) {
        case AdNetwork::Unknown:
            return "unknown";
        case AdNetwork::House:
            return "house";
        case AdNetwork::Partner:
            return "partner";
    }
    return "unknown";
}

namespace {

AnalyticsService* g_installed = nullptr;

}  // namespace

AnalyticsService& analytics() {
    if (g_installed != nullptr) {
        return *g_installed;
    }
    // Built on the first call that finds nothing installed, then kept until the program exits.
    static FileAnalyticsService desktop;
    return desktop;
}

void setAnalytics(AnalyticsService* service) {
    g_installed = service;
}

}  // namespace engine::platform
