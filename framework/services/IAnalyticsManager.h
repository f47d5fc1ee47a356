/*
 * Defines the analytics calls the framework can make, apart from the class that carries them out.
 * All of them return nothing, so a caller cannot learn from the result whether an event was
 * recorded. Event data is optional, and std::nullopt means none was given.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/platform/AnalyticsService.h"

namespace BrumelGameEngine {

// Event data: string keys to values, or none.
using AnalyticsEventData = std::optional<engine::platform::AnalyticsData>;

// The analytics service, as the framework sees it.
class IAnalyticsManager {
public:
    // Virtual, so that deleting an implementation through this interface runs its own destructor.
    virtual ~IAnalyticsManager() = default;
    // Pure virtual like the calls below: a new one added here must be implemented in each concrete
    // class before it can be created.
    virtual void GameStart() = 0;
    virtual void GameOver() = 0;
    // A visit of `screenName`, coming from `currentScreenName`.
    virtual void ReportScreenVisit(const std::string& screenName,
                                   const std::string& currentScreenName) = 0;
    virtual void LevelStart(const std::string& levelName) = 0;
    virtual void LevelComplete(const std::string& levelName,
                               const AnalyticsEventData& eventData) = 0;
    virtual void LevelFail(const std::string& levelName, const AnalyticsEventData& eventData) = 0;
    virtual void LevelSkip(const std::string& levelName, const AnalyticsEventData& eventData) = 0;
    virtual void LevelQuit(const std::string& levelName, const AnalyticsEventData& eventData) = 0;
    virtual void LevelUp(const std::string& _name, const AnalyticsEventData& eventData) = 0;
    virtual void TutorialStart(const std::string& tutorialName,
                               const AnalyticsEventData& eventData) = 0;
    // stepIndex is signed and 32 bits wide; the interface sets no starting value or range for it.
    virtual void TutorialStep(std::int32_t stepIndex, const std::string& tutorialName,
                              const AnalyticsEventData& eventData) = 0;
    virtual void TutorialComplete(const std::string& tutorialName,
                                  const AnalyticsEventData& eventData) = 0;
    virtual void TutorialSkip(const std::string& tutorialName,
                              const AnalyticsEventData& eventData) = 0;
    // The network type comes from the platform header, which ties this interface to
    // engine::platform.
    virtual void PostAdAction(bool rewarded, engine::platform::AdNetwork network,
                              const std::string& placementId,
                              const AnalyticsEventData& eventData) = 0;
};

}  // namespace BrumelGameEngine
