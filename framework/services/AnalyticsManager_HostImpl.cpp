/*
 * Turns each analytics call into one event and records it with the platform's analytics service.
 * Most calls go through a shared helper that fills in kind, name and data; tutorial steps and ad
 * actions need more fields and build their event themselves. Nothing is stored here between calls,
 * so this code imposes no order on them: a level can be reported complete without a reported
 * start.
 */
#include "framework/services/AnalyticsManager_HostImpl.h"

#include "engine/core/Log.h"

namespace BrumelGameEngine {

using engine::platform::AnalyticsEvent;
using engine::platform::AnalyticsEventKind;

namespace {

// Sets only kind, name and data; the other fields of the event keep their defaults. A call that
// needs stepIndex, rewarded, network or placementId must build its own event.
void send(AnalyticsEventKind kind, const std::string& name, const AnalyticsEventData& data) {
    AnalyticsEvent event;
    event.kind = kind;
    event.name = name;
    event.data = data;
    engine::platform::analytics().record(event);
}

}  // namespace

void AnalyticsManager_HostImpl::onCreate() {
    Singleton<AnalyticsManager_HostImpl>::onCreate();
    engine::log("Awake Analytics Manager");
}

// Sent with an empty name and no data: the kind alone carries the meaning.
void AnalyticsManager_HostImpl::GameStart() {
    send(AnalyticsEventKind::GameStart, {}, std::nullopt);
}

void AnalyticsManager_HostImpl::GameOver() {
    send(AnalyticsEventKind::GameOver, {}, std::nullopt);
}

// Going from "menu" to "shop" records the name "shop" with the data {"from_screen": "menu"}. The
// screen being visited is the first argument, and swapping the two would still compile.
void AnalyticsManager_HostImpl::ReportScreenVisit(const std::string& screenName,
                                                  const std::string& currentScreenName) {
    send(AnalyticsEventKind::ScreenVisit, screenName,
         engine::platform::AnalyticsData{{"from_screen", currentScreenName}});
}

// Takes no data, so std::nullopt is sent, which differs from an empty set of data.
void AnalyticsManager_HostImpl::LevelStart(const std::string& levelName) {
    send(AnalyticsEventKind::LevelStart, levelName, std::nullopt);
}

// The data is passed on as given, and std::nullopt stays "no data". The same holds for the other
// level and tutorial events that take data.
void AnalyticsManager_HostImpl::LevelComplete(const std::string& levelName,
                                              const AnalyticsEventData& eventData) {
    send(AnalyticsEventKind::LevelComplete, levelName, eventData);
}

void AnalyticsManager_HostImpl::LevelFail(const std::string& levelName,
                                          const AnalyticsEventData& eventData) {
    send(AnalyticsEventKind::LevelFail, levelName, eventData);
}

void AnalyticsManager_HostImpl::LevelSkip(const std::string& levelName,
                                          const AnalyticsEventData& eventData) {
    send(AnalyticsEventKind::LevelSkip, levelName, eventData);
}

void AnalyticsManager_HostImpl::LevelQuit(const std::string& levelName,
                                          const AnalyticsEventData& eventData) {
    send(AnalyticsEventKind::LevelQuit, levelName, eventData);
}

void AnalyticsManager_HostImpl::LevelUp(const std::string& _name,
                                        const AnalyticsEventData& eventData) {
    send(AnalyticsEventKind::LevelUp, _name, eventData);
}

void AnalyticsManager_HostImpl::TutorialStart(const std::string& tutorialName,
                                              const AnalyticsEventData& eventData) {
    send(AnalyticsEventKind::TutorialStart, tutorialName, eventData);
}

// Built by hand because send() has no step index. The index is recorded as given, with no range
// check or shift, so the caller decides whether counting starts at 0 or 1.
void AnalyticsManager_HostImpl::TutorialStep(std::int32_t stepIndex,
                                             const std::string& tutorialName,
                                             const AnalyticsEventData& eventData) {
    AnalyticsEvent event;
    event.kind = AnalyticsEventKind::TutorialStep;
    event.name = tutorialName;
    event.stepIndex = stepIndex;
    event.data = eventData;
    engine::platform::analytics().record(event);
}

void AnalyticsManager_HostImpl::TutorialComplete(const std::string& tutorialName,
                                                 const AnalyticsEventData& eventData) {
    send(AnalyticsEventKind::TutorialComplete, tutorialName, eventData);
}

void AnalyticsManager_HostImpl::TutorialSkip(const std::string& tutorialName,
                                             const AnalyticsEventData& eventData) {
    send(AnalyticsEventKind::TutorialSkip, tutorialName, eventData);
}

// The event's name is left at its default; the ad is identified by network and placementId
// instead.
void AnalyticsManager_HostImpl::PostAdAction(bool rewarded, engine::platform::AdNetwork network,
                                             const std::string& placementId,
                                             const AnalyticsEventData& eventData) {
    AnalyticsEvent event;
    event.kind = AnalyticsEventKind::AdAction;
    event.rewarded = rewarded;
    event.network = network;
    event.placementId = placementId;
    event.data = eventData;
    engine::platform::analytics().record(event);
}

// The name goes out unchanged and is not checked against the names of the built-in events; the
// Custom kind keeps them apart.
void AnalyticsManager_HostImpl::CustomEvent(const std::string& customName,
                                            const AnalyticsEventData& eventData) {
    send(AnalyticsEventKind::Custom, customName, eventData);
}

}  // namespace BrumelGameEngine
