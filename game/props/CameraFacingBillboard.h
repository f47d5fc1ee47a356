#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeInfo.h"

namespace engine {
class Camera;
}

namespace BrumelGame {

// Keeps a container object turned the way the camera looks, so that what it holds (a damage
// number, a label) reads straight on screen. Without a container of its own it makes one,
// "GRP_" + its object's name, in its object's place, and moves its object under it.
class CameraFacingBillboard : public engine::Behaviour {
    ENGINE_TYPE("BrumelGame::CameraFacingBillboard", engine::Behaviour)
public:
    static void describe(engine::TypeInfo<CameraFacingBillboard>& t);

    engine::Ref<engine::Camera> m_Camera;  // empty: the main camera once autoInit ran
    bool amActive = false;
    bool autoInit = false;  // take the main camera and start turning at creation
    engine::Ref<engine::SceneObject> myContainer;

    void onCreate() override;
    void onAfterFrame() override;
};

}  // namespace BrumelGame
