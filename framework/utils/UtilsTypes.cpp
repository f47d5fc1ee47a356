/*
 * Registers the concrete camera and shake behaviours with the engine; FollowCamera is not among
 * them, as its protected constructor lets only derived classes be created.
 */
#include "framework/utils/UtilsTypes.h"

#include "engine/core/TypeInfo.h"
#include "framework/utils/CameraScript.h"
#include "framework/utils/SceneObjectShake.h"
#include "framework/utils/SmoothFollow.h"

namespace BrumelGameEngine {

void registerFrameworkUtilsTypes() {
    engine::registerType<Utils::SmoothFollow>();
    engine::registerType<Utility::SceneObjectShake>();
    engine::registerType<CameraScript>();
}

}  // namespace BrumelGameEngine
