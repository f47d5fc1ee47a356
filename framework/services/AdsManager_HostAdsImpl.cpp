/*
 * Answers the ad calls without any ad service behind them: requests are logged and refused. The
 * one state that calls change is the test-mode flag.
 */
#include "framework/services/AdsManager_HostAdsImpl.h"

#include "engine/core/Log.h"

namespace BrumelGameEngine {

void AdsManager_HostAdsImpl::describe(engine::TypeInfo<AdsManager_HostAdsImpl>& t) {
    t.field("gameID", &AdsManager_HostAdsImpl::gameID)
        .field("isTestMode", &AdsManager_HostAdsImpl::isTestMode);
}

void AdsManager_HostAdsImpl::onCreate() {
    Singleton<AdsManager_HostAdsImpl>::onCreate();
    engine::log("Awake Ads Manager");
}

void AdsManager_HostAdsImpl::Initialize(bool testMode) {
    // IsInitialized still returns false after this call.
    isTestMode = testMode;
    engine::log(std::string("Initialize Ads (test mode: ") + (testMode ? "true" : "false") + ")");
}

// Callers must go by the false result, as waiting for the callback would never end.
bool AdsManager_HostAdsImpl::ShowAd(const std::string& nameID, bool /*isRewardedVideo*/,
                                    AdResultCallback /*callback*/) {
    engine::log("Show Ad " + nameID);
    return false;
}

bool AdsManager_HostAdsImpl::IsAdsAvailable(const std::string& zoneID) {
    engine::log("Ads available ? " + zoneID);
    return false;
}

}  // namespace BrumelGameEngine
