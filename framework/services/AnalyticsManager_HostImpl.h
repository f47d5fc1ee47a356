/*
 * Declares the singleton that carries out the framework's analytics interface on top of the
 * platform's service. Game code can hold it as an IAnalyticsManager, except for custom events,
 * which exist only on this class. It declares no fields of its own, so its methods share no state
 * here.
 */
#pragma once

#include <string>

#include "framework/core/Singleton.h"
#include "framework/services/IAnalyticsManager.h"

namespace BrumelGameEngine {

// The analytics adapter: every call becomes the analytics service's event of the same meaning
// (engine::platform::analytics()), with the same name and data.
class AnalyticsManager_HostImpl : public Utility::Singleton<AnalyticsManager_HostImpl>,
                                  public IAnalyticsManager {
    ENGINE_TYPE("BrumelGameEngine::AnalyticsManager_HostImpl",
                Utility::Singleton<AnalyticsManager_HostImpl>)
public:
    // Runs the singleton's own creation step before logging; an override that left it out would
    // skip the base class's set-up.
    void onCreate() override;

    void GameStart() override;
    void GameOver() override;
    // Data {"from_screen": currentScreenName}.
    void ReportScreenVisit(const std::string& screenName,
                           const std::string& currentScreenName) override;
    // The only level event without data; details of a level can go with the events that end it.
    void LevelStart(const std::string& levelName) override;
    void LevelComplete(const std::string& levelName, const AnalyticsEventData& eventData) override;
    void LevelFail(const std::string& levelName, const AnalyticsEventData& eventData) override;
    void LevelSkip(const std::string& levelName, const AnalyticsEventData& eventData) override;
    void LevelQuit(const std::string& levelName, const AnalyticsEventData& eventData) override;
    void LevelUp(const std::string& _name, const AnalyticsEventData& eventData) override;
    void TutorialStart(const std::string& tutorialName,
                       const AnalyticsEventData& eventData) override;
    // The only tutorial event with a step index, which travels in a field of its own and not in
    // eventData.
    void TutorialStep(std::int32_t stepIndex, const std::string& tutorialName,
                      const AnalyticsEventData& eventData) override;
    void TutorialComplete(const std::string& tutorialName,
                          const AnalyticsEventData& eventData) override;
    void TutorialSkip(const std::string& tutorialName,
                      const AnalyticsEventData& eventData) override;
    // Carries no event name: the placement and network say which ad it was.
    void PostAdAction(bool rewarded, engine::platform::AdNetwork network,
                      const std::string& placementId, const AnalyticsEventData& eventData) override;

    // A custom event with that name and data.
    void CustomEvent(const std::string& customName, const AnalyticsEventData& eventData);
};

}  // namespace BrumelGameEngine
