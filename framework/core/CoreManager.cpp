#include "framework/core/CoreManager.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace BrumelGameEngine {

void CoreManager::describe(engine::TypeInfo<CoreManager>& t) {
    t.field("targetFPS", &CoreManager::targetFPS).field("vSyncCount", &CoreManager::vSyncCount);
}

void CoreManager::onCreate() {
    engine::log("Awake Core Manager");
    Singleton<CoreManager>::onCreate();
    // Applied even by a duplicate that has just scheduled its own destruction.
    engine::Time::setTargetFrameRate(targetFPS);
    engine::Time::setVSyncCount(vSyncCount);
    // Follow the system's setting rather than keeping the screen on.
    engine::Time::setSleepTimeout(engine::Time::kSleepSystemSetting);
}

}  // namespace BrumelGameEngine
