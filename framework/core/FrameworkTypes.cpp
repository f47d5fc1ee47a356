#include "framework/core/FrameworkTypes.h"

#include "engine/app/EngineTypes.h"
#include "framework/core/CoreManager.h"

namespace BrumelGameEngine {

void registerFrameworkTypes() {
    engine::registerEngineTypes();
    engine::registerType<CoreManager>();
}

}  // namespace BrumelGameEngine
