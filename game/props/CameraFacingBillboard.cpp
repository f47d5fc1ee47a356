/*
 * Turns a container rather than the object itself, which leaves the object's own local rotation
 * free. Creation settles the camera and the container; each later frame copies the view direction
 * while amActive is set.
 */
#include "game/props/CameraFacingBillboard.h"

#include <string>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"

namespace BrumelGame {

void CameraFacingBillboard::describe(engine::TypeInfo<CameraFacingBillboard>& t) {
    t.field("m_Camera", &CameraFacingBillboard::m_Camera)
        .field("amActive", &CameraFacingBillboard::amActive)
        .field("autoInit", &CameraFacingBillboard::autoInit)
        .field("myContainer", &CameraFacingBillboard::myContainer);
}

void CameraFacingBillboard::onCreate() {
    if (autoInit) {
        // A camera already assigned is kept. If there is no main camera yet, the reference stays
        // empty and onAfterFrame asks again each frame.
        if (!m_Camera)
            m_Camera = engine::Camera::main();
        amActive = true;
    }
    if (!myContainer) {
        // Made under the object's present parent and placed before the object moves into it, so
        // the container takes over its spot in the hierarchy.
        engine::SceneObject& container =
            engine::createObject("GRP_" + sceneObject().name(), transform().parent());
        container.transform().setPosition(transform().position());
        container.transform().setRotation(transform().rotation());
        transform().setParent(&container.transform(), true);
        myContainer = &container;
    }
}

void CameraFacingBillboard::onAfterFrame() {
    if (!amActive)
        return;
    // The race's chase camera is the fallback of levels whose billboards are not given one;
    // until the race controller offers it, the main camera stands in.
    engine::Camera* camera = m_Camera ? m_Camera.get() : engine::Camera::main();
    engine::SceneObject* container = myContainer.get();
    if (!camera || !container)
        return;
    engine::Transform& turned = container->transform();
    // Looks along the camera's direction, not at the camera: with forward (0, 0, 1) and the
    // container at (5, 0, 0) the target is (5, 0, 1), so all billboards stay parallel.
    turned.lookAt(turned.position() + camera->transform().forward());
}

}  // namespace BrumelGame
