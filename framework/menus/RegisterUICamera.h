#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/TypeInfo.h"

namespace BrumelGameEngine {

// Offers the camera of its own object to the menus: they ask for cameras by object name.
class RegisterUICamera : public engine::Behaviour {
    ENGINE_TYPE("BrumelGameEngine::RegisterUICamera", engine::Behaviour)
public:
    static void describe(engine::TypeInfo<RegisterUICamera>&) {}

    void onCreate() override;
};

}  // namespace BrumelGameEngine
