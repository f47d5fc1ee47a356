#pragma once

#include "engine/core/TypeInfo.h"
#include "framework/utils/FollowCamera.h"

namespace BrumelGameEngine::Utils {

// The framework's follow camera: steps in every physics step and never clamps.
class SmoothFollow : public FollowCamera {
    ENGINE_TYPE("BrumelGameEngine::Utils::SmoothFollow", BrumelGameEngine::Utils::FollowCamera)
public:
    // Every physics step, over the step interval times the time scale.
    void onPhysicsStep() override;
};

}  // namespace BrumelGameEngine::Utils
