#pragma once

#include <any>
#include <functional>
#include <string>

namespace BrumelGameEngine {

// The ad service, as the framework sees it. The callback of ShowAd gets a result whose type is
// the caller's (it any_casts it back).
class IAdsManager {
public:
    using AdResultCallback = std::function<void(const std::any& result)>;

    virtual ~IAdsManager() = default;
    virtual bool IsInitialized() = 0;
    virtual void Initialize(bool isTestMode) = 0;
    virtual bool ShowAd(const std::string& nameID, bool isRewardedVideo,
                        AdResultCallback callback) = 0;
    virtual bool IsAdsAvailable(const std::string& zoneID) = 0;
};

}  // namespace BrumelGameEngine
