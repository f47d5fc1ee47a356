#pragma once

#include <string>

#include "engine/core/TypeInfo.h"
#include "framework/core/Singleton.h"
#include "framework/services/IAdsManager.h"

namespace BrumelGameEngine {

// The ads adapter. It is inert: no ad is ever available and none is shown (the game's real ads
// go through the publisher's game-services kit).
class AdsManager_HostAdsImpl : public Utility::Singleton<AdsManager_HostAdsImpl>,
                               public IAdsManager {
    ENGINE_TYPE("BrumelGameEngine::AdsManager_HostAdsImpl",
                Utility::Singleton<AdsManager_HostAdsImpl>)
public:
    // Editor settings.
    std::string gameID;
    bool isTestMode = false;

    static void describe(engine::TypeInfo<AdsManager_HostAdsImpl>& t);

    void onCreate() override;

    // Always false.
    bool IsInitialized() override { return false; }
    // Stores the flag and logs "Initialize Ads (test mode: true)" (or false).
    void Initialize(bool isTestMode) override;
    // Logs "Show Ad " + nameID and returns false; the callback is never called.
    bool ShowAd(const std::string& nameID, bool isRewardedVideo,
                AdResultCallback callback) override;
    // Logs "Ads available ? " + zoneID and returns false.
    bool IsAdsAvailable(const std::string& zoneID) override;
    void ShowBanner(const std::string& /*zoneId*/) {}
    void HideBanner(const std::string& /*zoneId*/) {}
};

}  // namespace BrumelGameEngine
