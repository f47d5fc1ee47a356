/*
 * Supplies the one lock that GetManager shares across all manager types.
 */
#include "framework/core/BehaviourUtility.h"

namespace BrumelGameEngine::Utility {

std::recursive_mutex& BehaviourUtility::syncRoot() {
    static std::recursive_mutex root;
    return root;
}

}  // namespace BrumelGameEngine::Utility
