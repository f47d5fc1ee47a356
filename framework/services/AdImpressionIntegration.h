#pragma once

#include <functional>
#include <string>

namespace BrumelGameEngine {

// Ad-impression reports. No ad service here reports impressions, so listening does nothing.
class AdImpressionIntegration {
public:
    static void ListenForImpressions(const std::function<void(const std::string&)>& callback);
};

}  // namespace BrumelGameEngine
