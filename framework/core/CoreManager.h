#pragma once

#include "engine/core/TypeInfo.h"
#include "framework/core/Singleton.h"

namespace BrumelGameEngine {

// Applies the app's frame-rate, vertical-sync and screen-sleep settings at start-up.
class CoreManager : public Utility::Singleton<CoreManager> {
    ENGINE_TYPE("BrumelGameEngine::CoreManager", Utility::Singleton<CoreManager>)
public:
    // Target frame rate applied at creation; -1 leaves the platform's default rate.
    int targetFPS = 60;
    // Vertical blanks between frames (0 = vertical sync off).
    int vSyncCount = 0;

    static void describe(engine::TypeInfo<CoreManager>& t);

    void onCreate() override;
};

}  // namespace BrumelGameEngine
