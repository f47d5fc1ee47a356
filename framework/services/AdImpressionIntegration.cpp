/*
 * Accepts an impression listener and drops it, so it never runs.
 */
#include "framework/services/AdImpressionIntegration.h"

namespace BrumelGameEngine {

void AdImpressionIntegration::ListenForImpressions(
    const std::function<void(const std::string&)>& /*callback*/) {}

}  // namespace BrumelGameEngine
