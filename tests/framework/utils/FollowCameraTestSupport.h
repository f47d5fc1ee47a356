#pragma once

#include <glm/vec3.hpp>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "support/EngineTest.h"

namespace BrumelGameEngine::tests {

// A scene with a camera that follows a target; one physics step per frame unless told.
class FollowCameraTest : public engine::tests::EngineTest {
protected:
    FollowCameraTest() { world().createScene("Main"); }

    // Frames of exactly one physics step each.
    void steps(int count) { frames(count, engine::Time::fixedDeltaTime()); }

    template <typename Camera>
    Camera& makeCamera(glm::vec3 at) {
        engine::SceneObject& object = engine::createObject("Camera");
        object.transform().setPosition(at);
        return object.addComponent<Camera>();
    }

    static engine::SceneObject& makeTarget(glm::vec3 at) {
        engine::SceneObject& object = engine::createObject("Runner");
        object.transform().setPosition(at);
        return object;
    }
};

}  // namespace BrumelGameEngine::tests
